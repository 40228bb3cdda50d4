/*
 * Runs one device replacement through fixed states. Start sends the plan's merged settings through
 * a locator command. WriteEnded then switches to rescanning, ScanAnswers gathers each rescan's
 * answers, and ScanEnded judges them: it records the replacement, schedules another scan on the
 * single-shot timer, or gives up once the deadline passes. m_command holds the one command under
 * way, and a scan is never started while it is set. SetState refuses any move outside Ready,
 * Sending, Confirming, then an outcome, and every outcome is followed by Finish.
 */
#include "core/config/replacementrun.h"

#include "core/config/configcommand.h"
#include "core/config/settingsevents.h"
#include "core/locator/locatorsession.h"
#include "core/locator/locatorthread.h"
#include "core/logging/logcategories.h"
#include "core/site/siteevents.h"
#include "core/site/sitefile.h"
#include "core/text/mactext.h"

#include <QTimer>

#include <utility>

using namespace Qt::StringLiterals;

QString ReplacementStateText(TReplacementState state)
{
    // Ready maps to empty text, so nothing is shown before the run starts.
    switch (state) {
    case TReplacementState::Ready:
        return {};
    case TReplacementState::Sending:
        return u"Sending"_s;
    case TReplacementState::Confirming:
        return u"Confirming"_s;
    case TReplacementState::Replaced:
        return u"Replaced"_s;
    case TReplacementState::NotConfirmed:
        return u"Not confirmed"_s;
    case TReplacementState::Failed:
        return u"Failed"_s;
    }
    return {};
}

TReplacementRun::TReplacementRun(TReplacementPlan plan, QString sitePath,
                                 TBulkCommandFactory createCommand, TReplacementRunOptions options,
                                 QObject *parent)
    : QObject(parent), m_plan(std::move(plan)), m_sitePath(std::move(sitePath)),
      m_createCommand(std::move(createCommand)), m_options(options), m_scanTimer(new QTimer(this))
{
    // Each rescan that ends without a verdict restarts this timer with ScanGapMs, so the pause is
    // counted from the end of one scan to the start of the next.
    m_scanTimer->setSingleShot(true);
    connect(m_scanTimer, &QTimer::timeout, this, &TReplacementRun::StartScan);
}

TReplacementRun::~TReplacementRun()
{
    // A command still running outlives the run: it must no longer call back into it.
    if (m_command)
        disconnect(m_command, nullptr, this, nullptr);
}

bool TReplacementRun::SetState(TReplacementState state, const QString &reason)
{
    using S = TReplacementState;
    // Any other move returns false with no state change, log or signal; for example, a Failed
    // after Replaced is ignored.
    const bool allowed =
        (m_state == S::Ready && state == S::Sending) ||
        (m_state == S::Sending && (state == S::Confirming || state == S::Failed)) ||
        (m_state == S::Confirming &&
         (state == S::Replaced || state == S::NotConfirmed || state == S::Failed));
    if (!allowed)
        return false;
    m_state = state;
    m_reason = reason;
    qCDebug(lcDevices).noquote() << u"replacement of %1 by %2: %3 %4"_s.arg(
        MacToText(u":"_s, m_plan.Old.MAC), MacToText(u":"_s, m_plan.New.MAC),
        ReplacementStateText(state), reason);
    Q_EMIT Progressed();
    return true;
}

ILocatorCommand *TReplacementRun::CreateCommand()
{
    // The factory's command and the default TLocatorThread both get this session's transport
    // factory, so the write and every rescan go through one session.
    const TLocatorTransportFactory transport = m_session->TransportFactory();
    if (m_createCommand)
        return m_createCommand(transport);
    auto *command = new TLocatorThread();
    command->SetTransportFactory(transport);
    return command;
}

bool TReplacementRun::Start()
{
    if (m_state != TReplacementState::Ready)
        return false;
    // The clock starts here, and WriteEnded measures the confirmation deadline from it.
    m_clock.start();
    if (!m_session)
        m_session = std::make_shared<TLocatorSession>();
    SetState(TReplacementState::Sending);
    ILocatorCommand *command = CreateCommand();
    // A null command ends the run at once; Start still returns true because the run did start and
    // has an outcome.
    if (!command) {
        SetState(TReplacementState::Failed, u"no locator command could be started"_s);
        // Finished must reach a receiver connected after Start returns.
        QMetaObject::invokeMethod(this, &TReplacementRun::Finish, Qt::QueuedConnection);
        return true;
    }
    m_command = command;
    connect(command, &ILocatorCommand::Terminated, this, &TReplacementRun::WriteEnded);
    // The request carries the new device's identity with the old device's settings applied;
    // PrepareConfigCommand decides how it is addressed.
    TInfo changed = m_plan.New;
    changed.Options = m_plan.NewOptions();
    PrepareConfigCommand(*command, changed);
    command->Start();
    return true;
}

void TReplacementRun::WriteEnded(const TCommandOutcome &outcome)
{
    // m_command is cleared first because StartScan does nothing while a command is held.
    m_command = nullptr;
    if (outcome.Failed()) {
        SetState(TReplacementState::Failed, outcome.Message);
        Finish();
        return;
    }
    // Even without an acknowledgement the device may have taken the settings and its answer
    // been lost: the rescans decide.
    m_acknowledged = outcome.Acknowledged;
    m_adapters = outcome.SentFrom;
    // The deadline is counted on the run's clock: if the write ends at 1200 ms with the default
    // 30000 ms wait, rescans may start until 31200 ms.
    m_deadlineMs = m_clock.elapsed() + m_options.ConfirmWaitMs;
    SetState(TReplacementState::Confirming);
    StartScan();
}

void TReplacementRun::StartScan()
{
    // This guards against a timer firing after an outcome, or while a command is still under way.
    if (m_state != TReplacementState::Confirming || m_command)
        return;
    ++m_scans;
    ILocatorCommand *command = CreateCommand();
    if (!command) {
        SetState(TReplacementState::NotConfirmed,
                 u"the rescan failed: no locator command could be started"_s);
        Finish();
        return;
    }
    m_command = command;
    connect(command, &ILocatorCommand::Terminated, this, &TReplacementRun::ScanEnded);
    // The QPointer drops answers that arrive after the run has been destroyed.
    command->PrepareScan([self = QPointer<TReplacementRun>(this)](const TAnswerList &answers) {
        if (self)
            self->ScanAnswers(answers);
    });
    Q_EMIT Progressed();
    command->Start();
}

void TReplacementRun::ScanAnswers(const TAnswerList &answers)
{
    if (m_state != TReplacementState::Confirming)
        return;
    for (const auto &answer : answers) {
        // The acknowledgement of the request says nothing of where the device answers now.
        if (answer->Command == WireCommand::WriteSettings)
            continue;
        // A device that missed the scan the plan was checked against may hold the old address
        // as well: the whole rescan is heard before the new device counts as there alone.
        if (answer->MAC != m_plan.New.MAC) {
            // Another device answering from the old address is noted by MAC, or as having none
            // when its MAC is 0.
            if (answer->PeerIP == m_plan.Old.IP)
                m_sharedWith =
                    answer->MAC ? MacToText(u":"_s, answer->MAC) : u"a device without a MAC"_s;
            continue;
        }
        if (!ShowsReplacement(m_plan, answer->PeerIP, answer->Options)) {
            // Only the latest mismatch is kept, and it becomes the reason if no rescan shows the
            // plan before the deadline.
            m_seen = ReplacementSeenText(m_plan, answer->PeerIP, answer->Options);
            continue;
        }
        TInfo seen = m_plan.New;
        seen.Source = answer->Source;
        seen.IPAddress = answer->PeerIP;
        seen.Options = answer->Options;
        // The answer's sender address is the only address the record keeps.
        seen.AlsoAt.clear();
        m_shown = seen;
    }
}

void TReplacementRun::ScanEnded(const TCommandOutcome &outcome)
{
    m_command = nullptr;
    if (m_state != TReplacementState::Confirming)
        return;
    // Both findings are reset here so each rescan starts empty; m_seen is kept across rescans.
    const std::optional<TInfo> shown = std::exchange(m_shown, std::nullopt);
    const QString sharedWith = std::exchange(m_sharedWith, QString());
    // A shared address outweighs a matching answer: the device is there, but so is another one.
    if (shown && !sharedWith.isEmpty()) {
        SetState(TReplacementState::NotConfirmed,
                 u"it answers from %1, and so does %2: two devices share the address"_s.arg(
                     m_plan.Old.IP, sharedWith));
        Finish();
        return;
    }
    if (shown) {
        SetState(TReplacementState::Replaced);
        Record(*shown);
        Finish();
        return;
    }
    // This is tested only after shown, so a rescan that failed yet heard the new device still
    // counts as Replaced.
    if (outcome.Failed()) {
        SetState(TReplacementState::NotConfirmed, u"the rescan failed: "_s + outcome.Message);
        Finish();
        return;
    }
    if (m_clock.elapsed() < m_deadlineMs) {
        m_scanTimer->start(m_options.ScanGapMs);
        return;
    }
    // With no acknowledgement, the reason reads, e.g., "the device did not acknowledge the
    // settings; the new device did not answer the rescan".
    QString reason = m_seen.isEmpty() ? u"the new device did not answer the rescan"_s : m_seen;
    if (!m_acknowledged)
        reason = u"the device did not acknowledge the settings; "_s + reason;
    SetState(TReplacementState::NotConfirmed, reason);
    Finish();
}

void TReplacementRun::Record(const TInfo &seen)
{
    // The time is set even when there is no site path, so ReplacedOn is always filled once the
    // state is Replaced.
    m_replacedOn = QDateTime::currentDateTimeUtc();
    if (m_sitePath.isEmpty())
        return;
    TSiteDevice device = SiteDeviceOf(seen, m_adapters);
    device.LastSeen = m_replacedOn;
    bool known = true;
    const quint64 oldMac = m_plan.Old.MAC;
    const QDateTime when = m_replacedOn;
    // If the site no longer has the old MAC, the callback returns before adding either event.
    m_siteError = UpdateSiteFile(m_sitePath, [&](TSite &site) {
        known = site.RecordReplacement(oldMac, device, when);
        if (!known)
            return;
        site.AddEvent(ReplacementEvent(m_plan.Old, device, m_technician, when));
        site.AddEvent(PropertiesSettingsEvent(m_plan.New, m_plan.Changes,
                                              ReplacementStateText(TReplacementState::Replaced),
                                              m_technician, when));
    });
    // A write error from UpdateSiteFile takes precedence over the message for a forgotten MAC.
    if (!m_siteError && !known)
        m_siteError = u"The site no longer remembers %1: the replacement was not recorded."_s.arg(
            MacToText(u":"_s, oldMac));
}

void TReplacementRun::Finish()
{
    // The timer is stopped so that no rescan starts after Finished.
    m_scanTimer->stop();
    Q_EMIT Finished();
}
