/*
 * Runs a firmware upgrade over many devices. SetRun assigns each chosen device a file, from one
 * file or a catalogue, and skips those with a problem. Start or RetryFailed goes through Begin,
 * which snapshots the bytes and opens a locator session. Pump starts uploads up to the Parallel
 * limit, UploadEnded moves each device on, and a single-shot timer drives scans whose answers
 * ScanEnded uses to judge restarting devices. Devices are addressed throughout by their row index
 * in m_devices. FinishIfIdle emits Finished once no command, scan, restart watch or abandoned
 * command remains.
 */
#include "core/upgrade/fleetupgrade.h"

#include "core/devices/devicelist.h"
#include "core/locator/locatordatagram.h"
#include "core/locator/locatorsession.h"
#include "core/locator/locatorthread.h"
#include "core/logging/logcategories.h"
#include "core/text/mactext.h"
#include "core/upgrade/firmwarecatalogue.h"
#include "core/upgrade/fleetdevice.h"
#include "core/upgrade/scanadapters.h"
#include "core/upgrade/upgradecommand.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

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

// The files that go out to the device, as taken: a configuration list itself stays here.
QList<TSnapshotFile> FilesSentTo(const TFleetDevice &device)
{
    // Without a snapshot nothing went out. For a configuration list the list file itself is left
    // out, so only the files it names count as sent.
    QList<TSnapshotFile> files;
    if (!device.Data)
        return files;
    for (const TSnapshotFile &file : device.Data->Files()) {
        if (device.Check.Command == LocatorCommandCode::FtpConfig &&
            file.Original == device.FileName)
            continue;
        files.append(file);
    }
    return files;
}

// The files whose bytes an upload to the device takes: the chosen one, and a list's files.
QStringList FilesOf(const TFleetDevice &device)
{
    // The chosen file comes first, then each of the rules' files once; TakeBytes snapshots exactly
    // these.
    QStringList files{device.FileName};
    for (const QString &file : device.Check.Files) {
        if (!files.contains(file))
            files.append(file);
    }
    return files;
}

// The group of a staged run: devices of one type code, or of one type name where the type table
// does not know the code.
QString StageGroup(const TInfo &device)
{
    // A code of 0 falls back to the lowercased reported name, so "Cam" and "cam" form one group.
    return device.TypeCode() != 0 ? TypeCodeText(device.TypeCode())
                                  : device.Options[OptionSlot::TypeName].toText().toLower();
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
    case TFleetState::UnexpectedVersion:
        return u"Unexpected version"_s;
    case TFleetState::Back:
        return u"Back"_s;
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
    // Reached only for a value outside the enum.
    return {};
}

QString FleetStateKey(TFleetState state)
{
    // Stable keys for the JSON report and the log, kept apart from the display texts above.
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
    case TFleetState::UnexpectedVersion:
        return u"unexpected-version"_s;
    case TFleetState::Back:
        return u"back"_s;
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
    // Every state except the four of a device still queued or under way counts as an outcome.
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
    // Sent counts as success even though it is unverified. It is how a run without verification
    // ends, and how a restart watch that was cut short ends.
    return state == TFleetState::Verified || state == TFleetState::Back ||
           state == TFleetState::Sent;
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
    // Empty when the device has no MAC, so reports leave the field blank.
    return Device.MAC != 0 ? MacToText(u":"_s, Device.MAC) : QString();
}

TFleetUpgrade::TFleetUpgrade(TFleetOptions options, QObject *parent)
    : QObject(parent), m_options(std::move(options)), m_scanTimer(new QTimer(this))
{
    // A Parallel of 0 or less would start no upload, so it is raised to 1.
    m_options.Parallel = std::max(1, m_options.Parallel);
    // Single shot: ScheduleScan starts it again after each scan, so scans never overlap.
    m_scanTimer->setSingleShot(true);
    connect(m_scanTimer, &QTimer::timeout, this, &TFleetUpgrade::StartScan);
}

TFleetUpgrade::~TFleetUpgrade()
{
    // Commands still under way end at their next wait without calling back; a deleteLater()
    // abandons a running locator worker instead of destroying it under its thread.
    const auto release = [this](ILocatorCommand *command) {
        // A command may be null: no command is under way, or a QPointer's object is already gone.
        if (!command)
            return;
        // Disconnected first, so no result reaches this object while it is being destroyed.
        disconnect(command, nullptr, this, nullptr);
        command->deleteLater();
    };
    for (const auto &device : m_devices)
        release(device->Command);
    release(m_scan);
}

QString TFleetUpgrade::SharedAddressProblem(const TInfo &device, const QList<TInfo> &holders)
{
    // An upload goes to an IP address: where another device holds it too (as its own or as a
    // second address), whichever wins ARP takes the file, and neither can be told apart after
    // the restart. Every device that answered counts, chosen or not.
    const quint64 key = LookupKey(device);
    QStringList others;
    const auto consider = [&](const TInfo &other) {
        const bool holds =
            other.IPAddress == device.IPAddress || other.AlsoAt.contains(device.IPAddress);
        if (!holds)
            return;
        // The device itself can appear in holders once or twice, because SetRun adds the chosen
        // devices to the answering ones.
        if (LookupKey(other) == key && other.IPAddress == device.IPAddress)
            return; // itself
        const QString mac = other.MAC != 0 ? MacToText(u":"_s, other.MAC) : QString();
        const QString name = other.Options[OptionSlot::DeviceName].toText();
        QString who = mac.isEmpty() ? u"a device without a MAC"_s : mac;
        if (!name.isEmpty())
            who += u" (%1)"_s.arg(name);
        // A holder listed twice in holders is named only once.
        if (!others.contains(who))
            others.append(who);
    };
    for (const TInfo &other : holders)
        consider(other);
    if (others.isEmpty())
        return {};
    return u"Another device answers from %1 (%2): an upload would reach both."_s.arg(
        device.IPAddress, others.join(u", "_s));
}

std::unique_ptr<TFleetDevice> TFleetUpgrade::Assign(const TInfo &info, const QString &fileName,
                                                    const QString &expected, const QString &missing,
                                                    const QList<TInfo> &holders)
{
    auto device = std::make_unique<TFleetDevice>(info);
    device->FileName = fileName;
    device->Expected = expected;
    const TFleetRow &row = device->Row();
    // The checks run in order and only the first problem is kept: a shared address, no catalogue
    // row, no file, already at the expected firmware, then the upgrade rules.
    if (const QString problem = SharedAddressProblem(info, holders); !problem.isEmpty()) {
        device->Skip(problem);
    } else if (!missing.isEmpty()) {
        device->Skip(missing);
    } else if (fileName.isEmpty()) {
        device->Skip(u"No file chosen."_s);
    } else if (!expected.isEmpty() && row.FirmwareBefore == expected && !m_options.Force) {
        device->Skip(u"already at %1"_s.arg(expected));
    } else {
        // Check stays default for every skipped device. Only here does it get the rules' answer,
        // with the command and files used later.
        device->Check = CheckUpgradeFile(info.TypeCode(), fileName);
        // The true marks the device as refused for its file, which FileRefusedByAll counts.
        if (!device->Check.Accepted())
            device->Skip(device->Check.Message, true);
    }
    return device;
}

void TFleetUpgrade::SetRun(const QList<TInfo> &devices, const QString &fileName,
                           const QList<TInfo> &answering)
{
    // Ignored while a run is under way, because rows are addressed by position and must not change
    // under it.
    if (m_running)
        return;
    m_fileName = fileName.isEmpty() ? QString() : QFileInfo(fileName).absoluteFilePath();
    // Hashed once here, for the report before any bytes are taken. Later the snapshot's own hash
    // takes over.
    m_sha256 = m_fileName.isEmpty() ? QString() : ::FileSha256(m_fileName);
    m_fileSha256.clear();
    m_firstOfType.clear();
    m_devices.clear();
    // The chosen devices count too: a caller may hand in no scan of its own.
    const QList<TInfo> holders = answering + devices;
    for (const TInfo &info : devices)
        m_devices.push_back(Assign(info, m_fileName, m_options.ExpectedVersion, {}, holders));
}

void TFleetUpgrade::SetRun(const QList<TInfo> &devices, const TFirmwareCatalogue &catalogue,
                           const QList<TInfo> &answering)
{
    if (m_running)
        return;
    m_fileName.clear();
    m_sha256.clear();
    m_fileSha256.clear();
    m_firstOfType.clear();
    m_devices.clear();
    const QList<TInfo> holders = answering + devices;
    for (const TInfo &info : devices) {
        const TFirmwareCatalogue::TLookup found = catalogue.FileFor(info);
        const QString file = found.Entry ? found.Entry->File : QString();
        // Each catalogue file is hashed once, however many devices share it.
        if (!file.isEmpty() && !m_fileSha256.contains(file))
            m_fileSha256.insert(file, ::FileSha256(file));
        // A device without a row is skipped with the catalogue's reason, so its empty file name is
        // never checked.
        m_devices.push_back(Assign(info, file, found.Entry ? found.Entry->Version : QString(),
                                   found.Entry ? QString() : found.SkipReason, holders));
    }
}

void TFleetUpgrade::SetOptions(const TFleetOptions &options)
{
    if (m_running)
        return;
    m_options = options;
    m_options.Parallel = std::max(1, m_options.Parallel);
}

QString TFleetUpgrade::FileSha256() const
{
    for (const auto &device : m_devices) {
        // The hash of the bytes actually taken wins over the one computed at SetRun. With a
        // catalogue this is the first such device's file only.
        if (device->Data && !device->Data->Files().isEmpty())
            return device->Data->Files().constFirst().Sha256;
    }
    return m_sha256;
}

QList<TSnapshotFile> TFleetUpgrade::SentFiles() const
{
    QList<TSnapshotFile> files;
    // Devices of one file share one snapshot, so keying on its pointer lists its files once.
    QSet<const TUploadSnapshot *> listed;
    for (const auto &device : m_devices) {
        if (!device->Data || listed.contains(device->Data.get()))
            continue;
        listed.insert(device->Data.get());
        files.append(FilesSentTo(*device));
    }
    return files;
}

const TFleetRow &TFleetUpgrade::Row(int row) const
{
    return m_devices.at(size_t(row))->Row();
}

QList<TFleetRow> TFleetUpgrade::Rows() const
{
    QList<TFleetRow> rows;
    rows.reserve(Count());
    for (const auto &device : m_devices) {
        TFleetRow row = device->Row();
        row.FileName = device->FileName;
        row.ExpectedVersion = device->Expected;
        // Files count as sent only once the upload was acknowledged or bytes went out.
        if (device->Data && (device->Row().Upload.Acknowledged || device->BytesWentOut()))
            row.SentFiles = FilesSentTo(*device);
        // The hash comes from the snapshot, else from the run's single file, else from the
        // catalogue's per-file map. An unknown file gives an empty text.
        row.Sha256 = device->Data && !device->Data->Files().isEmpty()
                         ? device->Data->Files().constFirst().Sha256
                     : device->FileName == m_fileName ? m_sha256
                                                      : m_fileSha256.value(device->FileName);
        rows.append(row);
    }
    return rows;
}

bool TFleetUpgrade::HasWork() const
{
    return std::any_of(m_devices.cbegin(), m_devices.cend(),
                       [](const auto &device) { return device->State() == TFleetState::Waiting; });
}

bool TFleetUpgrade::FileRefusedByAll() const
{
    // False for an empty run, as is AllSucceeded below.
    return !m_devices.empty() &&
           std::all_of(m_devices.cbegin(), m_devices.cend(),
                       [](const auto &device) { return device->FileRefused(); });
}

bool TFleetUpgrade::AllSucceeded() const
{
    return !m_devices.empty() &&
           std::all_of(m_devices.cbegin(), m_devices.cend(),
                       [](const auto &device) { return IsFleetSuccess(device->State()); });
}

std::optional<QString> TFleetUpgrade::TakeBytes()
{
    // One copy per file, shared by every device it goes to; a retry sends the same bytes.
    QHash<QString, std::shared_ptr<const TUploadSnapshot>> taken;
    // Snapshots from an earlier attempt are reused by file name, so a retry sends the bytes first
    // taken even if the file changed on disk since.
    for (const auto &device : m_devices) {
        if (device->Data)
            taken.insert(device->FileName, device->Data);
    }
    for (const auto &device : m_devices) {
        // Only queued devices without bytes need a snapshot; skipped and finished ones take none.
        if (device->Data || device->State() != TFleetState::Waiting)
            continue;
        auto found = taken.constFind(device->FileName);
        if (found == taken.cend()) {
            auto snapshot = TUploadSnapshot::Take(FilesOf(*device));
            // The first snapshot that cannot be taken ends the loop, and devices handled before it
            // keep theirs.
            if (const QString *error = std::get_if<QString>(&snapshot))
                return *error;
            found = taken.insert(device->FileName,
                                 std::get<std::shared_ptr<const TUploadSnapshot>>(snapshot));
        }
        device->Data = *found;
    }
    return std::nullopt;
}

std::optional<QString> TFleetUpgrade::Begin()
{
    // With no queued device, neither bytes nor the ARP flush are needed. This is the case in a
    // retry whose devices all wait for its scan.
    if (HasWork()) {
        if (auto error = TakeBytes())
            return error;
        // RunProcess, when set, replaces the default process runner for the flush.
        const TProcessRunner run = m_options.RunProcess ? m_options.RunProcess : RunHiddenAndWait;
        if (auto error = FlushArpCacheBeforeConnecting(run, m_arpToolMissingSaid))
            return error;
    }
    m_running = true;
    m_stopping = false;
    // The clock starts once and keeps running across retries, so send times and scan start times
    // stay comparable.
    if (!m_clock.isValid())
        m_clock.start();
    // The session lives until FinishIfIdle releases it; a later retry opens a new one.
    if (!m_session)
        m_session = std::make_shared<TLocatorSession>();
    return std::nullopt;
}

std::optional<QString> TFleetUpgrade::Start()
{
    if (m_running)
        return std::nullopt;
    if (auto error = Begin())
        return error;
    // In a staged run, the first queued device of each group is its pilot, and the others wait in
    // MayStart for its outcome.
    m_firstOfType.clear();
    if (m_options.Staged) {
        for (int i = 0; i < Count(); ++i) {
            const QString group = StageGroup(Row(i).Device);
            if (Row(i).State == TFleetState::Waiting && !m_firstOfType.contains(group))
                m_firstOfType.insert(group, i);
        }
    }
    qCDebug(lcUpgrade).noquote() << u"upgrade of %1 devices with %2 (sha256 %3), %4 at once"_s.arg(
        QString::number(Count()), m_fileName, FileSha256(), QString::number(m_options.Parallel));
    // Finished must reach a receiver connected after Start returns, even when nothing is to do.
    QMetaObject::invokeMethod(this, &TFleetUpgrade::Pump, Qt::QueuedConnection);
    return std::nullopt;
}

void TFleetUpgrade::Stop()
{
    // A second Stop does nothing. Uploads under way and restart watches go on to their end.
    if (!m_running || m_stopping)
        return;
    m_stopping = true;
    // Only devices not yet started become Not started.
    for (int i = 0; i < Count(); ++i) {
        if (Row(i).State == TFleetState::Waiting)
            Move(i, TFleetState::NotStarted, u"The run was stopped before its turn."_s);
    }
    FinishIfIdle();
}

void TFleetUpgrade::Cancel()
{
    if (!m_running)
        return;
    // Stop comes first, so no queued device starts while commands are being abandoned.
    Stop();
    m_scanTimer->stop();
    for (int i = 0; i < Count(); ++i) {
        TFleetDevice &device = *m_devices[size_t(i)];
        if (device.Command) {
            Abandon(device.Command);
            device.Command = nullptr;
            // The note is chosen before the move, from the state the device was in. Programming
            // means the whole file went out.
            Move(i, TFleetState::Failed,
                 device.State() == TFleetState::Programming
                     ? u"The file was sent, but the run was cancelled before the device at %1 "
                       u"confirmed the end of the upload."_s.arg(device.Row().Device.IPAddress)
                     : u"The upload was cancelled at %1%."_s.arg(device.Row().Percent));
        } else if (device.State() == TFleetState::Restarting) {
            // A restarting device ends as Sent: its upload ended, but its restart was not seen.
            Move(i, TFleetState::Sent, u"Not verified: the run was cancelled."_s);
        }
    }
    // The scan is abandoned like the uploads. Its signals are disconnected, so no judging follows.
    Abandon(m_scan);
    m_scan = nullptr;
    m_retryScan = false;
    FinishIfIdle();
}

void TFleetUpgrade::Abandon(ILocatorCommand *command)
{
    // A deleteLater abandons a worker: it ends at its next wait, and a transfer under way tells
    // its server. The run is over only once they are gone, so that the program does not leave
    // before the server was told.
    if (!command)
        return;
    disconnect(command, nullptr, this, nullptr);
    // Each abandoned command holds the run open until its destroyed signal counts it down.
    ++m_cancelledUnderWay;
    connect(command, &QObject::destroyed, this, [this] {
        --m_cancelledUnderWay;
        FinishIfIdle();
    });
    command->deleteLater();
}

int TFleetUpgrade::VerifyingCount() const
{
    return int(std::count_if(m_devices.cbegin(), m_devices.cend(), [](const auto &device) {
        return device->State() == TFleetState::Restarting;
    }));
}

bool TFleetUpgrade::IsOnlyVerifying() const
{
    // Not while a retry scan or an abandoned command is still pending.
    if (!m_running || m_retryScan || m_cancelledUnderWay > 0)
        return false;
    const bool sending = std::any_of(m_devices.cbegin(), m_devices.cend(), [this](const auto &d) {
        // A queued device counts as sending unless the run is stopping, because then it will not
        // start.
        return d->Command || (d->State() == TFleetState::Waiting && !m_stopping);
    });
    return !sending && VerifyingCount() > 0;
}

bool TFleetUpgrade::AbandonVerification(const QString &note)
{
    // Only what the scans look for is given up: a device that is still receiving its file is
    // never left half programmed by closing a window.
    if (!IsOnlyVerifying())
        return false;
    m_scanTimer->stop();
    Abandon(m_scan);
    m_scan = nullptr;
    for (int i = 0; i < Count(); ++i) {
        if (m_devices[size_t(i)]->State() == TFleetState::Restarting)
            Move(i, TFleetState::Sent, note);
    }
    FinishIfIdle();
    return true;
}

std::optional<QString> TFleetUpgrade::RetryFailed()
{
    if (m_running)
        return std::nullopt;
    const bool any = std::any_of(m_devices.cbegin(), m_devices.cend(), [](const auto &device) {
        return device->State() == TFleetState::Failed ||
               device->State() == TFleetState::NotSeenAgain;
    });
    // With nothing to retry, the run is not begun and nothing is emitted.
    if (!any)
        return std::nullopt;
    if (auto error = Begin())
        return error;
    // The rows are as the last attempt left them: their devices may have moved, or programmed
    // after all. A scan first tells.
    m_retryScan = true;
    m_scanTimer->stop();
    QMetaObject::invokeMethod(this, &TFleetUpgrade::StartScan, Qt::QueuedConnection);
    return std::nullopt;
}

void TFleetUpgrade::RetryScanEnded()
{
    m_retryScan = false;
    const qint64 now = m_clock.elapsed();
    for (int i = 0; i < Count(); ++i) {
        TFleetDevice &device = *m_devices[size_t(i)];
        if (device.State() != TFleetState::Failed && device.State() != TFleetState::NotSeenAgain)
            continue;
        // A finished upload counts even if no progress report marked bytes as out.
        const bool wentOut = device.BytesWentOut() || device.Row().Upload.Finished;
        const auto found = m_seen.constFind(device.Key());
        if (found == m_seen.cend()) {
            // Not found but possibly programming: the device goes back to a restart watch, not to
            // the queue.
            if (wentOut && m_options.Verify) {
                // It may be restarting still: sending again would program it twice.
                const QString cause = device.TransferBrokeCause();
                device.ClearAttempt();
                device.TransferBroke(cause);
                device.Sent(now);
                // This scan counts as its first silent scan after the new send time.
                device.Scanned(std::nullopt);
                Move(i, TFleetState::Restarting, QString());
                continue;
            }
            // Nothing went out, or verification is off: the device is queued again for a fresh
            // send.
            device.ClearAttempt();
            Move(i, TFleetState::Waiting, QString());
            continue;
        }
        const TInfo current = *found;
        const QString firmware = FirmwareOf(current);
        // A firmware text different from before, after bytes went out, is taken as the upgrade
        // having run. waitOver true lets Judge decide now.
        if (wentOut && firmware != device.Row().FirmwareBefore) {
            // It did program: judged from what it reports now, never sent again.
            Judge(i, current, true);
            continue;
        }
        device.ClearAttempt();
        // Found with its old firmware: it may have moved, so its row takes the address it answers
        // from now.
        device.Relocate(current);
        // The current address is checked against every answer of this scan, as SetRun checked the
        // old one.
        if (const QString problem = SharedAddressProblem(current, m_seenAll); !problem.isEmpty()) {
            Move(i, TFleetState::Skipped, problem);
            continue;
        }
        Move(i, TFleetState::Waiting, QString());
    }
    m_seen.clear();
    m_seenAll.clear();
    // New sends need the bytes of rows that never had them (none so far: taken at Start).
    if (auto error = TakeBytes()) {
        for (int i = 0; i < Count(); ++i) {
            if (Row(i).State == TFleetState::Waiting)
                Move(i, TFleetState::Failed, *error);
        }
    }
    // Pump starts the queued devices and schedules scans for the restarting ones.
    Pump();
}

ILocatorCommand *TFleetUpgrade::CreateCommand()
{
    const TLocatorTransportFactory transport = m_session->TransportFactory();
    // A CreateCommand option replaces the locator thread. It may return null, which callers treat
    // as a failed start.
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

void TFleetUpgrade::Move(int row, TFleetState state, const std::optional<QString> &note)
{
    // RowChanged is emitted only for an accepted change.
    if (m_devices[size_t(row)]->MoveTo(state, note))
        Q_EMIT RowChanged(row);
}

void TFleetUpgrade::Pump()
{
    if (!m_running)
        return;
    // Only uploads count toward Parallel; the scan is not counted.
    int underWay = 0;
    for (const auto &device : m_devices) {
        if (device->Command)
            ++underWay;
    }
    // Rows are started in order. For example, with Parallel 2 and one upload under way, only the
    // first queued row that may start is started.
    for (int i = 0; i < Count() && !m_stopping && underWay < m_options.Parallel; ++i) {
        if (Row(i).State == TFleetState::Waiting && MayStart(i)) {
            StartUpload(i);
            ++underWay;
        }
    }
    // This runs after the uploads are started. A scan becomes due once any device restarts, and
    // Finished once none remains.
    ScheduleScan();
    FinishIfIdle();
}

bool TFleetUpgrade::MayStart(int row)
{
    if (!m_options.Staged)
        return true;
    const auto first = m_firstOfType.constFind(StageGroup(Row(row).Device));
    // A row without a group entry, or the pilot itself, starts freely.
    if (first == m_firstOfType.cend() || *first == row)
        return true;
    const TFleetState firstState = Row(*first).State;
    // Followers start only after the pilot is Verified or Back; Sent, being unverified, does not
    // count.
    if (firstState == TFleetState::Verified || firstState == TFleetState::Back)
        return true;
    // Any other outcome of the pilot skips each follower as its turn comes. While the pilot is in
    // flight, followers just wait.
    if (IsFleetOutcome(firstState))
        Move(row, TFleetState::Skipped, u"the first device of this type was not verified"_s);
    return false;
}

void TFleetUpgrade::StartUpload(int row)
{
    TFleetDevice &device = *m_devices[size_t(row)];
    ILocatorCommand *command = CreateCommand();
    if (!command) {
        Move(row, TFleetState::Failed, u"The upload could not be started."_s);
        return;
    }
    // Set before the move, so the device counts as under way in Pump and FinishIfIdle.
    device.Command = command;
    Move(row, TFleetState::Sending);
    // The row index is captured safely: rows cannot change while running, because SetRun is
    // refused then.
    connect(command, &ILocatorCommand::Terminated, this,
            [this, row](const TCommandOutcome &outcome) { UploadEnded(row, outcome); });
    // Exactly the bytes taken at Start go out, under the names the rules judged.
    TUpgradeCheck check = device.Check;
    // Relies on TakeBytes having given every queued device its snapshot.
    for (QString &file : check.Files)
        file = device.Data->CopyOf(file);
    PrepareUpgradeCommand(
        *command, check, device.Row().Device, device.Data->CopyOf(device.FileName),
        [self = QPointer<TFleetUpgrade>(this), row](const QString &step, int percent, bool done) {
            if (self)
                self->UploadProgress(row, step, percent, done);
        });
    command->Start();
}

void TFleetUpgrade::UploadProgress(int row, const QString &step, int percent, bool done)
{
    m_devices[size_t(row)]->Progress(step, percent, done);
    Q_EMIT RowChanged(row);
}

void TFleetUpgrade::UploadEnded(int row, const TCommandOutcome &outcome)
{
    TFleetDevice &device = *m_devices[size_t(row)];
    // Cleared first, so Pump counts one upload fewer and may start the next.
    device.Command = nullptr;
    device.SetUpload(outcome);
    const QString &ip = device.Row().Device.IPAddress;
    // "Broke" means a failure, or an end without the device confirming it finished.
    const bool broke = outcome.Failed() || !outcome.Finished;
    // Example: the device acknowledged and the transfer failed at 60% with verification on. It
    // moves to Restarting with the cause "the transfer failed at 60%", not to Failed.
    if (outcome.Acknowledged && broke && device.BytesWentOut() && m_options.Verify) {
        // Bytes went out: the device may program what it got. It is looked at before it is
        // called Failed, and a retry does not send to it again while it restarts.
        const QString cause =
            outcome.Failed() ? u"the transfer failed at %1%"_s.arg(device.LastPercent())
                             : u"the device at %1 did not confirm the end of the upload"_s.arg(ip);
        device.TransferBroke(cause);
        device.Sent(m_clock.elapsed());
        Move(row, TFleetState::Restarting);
    } else if (const QString problem =
                   UploadProblem(outcome, ip, QFileInfo(device.FileName).fileName());
               !problem.isEmpty()) {
        Move(row, TFleetState::Failed, problem);
    } else {
        // The restart watch starts at the upload's end.
        device.Sent(m_clock.elapsed());
        if (m_options.Verify)
            Move(row, TFleetState::Restarting);
        else
            Move(row, TFleetState::Sent, u"Not verified after the restart."_s);
    }
    Pump();
}

void TFleetUpgrade::ScheduleScan()
{
    // At most one scan, running or scheduled, and none beside a retry scan, which is started
    // directly.
    if (m_scan || m_scanTimer->isActive() || m_retryScan)
        return;
    const bool restarting = std::any_of(m_devices.cbegin(), m_devices.cend(), [](const auto &d) {
        return d->State() == TFleetState::Restarting;
    });
    if (restarting)
        m_scanTimer->start(m_options.ScanGapMs);
}

void TFleetUpgrade::StartScan()
{
    if (!m_running || m_scan)
        return;
    ILocatorCommand *command = CreateCommand();
    if (!command) {
        // Without a command, a retry scan is given up: its devices stay as they were, and Pump may
        // let the run finish.
        if (m_retryScan) {
            m_retryScan = false;
            Pump();
        }
        return;
    }
    m_scan = command;
    // Answers of an earlier scan are dropped, so a device counts only if this scan sees it.
    m_seen.clear();
    m_seenAll.clear();
    // Stored to compare with each device's SentAtMs once the scan ends.
    m_scanStartedMs = m_clock.elapsed();
    connect(command, &ILocatorCommand::Terminated, this, &TFleetUpgrade::ScanEnded);
    command->SetSendAddresses(ScanAdaptersOf(Rows()));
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
    // Each call replaces m_seenAll with this batch, while m_seen only gains keys it does not yet
    // hold.
    m_seenAll = devices.Devices();
    for (const TInfo &device : devices.Devices()) {
        if (!m_seen.contains(LookupKey(device)))
            m_seen.insert(LookupKey(device), device);
    }
}

void TFleetUpgrade::Judge(int row, const std::optional<TInfo> &seen, bool waitOver)
{
    TFleetDevice &device = *m_devices[size_t(row)];
    const TRestartVerdict verdict = device.Judge(seen, waitOver);
    // No verdict yet: the device keeps waiting for later scans.
    if (!verdict.Outcome)
        return;
    QString note = verdict.Note;
    TFleetState outcome = *verdict.Outcome;
    if (seen) {
        device.CameBack(*seen);
        if (seen->IPAddress != device.Row().Device.IPAddress)
            note += u"; address %1 -> %2"_s.arg(device.Row().Device.IPAddress, seen->IPAddress);
    } else {
        // Example: a RestartWaitMs of 90000 gives "No answer within 90 s after the upload."; the
        // integer division drops any part of a second.
        note = u"No answer within %1 s after the upload."_s.arg(
            QString::number(m_options.RestartWaitMs / 1000));
        if (!m_scanError.isEmpty())
            note += u" The last scan failed: "_s + m_scanError;
    }
    if (const QString &cause = device.TransferBrokeCause(); !cause.isEmpty()) {
        // After a broken transfer, a device that came back keeps its outcome, but the note leads
        // with the cause. Every other verdict turns into Failed.
        if (IsFleetSuccess(outcome) || outcome == TFleetState::UnexpectedVersion) {
            const QString firmware = device.Row().FirmwareAfter;
            note = u"%1; the device restarted with %2"_s.arg(
                cause, firmware.isEmpty() ? u"no firmware text"_s : firmware);
            if (outcome == TFleetState::UnexpectedVersion)
                note += u" ("_s + verdict.Note + u')';
        } else {
            const TCommandOutcome &upload = device.Row().Upload;
            note = (upload.Failed() ? upload.Message : cause) + u"; "_s + note;
            outcome = TFleetState::Failed;
        }
    }
    Move(row, outcome, note);
}

void TFleetUpgrade::ScanEnded(const TCommandOutcome &outcome)
{
    m_scan = nullptr;
    // The error is kept for the no-answer note of a later Judge, and cleared by a scan that
    // succeeds.
    m_scanError = outcome.Failed() ? outcome.Message : QString();
    if (m_retryScan) {
        RetryScanEnded();
        return;
    }
    const qint64 now = m_clock.elapsed();
    for (int i = 0; i < Count(); ++i) {
        TFleetDevice &device = *m_devices[size_t(i)];
        if (device.State() != TFleetState::Restarting)
            continue;
        const auto found = m_seen.constFind(device.Key());
        std::optional<TInfo> seen;
        if (found != m_seen.cend())
            seen = *found;
        // Only a whole scan that began after the upload ended tells anything of the device.
        const bool counts = m_scanStartedMs >= device.SentAtMs() && (seen || !outcome.Failed());
        // A failed scan that did not see the device is not counted as a silent scan.
        if (counts)
            device.Scanned(seen);
        // Example: sent at 10000 ms with RestartWaitMs 90000, the wait is over from 100000 ms, and
        // Judge must decide even without a sighting.
        const bool waitOver = now - device.SentAtMs() >= m_options.RestartWaitMs;
        // A scan that does not count still lets the wait run out.
        if (counts || waitOver)
            Judge(i, seen, waitOver);
    }
    // Cleared, so no answer of this scan carries over to the next.
    m_seen.clear();
    m_seenAll.clear();
    Pump();
}

void TFleetUpgrade::FinishIfIdle()
{
    // A pending scan, retry scan or abandoned command keeps the run open.
    if (!m_running || m_scan || m_retryScan || m_cancelledUnderWay > 0)
        return;
    for (const auto &device : m_devices) {
        if (device->Command || device->State() == TFleetState::Restarting)
            return;
        // Queued devices keep the run open unless it is stopping.
        if (device->State() == TFleetState::Waiting && !m_stopping)
            return;
    }
    // Stopped, so no scan starts after Finished.
    m_scanTimer->stop();
    m_running = false;
    // The port is free again for the window's own scans.
    m_session.reset();
    Q_EMIT Finished();
}
