#include "core/config/bulkjob.h"

#include "core/config/bulkreport.h"
#include "core/config/configcommand.h"
#include "core/locator/locatordatagram.h"
#include "core/locator/locatorsession.h"
#include "core/locator/locatorthread.h"
#include "core/locator/optionaccess.h"
#include "core/logging/logcategories.h"

#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Whether a scan answer comes from the row's device. A device named by its MAC keeps its
// Source wherever it moves; one named by its address names itself by the new one once it has
// moved, so there it is known by its type at the address it was given.
bool IsRowDevice(const TBulkRow &row, const TLocatorAnswer &answer)
{
    if (answer.Source == row.Device.Source)
        return true;
    return row.Device.MAC == 0 && answer.MAC == 0 && answer.PeerIP == row.NewAddress() &&
           answer.Options[OptionSlot::DeviceType] == row.Device.Options[OptionSlot::DeviceType];
}

// Whether the answer comes from where the row sent its device. A device may store a new address
// and keep answering from the old one until a restart: it has not left that address, and a row
// waiting to take it would put two devices on one address. A device the row puts on DHCP is
// where its server puts it; one left on DHCP stores the address sent but keeps its server's,
// so it has not taken the address either.
bool AnswersFromItsNewAddress(const TBulkRow &row, const TLocatorAnswer &answer)
{
    if (!row.Changes.IPAddress || row.Changes.Dhcp.value_or(false))
        return true;
    return answer.PeerIP == *row.Changes.IPAddress;
}

bool IsUnderWay(TBulkOutcome outcome)
{
    return outcome == TBulkOutcome::Sending || outcome == TBulkOutcome::Confirming;
}

} // namespace

TBulkConfigureJob::TBulkConfigureJob(QList<TBulkRow> rows, TBulkCommandFactory createCommand,
                                     TBulkJobOptions options, QObject *parent)
    : QObject(parent), m_rows(std::move(rows)), m_createCommand(std::move(createCommand)),
      m_options(options), m_scanTimer(new QTimer(this))
{
    m_scanTimer->setSingleShot(true);
    connect(m_scanTimer, &QTimer::timeout, this, &TBulkConfigureJob::StartScan);
}

TBulkConfigureJob::~TBulkConfigureJob()
{
    // Commands still running outlive the job: they must no longer call back into it.
    for (const QPointer<ILocatorCommand> &command : std::as_const(m_writes)) {
        if (command)
            disconnect(command, nullptr, this, nullptr);
    }
    if (m_scan)
        disconnect(m_scan, nullptr, this, nullptr);
}

bool TBulkConfigureJob::Start()
{
    if (m_running || !BulkPlanReady(m_rows))
        return false;
    m_running = true;
    m_stopping = false;
    m_clock.start();
    m_run = QList<TRowRun>(m_rows.size());
    if (!m_session)
        m_session = std::make_shared<TLocatorSession>();
    // Finished must reach a receiver connected after Start returns, even when nothing goes out.
    QMetaObject::invokeMethod(this, &TBulkConfigureJob::Pump, Qt::QueuedConnection);
    return true;
}

void TBulkConfigureJob::Stop()
{
    if (!m_running || m_stopping)
        return;
    m_stopping = true;
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].Outcome == TBulkOutcome::Planned)
            Conclude(i, TBulkOutcome::NotStarted, u"the run was stopped before its turn"_s);
    }
    // The rows sent are confirmed by the next rescan, without waiting for the gap.
    if (m_scanTimer->isActive()) {
        m_scanTimer->stop();
        StartScan();
    }
    FinishIfIdle();
}

bool TBulkConfigureJob::AllApplied() const
{
    if (m_rows.isEmpty())
        return false;
    for (const TBulkRow &row : m_rows) {
        if (row.Outcome != TBulkOutcome::Applied)
            return false;
    }
    return true;
}

ILocatorCommand *TBulkConfigureJob::CreateCommand()
{
    const TLocatorTransportFactory transport = m_session->TransportFactory();
    if (m_createCommand)
        return m_createCommand(transport);
    auto *command = new TLocatorThread();
    command->SetTransportFactory(transport);
    return command;
}

void TBulkConfigureJob::Conclude(int row, TBulkOutcome outcome, const QString &reason)
{
    m_rows[row].Outcome = outcome;
    m_rows[row].Reason = reason;
    qCDebug(lcDevices).noquote() << u"bulk settings, %1: %2 %3"_s.arg(
        m_rows[row].Device.IPAddress, BulkOutcomeText(outcome), reason);
    Q_EMIT Progressed(row);
}

void TBulkConfigureJob::Pump()
{
    if (!m_running)
        return;
    for (int i = 0; i < m_rows.size() && !m_stopping && m_writes.size() < m_options.Parallel; ++i) {
        if (m_rows[i].Outcome != TBulkOutcome::Planned)
            continue;
        const int first = m_rows[i].After;
        if (first >= 0 && first < m_rows.size() && first != i) {
            const TBulkOutcome before = m_rows[first].Outcome;
            if (before == TBulkOutcome::Planned || IsUnderWay(before))
                continue;
            // Sent onto an address its device still holds, it would collide.
            if (before != TBulkOutcome::Applied) {
                Conclude(i, TBulkOutcome::NotStarted,
                         u"not sent: the device to leave %1 was not confirmed gone"_s.arg(
                             m_rows[first].Device.IPAddress));
                continue;
            }
        }
        StartWrite(i);
    }
    ScheduleScan();
    FinishIfIdle();
}

void TBulkConfigureJob::StartWrite(int row)
{
    ILocatorCommand *command = CreateCommand();
    if (!command) {
        Conclude(row, TBulkOutcome::Failed, u"no locator command could be started"_s);
        return;
    }
    m_writes.insert(row, command);
    connect(command, &ILocatorCommand::Terminated, this,
            [this, row](const TCommandOutcome &outcome) { WriteEnded(row, outcome); });
    TInfo changed = m_rows[row].Device;
    changed.Options = m_rows[row].NewOptions();
    qCDebug(lcDevices) << "bulk settings to" << changed.Source << "at" << changed.IPAddress;
    PrepareConfigCommand(*command, changed);
    m_rows[row].Outcome = TBulkOutcome::Sending;
    Q_EMIT Progressed(row);
    command->Start();
}

void TBulkConfigureJob::WriteEnded(int row, const TCommandOutcome &outcome)
{
    m_writes.remove(row);
    if (outcome.Failed()) {
        Conclude(row, TBulkOutcome::Failed, outcome.Message);
    } else {
        // Even without an acknowledgement the device may have taken the settings and its
        // answer been lost: the next whole rescan decides.
        TRowRun &run = m_run[row];
        run.Acknowledged = outcome.Acknowledged;
        run.FirstScan = m_scans + 1;
        run.DeadlineMs = m_clock.elapsed() + m_options.ConfirmWaitMs;
        m_rows[row].Outcome = TBulkOutcome::Confirming;
        Q_EMIT Progressed(row);
    }
    Pump();
}

void TBulkConfigureJob::ScheduleScan()
{
    if (m_scan || m_scanTimer->isActive())
        return;
    // While requests are out a rescan waits for them, so that one rescan confirms them all,
    // unless a row waits for a device that is to be confirmed first.
    bool wanted = false;
    for (const TBulkRow &row : std::as_const(m_rows)) {
        if (row.Outcome == TBulkOutcome::Confirming && m_writes.isEmpty())
            wanted = true;
        if (row.Outcome == TBulkOutcome::Planned && !m_stopping && row.After >= 0 &&
            row.After < m_rows.size() && m_rows[row.After].Outcome == TBulkOutcome::Confirming)
            wanted = true;
    }
    if (!wanted)
        return;
    // The first rescan at once; then a pause, so that a device restarting its network is not
    // asked without rest.
    m_scanTimer->start(m_scans == 0 || m_stopping ? 0 : m_options.ScanGapMs);
}

void TBulkConfigureJob::StartScan()
{
    if (!m_running || m_scan)
        return;
    ILocatorCommand *command = CreateCommand();
    ++m_scans;
    if (!command) {
        TCommandOutcome failed;
        failed.Error = TDisplayError{-1, u"no locator command could be started"_s};
        failed.Message = failed.Error->Text;
        ScanEnded(failed);
        return;
    }
    m_scan = command;
    connect(command, &ILocatorCommand::Terminated, this, &TBulkConfigureJob::ScanEnded);
    command->PrepareScan([self = QPointer<TBulkConfigureJob>(this)](const TAnswerList &answers) {
        if (self)
            self->ScanAnswers(answers);
    });
    Q_EMIT Progressed(-1);
    command->Start();
}

void TBulkConfigureJob::ScanAnswers(const TAnswerList &answers)
{
    // Each delivery holds every answer of the rescan so far. Through the shared port the
    // rescan also hears the acknowledgements of the settings requests, which say nothing of
    // what the device answers from now: they do not count.
    bool applied = false;
    for (int i = 0; i < m_rows.size(); ++i) {
        TBulkRow &row = m_rows[i];
        TRowRun &run = m_run[i];
        if (row.Outcome != TBulkOutcome::Confirming || run.FirstScan > m_scans)
            continue;
        for (const auto &answer : answers) {
            if (answer->Command == WireCommand::WriteSettings || !IsRowDevice(row, *answer))
                continue;
            run.Answered = true;
            if (ShowsBulkChanges(answer->Options, row.Changes) &&
                !AnswersFromItsNewAddress(row, *answer)) {
                run.StillAt = answer->PeerIP;
                run.StillOnDhcp =
                    GetOptionBit(answer->Options[OptionSlot::Flags], OptionFlag::Dhcp);
                continue;
            }
            if (ShowsBulkChanges(answer->Options, row.Changes)) {
                Conclude(i, TBulkOutcome::Applied, {});
                applied = true;
                break;
            }
        }
    }
    if (!applied)
        return;
    for (const TBulkRow &row : std::as_const(m_rows)) {
        if (row.Outcome == TBulkOutcome::Planned || IsUnderWay(row.Outcome)) {
            // A row waiting for one Applied now may go.
            QMetaObject::invokeMethod(this, &TBulkConfigureJob::Pump, Qt::QueuedConnection);
            return;
        }
    }
    // Every row has its outcome: the rest of the rescan would tell nothing new. A worker that
    // is deleted while it runs is abandoned and goes at its next wait; the run ends with it, so
    // that the port is free when Finished is said.
    ILocatorCommand *scan = m_scan;
    if (!scan)
        return;
    disconnect(scan, nullptr, this, nullptr);
    connect(scan, &QObject::destroyed, this, [this] {
        m_scan = nullptr;
        FinishIfIdle();
    });
    scan->deleteLater();
}

void TBulkConfigureJob::ScanEnded(const TCommandOutcome &outcome)
{
    m_scan = nullptr;
    const qint64 now = m_clock.elapsed();
    for (int i = 0; i < m_rows.size(); ++i) {
        const TRowRun &run = m_run[i];
        if (m_rows[i].Outcome != TBulkOutcome::Confirming || run.FirstScan > m_scans)
            continue;
        if (!run.Acknowledged) {
            Conclude(i, TBulkOutcome::Failed, u"the device did not acknowledge the settings"_s);
        } else if (outcome.Failed()) {
            Conclude(i, TBulkOutcome::NotConfirmed, u"the rescan failed: "_s + outcome.Message);
        } else if (m_stopping || now >= run.DeadlineMs) {
            Conclude(
                i, TBulkOutcome::NotConfirmed,
                run.StillOnDhcp
                    ? u"the device is on DHCP and still answers from %1: turn DHCP off with the "
                      u"new address"_s.arg(run.StillAt)
                : !run.StillAt.isEmpty()
                    ? u"the device shows its new settings but still answers from %1"_s.arg(
                          run.StillAt)
                : run.Answered ? u"the device answered the rescan without the new settings"_s
                               : u"the device did not answer the rescan"_s);
        }
    }
    Pump();
}

void TBulkConfigureJob::FinishIfIdle()
{
    if (!m_running || !m_writes.isEmpty() || m_scan || m_scanTimer->isActive())
        return;
    for (const TBulkRow &row : std::as_const(m_rows)) {
        if (IsUnderWay(row.Outcome))
            return;
    }
    // Nothing runs, so a row still planned waits for one that waits for it in turn.
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].Outcome == TBulkOutcome::Planned)
            Conclude(i, TBulkOutcome::NotStarted,
                     u"not sent: it waits for a row that waits for it"_s);
    }
    m_elapsed = m_clock.elapsed();
    m_running = false;
    Q_EMIT Finished();
}
