#include "core/upgrade/fleetupgrade.h"

#include "core/devices/devicelist.h"
#include "core/locator/locatordatagram.h"
#include "core/locator/locatorsession.h"
#include "core/locator/locatorthread.h"
#include "core/logging/logcategories.h"
#include "core/text/mactext.h"
#include "core/upgrade/scanadapters.h"
#include "core/upgrade/upgradecommand.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

QString FirmwareOf(const TInfo &device)
{
    return device.Options[OptionSlot::FirmwareVersion].toText();
}

// A device is looked for by MAC after its restart; one that does not name itself by MAC only by
// its locator address.
quint64 LookupKey(const TInfo &device)
{
    return device.MAC != 0 ? device.MAC : device.Source;
}

QString Sha256Of(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace

QString FleetStateText(TFleetState state)
{
    switch (state) {
    case TFleetState::Waiting:
        return u"Waiting"_s;
    case TFleetState::Sending:
        return u"Sending"_s;
    case TFleetState::Programming:
        return u"Waiting end of programming"_s;
    case TFleetState::Restarting:
        return u"Restarting"_s;
    case TFleetState::Skipped:
        return u"Skipped"_s;
    case TFleetState::Verified:
        return u"Verified"_s;
    case TFleetState::Unchanged:
        return u"Unchanged"_s;
    case TFleetState::NotSeenAgain:
        return u"Not seen again"_s;
    case TFleetState::Failed:
        return u"Failed"_s;
    case TFleetState::Sent:
        return u"Sent"_s;
    case TFleetState::NotStarted:
        return u"Not started"_s;
    }
    return {};
}

QString FleetStateKey(TFleetState state)
{
    switch (state) {
    case TFleetState::Waiting:
        return u"waiting"_s;
    case TFleetState::Sending:
        return u"sending"_s;
    case TFleetState::Programming:
        return u"programming"_s;
    case TFleetState::Restarting:
        return u"restarting"_s;
    case TFleetState::Skipped:
        return u"skipped"_s;
    case TFleetState::Verified:
        return u"verified"_s;
    case TFleetState::Unchanged:
        return u"unchanged"_s;
    case TFleetState::NotSeenAgain:
        return u"not-seen-again"_s;
    case TFleetState::Failed:
        return u"failed"_s;
    case TFleetState::Sent:
        return u"sent"_s;
    case TFleetState::NotStarted:
        return u"not-started"_s;
    }
    return {};
}

bool IsFleetOutcome(TFleetState state)
{
    switch (state) {
    case TFleetState::Waiting:
    case TFleetState::Sending:
    case TFleetState::Programming:
    case TFleetState::Restarting:
        return false;
    default:
        return true;
    }
}

bool IsFleetSuccess(TFleetState state)
{
    return state == TFleetState::Verified || state == TFleetState::Sent;
}

QString TFleetRow::Name() const
{
    return Device.Options[OptionSlot::DeviceName].toText();
}

QString TFleetRow::TypeName() const
{
    return Device.Options[OptionSlot::TypeName].toText();
}

QString TFleetRow::MacText() const
{
    return Device.MAC != 0 ? MacToText(u":"_s, Device.MAC) : QString();
}

TFleetUpgrade::TFleetUpgrade(TFleetOptions options, QObject *parent)
    : QObject(parent), m_options(std::move(options)), m_scanTimer(new QTimer(this))
{
    m_options.Parallel = std::max(1, m_options.Parallel);
    m_scanTimer->setSingleShot(true);
    connect(m_scanTimer, &QTimer::timeout, this, &TFleetUpgrade::StartScan);
}

TFleetUpgrade::~TFleetUpgrade()
{
    // Commands still under way end at their next wait without calling back; a deleteLater()
    // abandons a running locator worker instead of destroying it under its thread.
    const auto release = [this](ILocatorCommand *command) {
        if (!command)
            return;
        disconnect(command, nullptr, this, nullptr);
        command->deleteLater();
    };
    for (const auto &command : std::as_const(m_uploads))
        release(command);
    release(m_scan);
}

void TFleetUpgrade::SetRun(const QList<TInfo> &devices, const QString &fileName)
{
    if (m_running)
        return;
    m_fileName = fileName.isEmpty() ? QString() : QFileInfo(fileName).absoluteFilePath();
    m_sha256 = m_fileName.isEmpty() ? QString() : Sha256Of(m_fileName);
    m_rows.clear();
    m_run.clear();

    // An upload goes to an IP address: where two of the chosen devices share one, it would
    // reach both, and neither could be told apart after the restart.
    QHash<QString, int> atAddress;
    for (const TInfo &device : devices)
        ++atAddress[device.IPAddress];

    for (const TInfo &device : devices) {
        TFleetRow row;
        row.Device = device;
        row.FirmwareBefore = FirmwareOf(device);
        TRowRun run;
        if (atAddress.value(device.IPAddress) > 1) {
            row.State = TFleetState::Skipped;
            row.Note = u"Another device answers from %1: an upload would reach both."_s.arg(
                device.IPAddress);
        } else if (m_fileName.isEmpty()) {
            row.State = TFleetState::Skipped;
            row.Note = u"No file chosen."_s;
        } else {
            run.Check = CheckUpgradeFile(device.TypeCode(), m_fileName);
            if (!run.Check.Accepted()) {
                row.State = TFleetState::Skipped;
                row.Note = run.Check.Message;
            }
        }
        m_rows.append(row);
        m_run.append(run);
    }
}

bool TFleetUpgrade::HasWork() const
{
    return std::any_of(m_rows.cbegin(), m_rows.cend(),
                       [](const TFleetRow &row) { return row.State == TFleetState::Waiting; });
}

bool TFleetUpgrade::AllSucceeded() const
{
    return !m_rows.isEmpty() &&
           std::all_of(m_rows.cbegin(), m_rows.cend(),
                       [](const TFleetRow &row) { return IsFleetSuccess(row.State); });
}

std::optional<QString> TFleetUpgrade::Start()
{
    if (m_running)
        return std::nullopt;
    if (HasWork()) {
        const TProcessRunner run = m_options.RunProcess ? m_options.RunProcess : RunHiddenAndWait;
        if (auto error = FlushArpCacheBeforeConnecting(run, m_arpToolMissingSaid))
            return error;
    }
    m_running = true;
    m_stopping = false;
    if (!m_clock.isValid())
        m_clock.start();
    if (!m_session)
        m_session = std::make_shared<TLocatorSession>();
    qCDebug(lcUpgrade).noquote() << u"upgrade of %1 devices with %2 (sha256 %3), %4 at once"_s.arg(
        QString::number(m_rows.size()), m_fileName, m_sha256, QString::number(m_options.Parallel));
    // Finished must reach a receiver connected after Start returns, even when nothing is to do.
    QMetaObject::invokeMethod(this, &TFleetUpgrade::Pump, Qt::QueuedConnection);
    return std::nullopt;
}

void TFleetUpgrade::Stop()
{
    if (!m_running || m_stopping)
        return;
    m_stopping = true;
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].State == TFleetState::Waiting)
            Conclude(i, TFleetState::NotStarted, u"The run was stopped before its turn."_s);
    }
    FinishIfIdle();
}

void TFleetUpgrade::Cancel()
{
    if (!m_running)
        return;
    Stop();
    m_scanTimer->stop();
    // A deleteLater abandons a worker: it ends at its next wait, and a transfer under way tells
    // its server. The run is over only once they are gone, so that the program does not leave
    // before the server was told.
    const auto abandon = [this](ILocatorCommand *command) {
        if (!command)
            return;
        disconnect(command, nullptr, this, nullptr);
        ++m_cancelledUnderWay;
        connect(command, &QObject::destroyed, this, [this] {
            --m_cancelledUnderWay;
            FinishIfIdle();
        });
        command->deleteLater();
    };
    for (auto it = m_uploads.cbegin(); it != m_uploads.cend(); ++it) {
        abandon(it.value());
        const TFleetRow &row = m_rows[it.key()];
        Conclude(it.key(), TFleetState::Failed,
                 row.State == TFleetState::Programming
                     ? u"The file was sent, but the run was cancelled before the device at %1 "
                       u"confirmed the end of the upload."_s.arg(row.Device.IPAddress)
                     : u"The upload was cancelled at %1%."_s.arg(row.Percent));
    }
    m_uploads.clear();
    abandon(m_scan);
    m_scan = nullptr;
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].State == TFleetState::Restarting)
            Conclude(i, TFleetState::Sent, u"Not verified: the run was cancelled."_s);
    }
    FinishIfIdle();
}

std::optional<QString> TFleetUpgrade::RetryFailed()
{
    if (m_running)
        return std::nullopt;
    bool any = false;
    for (int i = 0; i < m_rows.size(); ++i) {
        TFleetRow &row = m_rows[i];
        if (row.State != TFleetState::Failed && row.State != TFleetState::NotSeenAgain)
            continue;
        row.State = TFleetState::Waiting;
        row.Percent = 0;
        row.Note.clear();
        row.Step.clear();
        row.Upload = {};
        row.FirmwareAfter.clear();
        row.AddressAfter.clear();
        m_run[i].WentSilent = false;
        any = true;
        Q_EMIT RowChanged(i);
    }
    if (!any)
        return std::nullopt;
    return Start();
}

ILocatorCommand *TFleetUpgrade::CreateCommand()
{
    const TLocatorTransportFactory transport = m_session->TransportFactory();
    if (m_options.CreateCommand)
        return m_options.CreateCommand(transport);
    auto *command = new TLocatorThread();
    command->SetTransportFactory(transport);
    command->SetSendWait(m_options.SendWait);
    command->SetFinishWait(m_options.FinishWait);
    if (m_options.FtpLogins)
        command->SetFtpLogins(*m_options.FtpLogins);
    return command;
}

void TFleetUpgrade::SetState(int row, TFleetState state)
{
    m_rows[row].State = state;
    Q_EMIT RowChanged(row);
}

void TFleetUpgrade::Conclude(int row, TFleetState state, const QString &note)
{
    m_rows[row].State = state;
    m_rows[row].Note = note;
    m_rows[row].Percent = 0;
    qCDebug(lcUpgrade).noquote() << u"%1: %2 %3"_s.arg(m_rows[row].Device.IPAddress,
                                                       FleetStateText(state), note);
    Q_EMIT RowChanged(row);
}

void TFleetUpgrade::Pump()
{
    if (!m_running)
        return;
    for (int i = 0; i < m_rows.size() && !m_stopping && m_uploads.size() < m_options.Parallel;
         ++i) {
        if (m_rows[i].State == TFleetState::Waiting)
            StartUpload(i);
    }
    ScheduleScan();
    FinishIfIdle();
}

void TFleetUpgrade::StartUpload(int row)
{
    ILocatorCommand *command = CreateCommand();
    if (!command) {
        Conclude(row, TFleetState::Failed, u"The upload could not be started."_s);
        return;
    }
    m_uploads.insert(row, command);
    m_rows[row].Percent = 0;
    SetState(row, TFleetState::Sending);
    connect(command, &ILocatorCommand::Terminated, this,
            [this, row](const TCommandOutcome &outcome) { UploadEnded(row, outcome); });
    PrepareUpgradeCommand(
        *command, m_run[row].Check, m_rows[row].Device, m_fileName,
        [self = QPointer<TFleetUpgrade>(this), row](const QString &step, int percent, bool done) {
            if (self)
                self->UploadProgress(row, step, percent, done);
        });
    command->Start();
}

void TFleetUpgrade::UploadProgress(int row, const QString &step, int percent, bool done)
{
    TFleetRow &r = m_rows[row];
    if (done) {
        r.Percent = 100;
        SetState(row, TFleetState::Programming);
        return;
    }
    r.Percent = percent;
    r.Step = step;
    SetState(row, TFleetState::Sending);
}

void TFleetUpgrade::UploadEnded(int row, const TCommandOutcome &outcome)
{
    m_uploads.remove(row);
    m_rows[row].Upload = outcome;
    m_rows[row].Step.clear();
    const QString &ip = m_rows[row].Device.IPAddress;
    if (outcome.Failed()) {
        Conclude(row, TFleetState::Failed, outcome.Message);
    } else if (!outcome.Acknowledged) {
        Conclude(
            row, TFleetState::Failed,
            u"The device at %1 did not acknowledge the upload request: nothing was sent."_s.arg(
                ip));
    } else if (!outcome.Finished) {
        Conclude(
            row, TFleetState::Failed,
            u"The file was sent, but the device at %1 did not confirm the end of the upload."_s.arg(
                ip));
    } else {
        m_rows[row].SentAt = QDateTime::currentDateTime();
        m_run[row].SentAtMs = m_clock.elapsed();
        m_run[row].WentSilent = false;
        if (m_options.Verify) {
            m_rows[row].Percent = 0;
            SetState(row, TFleetState::Restarting);
        } else {
            Conclude(row, TFleetState::Sent, u"Not verified after the restart."_s);
        }
    }
    Pump();
}

void TFleetUpgrade::ScheduleScan()
{
    if (m_scan || m_scanTimer->isActive())
        return;
    const bool restarting = std::any_of(m_rows.cbegin(), m_rows.cend(), [](const TFleetRow &row) {
        return row.State == TFleetState::Restarting;
    });
    if (restarting)
        m_scanTimer->start(m_options.ScanGapMs);
}

void TFleetUpgrade::StartScan()
{
    if (!m_running || m_scan)
        return;
    ILocatorCommand *command = CreateCommand();
    if (!command)
        return;
    m_scan = command;
    m_seen.clear();
    m_scanStartedMs = m_clock.elapsed();
    connect(command, &ILocatorCommand::Terminated, this, &TFleetUpgrade::ScanEnded);
    command->SetSendAddresses(ScanAdaptersOf(m_rows));
    command->PrepareScan([self = QPointer<TFleetUpgrade>(this)](const TAnswerList &answers) {
        if (self)
            self->ScanAnswers(answers);
    });
    command->Start();
}

void TFleetUpgrade::ScanAnswers(const TAnswerList &answers)
{
    // Only devices of known types count, each by its first answer, as in the grid.
    TDeviceList devices;
    devices.AnswersArrived(answers);
    for (const TInfo &device : devices.Devices())
        m_seen.insert(LookupKey(device), device);
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].State != TFleetState::Restarting)
            continue;
        const auto found = m_seen.constFind(LookupKey(m_rows[i].Device));
        if (found != m_seen.cend())
            Seen(i, *found);
    }
}

void TFleetUpgrade::Seen(int row, const TInfo &device)
{
    TFleetRow &r = m_rows[row];
    const QString firmware = FirmwareOf(device);
    const bool moved = device.IPAddress != r.Device.IPAddress;
    const QString where =
        moved ? u"; address %1 -> %2"_s.arg(r.Device.IPAddress, device.IPAddress) : QString();
    const bool waited = m_clock.elapsed() - m_run[row].SentAtMs >= m_options.RestartWaitMs;
    if (firmware != r.FirmwareBefore) {
        // Another firmware text answers: the new image runs, so the device has restarted.
        r.FirmwareAfter = firmware;
        r.AddressAfter = device.IPAddress;
        Conclude(row, TFleetState::Verified, u"%1 -> %2"_s.arg(r.FirmwareBefore, firmware) + where);
    } else if (m_run[row].WentSilent || moved) {
        // It went away and came back, or came back elsewhere, still with the old text.
        r.FirmwareAfter = firmware;
        r.AddressAfter = device.IPAddress;
        Conclude(row, TFleetState::Unchanged,
                 u"Still %1 after its restart"_s.arg(firmware) + where);
    } else if (waited) {
        r.FirmwareAfter = firmware;
        r.AddressAfter = device.IPAddress;
        Conclude(row, TFleetState::Unchanged,
                 u"Still %1: it answered throughout the wait and may not have restarted"_s.arg(
                     firmware));
    }
    // Otherwise it answers as before, not restarted yet: looked for again.
}

void TFleetUpgrade::ScanEnded(const TCommandOutcome &outcome)
{
    m_scan = nullptr;
    m_scanError = outcome.Failed() ? outcome.Message : QString();
    const qint64 now = m_clock.elapsed();
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].State != TFleetState::Restarting)
            continue;
        TRowRun &run = m_run[i];
        const bool seen = m_seen.contains(LookupKey(m_rows[i].Device));
        // Only a whole scan that began after the upload ended proves the device went silent.
        if (!seen && !outcome.Failed() && m_scanStartedMs >= run.SentAtMs)
            run.WentSilent = true;
        if (now - run.SentAtMs < m_options.RestartWaitMs)
            continue;
        if (seen) {
            Seen(i, m_seen.value(LookupKey(m_rows[i].Device)));
            continue;
        }
        QString note = u"No answer within %1 s after the upload."_s.arg(
            QString::number(m_options.RestartWaitMs / 1000));
        if (!m_scanError.isEmpty())
            note += u" The last scan failed: "_s + m_scanError;
        Conclude(i, TFleetState::NotSeenAgain, note);
    }
    m_seen.clear();
    Pump();
}

void TFleetUpgrade::FinishIfIdle()
{
    if (!m_running || !m_uploads.isEmpty() || m_scan || m_cancelledUnderWay > 0)
        return;
    for (const TFleetRow &row : std::as_const(m_rows)) {
        if (row.State == TFleetState::Restarting)
            return;
        if (row.State == TFleetState::Waiting && !m_stopping)
            return;
    }
    m_scanTimer->stop();
    m_running = false;
    // The port is free again for the window's own scans.
    m_session.reset();
    Q_EMIT Finished();
}
