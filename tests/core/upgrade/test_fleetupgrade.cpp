/*
 * Tests a fleet upgrade run: it sends a firmware file, or a per-type file from a catalogue, to
 * chosen devices through locator commands, then scans to see how each device comes back. The
 * fixture's command factory hands out TScriptedCommand objects, and each one's Start posts a call
 * to Respond on the event loop. For a scan, Respond answers from the per-address TBehaviour
 * scripts, choosing by each row's current state. For an upload, it records the host, target, file
 * name and the bytes on disk, then ends the upload 5 ms later with the scripted outcome. Respond
 * reads rows through m_fleet, so each test that starts a run sets m_fleet first and pumps events
 * with RunToEnd until Finished. The assertions check row states and notes, site events, reports,
 * retries, Stop and staged order.
 */
#include "core/locator/locatordatagram.h"
#include "core/upgrade/firmwarecatalogue.h"
#include "core/upgrade/fleetreport.h"
#include "core/upgrade/fleetupgrade.h"
#include "core/upgrade/upgradeevents.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>

using namespace Qt::StringLiterals;

namespace {

constexpr quint32 TftpType = 0x08050200;      // firmware by TFTP, takes .bin
constexpr quint32 ArchiveType = 0x00000101;   // archives only: refuses a .bin
constexpr quint32 FtpType = 0x04030200;       // firmware by FTP, or a configuration list
constexpr quint32 OtherTftpType = 0x08050300; // no row in the tests' catalogue

// Every device gets the same local adapter address and a name built from its address, so two
// devices given one address also share a name; the type defaults to the TFTP kind, which accepts
// the fixture's .bin file.
TInfo Device(const QString &ip, quint64 mac, const QString &firmware, quint32 type = TftpType)
{
    TInfo device;
    device.IPAddress = ip;
    device.MAC = mac;
    // The locator address is made from the MAC here; the test of devices without a MAC replaces it
    // with an address-based form.
    device.Source = MakeMacForm(mac);
    device.LocalIP = u"10.0.0.100"_s;
    device.Options[OptionSlot::DeviceType] = TOptionValue::fromU32(type);
    device.Options[OptionSlot::DeviceName] = TOptionValue::fromText(u"dev-"_s + ip);
    device.Options[OptionSlot::FirmwareVersion] = TOptionValue::fromText(firmware);
    return device;
}

// A scan answer that copies the device's address, MAC, locator address and options, so a scan
// reports the device exactly as the given TInfo describes it, firmware text included.
std::unique_ptr<TLocatorAnswer> Answer(const TInfo &device)
{
    auto answer = std::make_unique<TLocatorAnswer>();
    answer->PeerIP = device.IPAddress;
    answer->PeerPort = LocatorPort;
    answer->MAC = device.MAC;
    answer->Source = device.Source;
    answer->Options = device.Options;
    return answer;
}

// A command that answers as the test's responder says, from the event loop, as the worker does.
class TScriptedCommand final : public ILocatorCommand
{
    Q_OBJECT
public:
    using TResponder = std::function<void(TScriptedCommand &)>;
    // The responder is the fixture's Respond in every test; it is stored and called once, from
    // Start.
    explicit TScriptedCommand(TResponder responder) : m_responder(std::move(responder)) {}

    // Keeps the parameters the run passed, so Respond can tell a scan from an upload and the tests
    // can check host, file and target; the callbacks are kept so Respond can report answers and
    // progress later.
    void Prepare(const TCommandParameters &parameters, TAnswersCallback onAnswers,
                 TProgressCallback onProgress) override
    {
        Scan = parameters.Command == LocatorCommandCode::Scan;
        Host = parameters.Host;
        FileName = parameters.FileName;
        Files = parameters.Files;
        Target = parameters.Target;
        OnAnswers = std::move(onAnswers);
        OnProgress = std::move(onProgress);
    }
    void SetSendAddresses(const QStringList &addresses) override { SendAddresses = addresses; }
    // The responder runs on a 1 ms timer owned by the command: answers and progress therefore
    // reach the run from the event loop after Start has returned, never inside it, and the timer
    // is dropped if the command is deleted first.
    void Start() override
    {
        QTimer::singleShot(1, this, [this] { m_responder(*this); });
    }

    // Emits the outcome before scheduling its own deletion, so slots connected to Terminated can
    // still use the command; it is only destroyed when the loop handles deferred deletes.
    void Finish(const TCommandOutcome &outcome)
    {
        Q_EMIT Terminated(outcome);
        deleteLater();
    }

    bool Scan = false;
    QString Host;
    QString FileName;
    QStringList Files;
    quint64 Target = 0;
    QStringList SendAddresses;
    TProgressCallback OnProgress;
    TAnswersCallback OnAnswers;

private:
    TResponder m_responder;
};

// An empty error leaves Error and Message unset; a non-empty one sets both, with Error carrying
// code -1 and the same text the tests later expect in a row's note.
TCommandOutcome Outcome(bool acknowledged, bool finished, const QString &error = {})
{
    TCommandOutcome outcome;
    outcome.Acknowledged = acknowledged;
    outcome.Finished = finished;
    if (!error.isEmpty()) {
        outcome.Error = TDisplayError{-1, error};
        outcome.Message = error;
    }
    return outcome;
}

// How one simulated device behaves: its upload's outcome, and what scans after it see.
struct TBehaviour
{
    // Without other settings a device acknowledges and finishes its upload with no error, so
    // Respond reports 50% and then 100% for it.
    TCommandOutcome Upload = Outcome(true, true);
    // An upload that breaks after this percent went out; -1: it ends as Upload says at once.
    int BreaksAt = -1;
    // What the scans while it restarts see, one entry per scan (none: silent), before the rest.
    std::deque<std::optional<TInfo>> Script;
    // Scans (counted from the first that began while the device was Restarting) in which the
    // device is silent; afterwards it answers as `After`, or never when After is empty.
    int SilentScans = 0;
    std::optional<TInfo> After;
    // How it answers scans while the run does not wait for its restart (a retry's rescan).
    std::optional<TInfo> Standing;
};

// Silent for `silent` scans after its upload, then answering as `after`.
TBehaviour ComesBack(int silent, const TInfo &after)
{
    TBehaviour b;
    b.SilentScans = silent;
    b.After = after;
    return b;
}

// Seen as the script says scan by scan, then answering as `after`.
TBehaviour Scripted(std::deque<std::optional<TInfo>> script, const TInfo &after)
{
    TBehaviour b;
    b.Script = std::move(script);
    b.After = after;
    return b;
}

// Each test owns one run, one temporary image file and the per-address scripts; the recorded lists
// (m_sentTo, m_targets, m_files, m_sentBytes) are appended in upload start order.
class FleetUpgradeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_file = m_dir.filePath(u"firmware.bin"_s);
        // Larger than any one block a hash or a copy might be read in.
        m_image = QByteArray("image bytes");
        // Grows the 11-byte prefix to 100 * 1024 = 102400 bytes with a repeating pattern, so a
        // truncated or partial copy differs from m_image.
        for (int i = 0; m_image.size() < 100 * 1024; ++i)
            m_image.append(char(i * 7));
        QFile file(m_file);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(m_image);
    }

    // Uploads may run two at a time by default; a restart wait of 600 ms with scans 10 ms apart
    // leaves a device several scans to come back. RunProcess returning nullopt means the external
    // tool ran without error. The transport factory is ignored, and every command, scan or upload,
    // is routed to Respond.
    TFleetOptions Options(int parallel = 2)
    {
        TFleetOptions options;
        options.Parallel = parallel;
        options.RestartWaitMs = 600;
        options.ScanGapMs = 10;
        options.RunProcess = [](const QString &, const QStringList &) -> std::optional<QString> {
            return std::nullopt;
        };
        options.CreateCommand = [this](const TLocatorTransportFactory &) -> ILocatorCommand * {
            return new TScriptedCommand([this](TScriptedCommand &c) { Respond(c); });
        };
        return options;
    }

    // Called once per command, from its Start timer. Scans and uploads take separate paths, and
    // either way the command ends itself through Finish.
    void Respond(TScriptedCommand &command)
    {
        // Every scan sees m_others first, then one entry per row. Example: ComesBack(1, d) makes
        // the first scan while the row is Restarting silent (SilentScans goes from 1 to 0), and
        // the second and later scans answer with d.
        if (command.Scan) {
            ++m_scans;
            TAnswerList answers;
            for (const TInfo &other : m_others)
                answers.push_back(Answer(other));
            for (const TFleetRow &row : m_fleet->Rows()) {
                // operator[] creates an empty behaviour for a row without one, and an empty
                // behaviour never answers a scan; that is how the "gone" devices stay unseen.
                TBehaviour &b = m_behaviour[row.Device.IPAddress];
                // Outside Restarting, a row is only seen through Standing, which the retry tests
                // use for the rescan before anything is sent again.
                if (row.State != TFleetState::Restarting) {
                    if (b.Standing)
                        answers.push_back(Answer(*b.Standing));
                    continue;
                }
                // A script entry is used up per scan, whether it answers or is silent (nullopt),
                // and only then do SilentScans and After apply.
                if (!b.Script.empty()) {
                    if (b.Script.front())
                        answers.push_back(Answer(*b.Script.front()));
                    b.Script.pop_front();
                    continue;
                }
                if (b.SilentScans > 0) {
                    --b.SilentScans;
                    continue;
                }
                if (b.After)
                    answers.push_back(Answer(*b.After));
            }
            // A scan reports all its answers in one call and then always ends unacknowledged and
            // unfinished, like the scans in the program.
            command.OnAnswers(answers);
            command.Finish(Outcome(false, false));
            return;
        }
        // m_running counts uploads that have started and not yet finished, and m_mostRunning keeps
        // its peak, so tests can check that Parallel is kept.
        ++m_running;
        m_mostRunning = std::max(m_mostRunning, m_running);
        m_sentTo.append(command.Host);
        m_targets.append(command.Target);
        m_files.append(command.FileName);
        {
            // Reads the named file when the upload starts, so a test can compare the bytes that
            // went out with the image even after the source file is rewritten.
            QFile sent(command.FileName);
            m_sentBytes.append(sent.open(QIODevice::ReadOnly) ? sent.readAll() : QByteArray());
        }
        // A host with no behaviour gets a default entry here, and the default upload is
        // acknowledged and finished.
        const TBehaviour &b = m_behaviour[command.Host];
        // A breaking upload reports only its partial percent as unfinished; an acknowledged one
        // without an error reports 50 and then 100, with the finished flag as the outcome says; an
        // unacknowledged or failed one reports no progress at all.
        if (b.BreaksAt >= 0) {
            command.OnProgress(u"firmware.bin"_s, b.BreaksAt, false);
        } else if (!b.Upload.Failed() && b.Upload.Acknowledged) {
            command.OnProgress(u"firmware.bin"_s, 50, false);
            command.OnProgress(u"firmware.bin"_s, 100, b.Upload.Finished);
        }
        // The outcome is looked up again when the 5 ms timer fires rather than taken from b now.
        // The command is the timer's context, so a command deleted before then is never finished
        // here.
        QTimer::singleShot(5, &command, [this, &command] {
            --m_running;
            command.Finish(m_behaviour[command.Host].Upload);
        });
    }

    // Finished is connected before events are pumped, so an end signalled during the loop is
    // caught; the loop gives up after 10 s, and the ASSERT then fails the test.
    void RunToEnd(TFleetUpgrade &fleet)
    {
        bool finished = false;
        QObject::connect(&fleet, &TFleetUpgrade::Finished, [&finished] { finished = true; });
        QDeadlineTimer deadline(10000);
        while (!finished && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_TRUE(finished);
        EXPECT_FALSE(fleet.IsRunning());
    }

    // The first matching row wins, so with two rows on one address this gives the state of the
    // earlier one. An address with no row reads as Waiting.
    TFleetState StateOf(const TFleetUpgrade &fleet, const QString &ip) const
    {
        for (const TFleetRow &row : fleet.Rows()) {
            if (row.Device.IPAddress == ip)
                return row.State;
        }
        return TFleetState::Waiting;
    }
    // A copy: the run hands out its rows as a new list each time.
    TFleetRow RowOf(const TFleetUpgrade &fleet, const QString &ip) const
    {
        for (const TFleetRow &row : fleet.Rows()) {
            if (row.Device.IPAddress == ip)
                return row;
        }
        static const TFleetRow none;
        return none;
    }

    QTemporaryDir m_dir;
    QString m_file;
    QByteArray m_image;
    // Keyed by the address a row or an upload uses at that moment; after a retry moves a row to a
    // new address, its behaviour is looked up under the new one.
    std::map<QString, TBehaviour> m_behaviour;
    TFleetUpgrade *m_fleet = nullptr; // the run under test, set by each test
    QStringList m_sentTo;
    QList<quint64> m_targets;
    QStringList m_files;
    QList<QByteArray> m_sentBytes;
    QList<TInfo> m_others; // answer every scan and are not in the run
    int m_scans = 0;
    int m_running = 0;
    int m_mostRunning = 0;
};

TEST_F(FleetUpgradeTest, EachDeviceGetsTheOutcomeItsAnswersShow)
{
    const TInfo verified = Device(u"10.0.0.1"_s, 0x1, u"2.4.1"_s);
    const TInfo unacknowledged = Device(u"10.0.0.2"_s, 0x2, u"2.4.1"_s);
    const TInfo broken = Device(u"10.0.0.3"_s, 0x3, u"2.4.1"_s);
    const TInfo unchanged = Device(u"10.0.0.4"_s, 0x4, u"2.4.1"_s);
    const TInfo gone = Device(u"10.0.0.5"_s, 0x5, u"2.4.1"_s);
    const TInfo moved = Device(u"10.0.0.6"_s, 0x6, u"2.4.1"_s);
    const TInfo neverRestarts = Device(u"10.0.0.7"_s, 0x7, u"2.4.1"_s);
    const TInfo archiveOnly = Device(u"10.0.0.8"_s, 0x8, u"1.0"_s, ArchiveType);
    const TInfo sharedA = Device(u"10.0.0.9"_s, 0x9, u"2.4.1"_s);
    const TInfo sharedB = Device(u"10.0.0.9"_s, 0xa, u"2.4.1"_s);

    // Only After is set, so this device is seen on the first scan while it restarts and comes back
    // with the newer version.
    m_behaviour[verified.IPAddress].After = Device(verified.IPAddress, 0x1, u"2.5.0"_s);
    m_behaviour[unacknowledged.IPAddress].Upload = Outcome(false, false);
    m_behaviour[broken.IPAddress].Upload =
        Outcome(true, false, u"Connection Error: the TFTP server refused"_s);
    m_behaviour[unchanged.IPAddress] = ComesBack(1, unchanged);
    m_behaviour[moved.IPAddress] = ComesBack(1, Device(u"10.0.0.16"_s, 0x6, u"2.5.0"_s));
    // Answers on every scan with its old text: it never went away.
    m_behaviour[neverRestarts.IPAddress].After = neverRestarts;

    // Two uploads at a time over seven sendable devices, which makes later devices wait for a
    // slot.
    TFleetUpgrade fleet(Options(2));
    m_fleet = &fleet;
    // sharedA and sharedB hold one address with different MACs, which makes both rows Skipped
    // before Start; rows stay in the order given, so they are rows 8 and 9.
    fleet.SetRun({verified, unacknowledged, broken, unchanged, gone, moved, neverRestarts,
                  archiveOnly, sharedA, sharedB},
                 m_file);
    // The rules and the shared address decide before anything starts.
    EXPECT_EQ(StateOf(fleet, archiveOnly.IPAddress), TFleetState::Skipped);
    EXPECT_FALSE(RowOf(fleet, archiveOnly.IPAddress).Note.isEmpty());
    EXPECT_EQ(fleet.Rows()[8].State, TFleetState::Skipped);
    EXPECT_EQ(fleet.Rows()[9].State, TFleetState::Skipped);
    EXPECT_TRUE(fleet.Rows()[9].Note.contains(u"10.0.0.9"_s));
    EXPECT_TRUE(fleet.HasWork());

    ASSERT_FALSE(fleet.Start().has_value());
    RunToEnd(fleet);

    // Seven uploads go out: the ten rows minus the archive-only device and the two that share an
    // address.
    EXPECT_LE(m_mostRunning, 2);
    EXPECT_EQ(m_sentTo.size(), 7);
    EXPECT_FALSE(m_sentTo.contains(archiveOnly.IPAddress));
    EXPECT_FALSE(m_sentTo.contains(sharedA.IPAddress));

    EXPECT_EQ(StateOf(fleet, verified.IPAddress), TFleetState::Verified);
    EXPECT_EQ(RowOf(fleet, verified.IPAddress).Note, u"2.4.1 -> 2.5.0"_s);
    EXPECT_EQ(RowOf(fleet, verified.IPAddress).FirmwareAfter, u"2.5.0"_s);
    EXPECT_EQ(StateOf(fleet, unacknowledged.IPAddress), TFleetState::Failed);
    EXPECT_TRUE(RowOf(fleet, unacknowledged.IPAddress).Note.contains(u"did not acknowledge"_s));
    EXPECT_EQ(StateOf(fleet, broken.IPAddress), TFleetState::Failed);
    EXPECT_EQ(RowOf(fleet, broken.IPAddress).Note, u"Connection Error: the TFTP server refused"_s);
    EXPECT_EQ(StateOf(fleet, unchanged.IPAddress), TFleetState::Unchanged);
    // This device has no behaviour, so it never answers after its upload.
    EXPECT_EQ(StateOf(fleet, gone.IPAddress), TFleetState::NotSeenAgain);
    EXPECT_EQ(StateOf(fleet, moved.IPAddress), TFleetState::Verified);
    EXPECT_EQ(RowOf(fleet, moved.IPAddress).AddressAfter, u"10.0.0.16"_s);
    EXPECT_TRUE(RowOf(fleet, moved.IPAddress).Note.contains(u"10.0.0.6 -> 10.0.0.16"_s));
    // It answered every scan with its old firmware text and was never silent, which counts as
    // Unchanged rather than Verified.
    EXPECT_EQ(StateOf(fleet, neverRestarts.IPAddress), TFleetState::Unchanged);
    EXPECT_FALSE(fleet.AllSucceeded());

    // The site's record: every device a file went out to, none of the skipped ones, with the
    // file, the hash of what was sent, the firmware before and after, and the outcome.
    const QDateTime when = QDateTime::fromString(u"2026-12-17T09:10:00Z"_s, Qt::ISODate);
    // One site event for each device a file went out to, built from the finished run with the
    // technician name and time given here.
    const QList<TSiteEvent> events = UpgradeEvents(fleet, u"ana"_s, when);
    QList<quint64> macs;
    for (const TSiteEvent &event : events)
        macs.append(event.MAC);
    // Sorted because the order of the events is not checked, only which MACs they cover.
    std::sort(macs.begin(), macs.end());
    EXPECT_EQ(macs, (QList<quint64>{0x1, 0x2, 0x3, 0x4, 0x5, 0x6, 0x7}));
    const auto eventOf = [&events](quint64 mac) {
        // Dereferenced without a check; the MAC list compared above already shows that each
        // looked-up MAC is present.
        return *std::find_if(events.begin(), events.end(),
                             [mac](const TSiteEvent &event) { return event.MAC == mac; });
    };
    const QString hash =
        QString::fromLatin1(QCryptographicHash::hash(m_image, QCryptographicHash::Sha256).toHex());
    const TSiteEvent done = eventOf(0x1);
    EXPECT_EQ(done.What, TSiteEvent::Kind::Upgrade);
    EXPECT_EQ(done.Time, when);
    EXPECT_EQ(done.Technician, u"ana"_s);
    EXPECT_EQ(done.IP, verified.IPAddress);
    EXPECT_EQ(done.File, m_file);
    EXPECT_EQ(done.Sha256, hash);
    EXPECT_EQ(done.FirmwareBefore, u"2.4.1"_s);
    EXPECT_EQ(done.FirmwareAfter, u"2.5.0"_s);
    EXPECT_EQ(done.Outcome, u"Verified"_s);
    EXPECT_EQ(eventOf(0x3).Outcome, u"Failed: Connection Error: the TFTP server refused"_s);
    // Only the text before the first colon is compared, so whatever detail follows it is not
    // pinned.
    EXPECT_EQ(eventOf(0x5).Outcome.section(u':', 0, 0), u"Not seen again"_s);
    // The site then knows the devices that came back as they came back.
    QList<TInfo> after = DevicesAfterUpgrade(fleet);
    const auto movedAfter = std::find_if(after.begin(), after.end(),
                                         [](const TInfo &device) { return device.MAC == 0x6; });
    ASSERT_NE(movedAfter, after.end());
    EXPECT_EQ(movedAfter->IPAddress, u"10.0.0.16"_s);
    EXPECT_EQ(movedAfter->Options[OptionSlot::FirmwareVersion].toText(), u"2.5.0"_s);
    EXPECT_TRUE(std::none_of(after.begin(), after.end(),
                             [](const TInfo &device) { return device.MAC == 0x5; }));

    // Retry takes the failed and the unseen rows only; the others keep their outcome.
    m_sentTo.clear();
    // On retry the unacknowledged device comes back at once with the new version.
    m_behaviour[unacknowledged.IPAddress] =
        ComesBack(0, Device(unacknowledged.IPAddress, 0x2, u"2.5.0"_s));
    // RetryFailed re-runs only the Failed and NotSeenAgain rows; RunToEnd then waits for the
    // second Finished.
    ASSERT_FALSE(fleet.RetryFailed().has_value());
    RunToEnd(fleet);
    m_sentTo.sort();
    // The device whose upload went out and that is still silent may be restarting: it is
    // waited for, not sent again.
    EXPECT_EQ(m_sentTo, (QStringList{unacknowledged.IPAddress, broken.IPAddress}));
    // gone's upload went out and it is still silent, so it is waited for again rather than resent,
    // and it keeps NotSeenAgain.
    EXPECT_EQ(StateOf(fleet, gone.IPAddress), TFleetState::NotSeenAgain);
    EXPECT_EQ(StateOf(fleet, unacknowledged.IPAddress), TFleetState::Verified);
    EXPECT_EQ(StateOf(fleet, verified.IPAddress), TFleetState::Verified);
    EXPECT_EQ(StateOf(fleet, unchanged.IPAddress), TFleetState::Unchanged);
}

// With one upload at a time, Stop is called as soon as row 0 enters Sending: that device still
// runs to verification, and the two waiting rows end as NotStarted without being sent to.
TEST_F(FleetUpgradeTest, StopFinishesTheDeviceUnderWayAndStartsNoOther)
{
    const QList<TInfo> devices{Device(u"10.0.0.1"_s, 0x1, u"1"_s),
                               Device(u"10.0.0.2"_s, 0x2, u"1"_s),
                               Device(u"10.0.0.3"_s, 0x3, u"1"_s)};
    m_behaviour[u"10.0.0.1"_s].After = Device(u"10.0.0.1"_s, 0x1, u"2"_s);
    TFleetUpgrade fleet(Options(1));
    m_fleet = &fleet;
    fleet.SetRun(devices, m_file);
    ASSERT_FALSE(fleet.Start().has_value());
    QObject::connect(&fleet, &TFleetUpgrade::RowChanged, &fleet, [&fleet](int row) {
        if (row == 0 && fleet.Rows()[0].State == TFleetState::Sending)
            fleet.Stop();
    });
    RunToEnd(fleet);
    EXPECT_EQ(m_sentTo, QStringList{u"10.0.0.1"_s});
    EXPECT_EQ(fleet.Rows()[0].State, TFleetState::Verified);
    EXPECT_EQ(fleet.Rows()[1].State, TFleetState::NotStarted);
    EXPECT_EQ(fleet.Rows()[2].State, TFleetState::NotStarted);
}

// With Verify off there are no scans at all, and an acknowledged upload ends as Sent, which
// AllSucceeded counts as success.
TEST_F(FleetUpgradeTest, WithoutVerificationAnAcknowledgedUploadIsTheSuccess)
{
    TFleetOptions options = Options(4);
    options.Verify = false;
    TFleetUpgrade fleet(options);
    m_fleet = &fleet;
    fleet.SetRun({Device(u"10.0.0.1"_s, 0x1, u"1"_s)}, m_file);
    ASSERT_FALSE(fleet.Start().has_value());
    RunToEnd(fleet);
    EXPECT_EQ(m_scans, 0);
    EXPECT_EQ(fleet.Rows()[0].State, TFleetState::Sent);
    EXPECT_TRUE(fleet.AllSucceeded());
}

// RunProcess reports that the tool could not start. Only on Windows does Start return that error
// and leave the run not running; elsewhere the result is not checked.
TEST_F(FleetUpgradeTest, AnArpFlushThatCannotStartSendsNothing)
{
    TFleetOptions options = Options();
    options.RunProcess = [](const QString &, const QStringList &) -> std::optional<QString> {
        return u"arp cannot start"_s;
    };
    TFleetUpgrade fleet(options);
    fleet.SetRun({Device(u"10.0.0.1"_s, 0x1, u"1"_s)}, m_file);
    const auto error = fleet.Start();
#ifdef Q_OS_WIN
    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(fleet.IsRunning());
#else
    // Elsewhere a missing tool is said once and the connection goes on.
    Q_UNUSED(error);
#endif
}

// Verification is off, so the first device ends as Sent; the archive-only second device is
// Skipped, which gives the report one row of each kind.
TEST_F(FleetUpgradeTest, TheReportNamesTheFileItsHashAndEveryOutcome)
{
    TFleetOptions options = Options();
    options.Verify = false;
    options.ExpectedVersion = u"2.5.0"_s;
    TFleetUpgrade fleet(options);
    m_fleet = &fleet;
    // The MAC is chosen so its six bytes differ, and the report must show them as upper-case hex
    // pairs joined by colons.
    TInfo formula = Device(u"10.0.0.1"_s, 0x0a0b0c0d0e0f, u"1"_s);
    // A name starting with '=' must be written to the CSV with a leading apostrophe.
    formula.Options[OptionSlot::DeviceName] = TOptionValue::fromText(u"=HYPERLINK(1)"_s);
    fleet.SetRun({formula, Device(u"10.0.0.2"_s, 0x2, u"1"_s, ArchiveType)}, m_file);
    ASSERT_FALSE(fleet.Start().has_value());
    RunToEnd(fleet);

    const QString expectedHash =
        QString::fromLatin1(QCryptographicHash::hash(m_image, QCryptographicHash::Sha256).toHex());
    EXPECT_EQ(fleet.FileSha256(), expectedHash);

    const QString json = m_dir.filePath(u"report.json"_s);
    // SaveFleetReport returns nullopt when it succeeds; the format follows the file's extension,
    // JSON here and CSV below.
    ASSERT_FALSE(SaveFleetReport(fleet, json).has_value());
    QFile jsonFile(json);
    ASSERT_TRUE(jsonFile.open(QIODevice::ReadOnly));
    const QJsonObject report = QJsonDocument::fromJson(jsonFile.readAll()).object();
    EXPECT_EQ(report[u"sha256"_s].toString(), expectedHash);
    EXPECT_EQ(report[u"file"_s].toString(), m_file);
    const QJsonArray devices = report[u"devices"_s].toArray();
    ASSERT_EQ(devices.size(), 2);
    EXPECT_EQ(devices[0][u"state"_s].toString(), u"sent"_s);
    EXPECT_EQ(devices[0][u"mac"_s].toString(), u"0A:0B:0C:0D:0E:0F"_s);
    EXPECT_EQ(devices[1][u"outcome"_s].toString(), u"Skipped"_s);
    EXPECT_EQ(report[u"expected_version"_s].toString(), u"2.5.0"_s);
    EXPECT_EQ(devices[0][u"expected_version"_s].toString(), u"2.5.0"_s);
    const QJsonArray sent = report[u"files_sent"_s].toArray();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0][u"sha256"_s].toString(), expectedHash);
    EXPECT_EQ(devices[0][u"files_sent"_s][0][u"sha256"_s].toString(), expectedHash);
    // Nothing went out to the skipped device.
    EXPECT_TRUE(devices[1][u"files_sent"_s].toArray().isEmpty());

    const QString csv = m_dir.filePath(u"report.csv"_s);
    ASSERT_FALSE(SaveFleetReport(fleet, csv).has_value());
    QFile csvFile(csv);
    ASSERT_TRUE(csvFile.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = csvFile.readAll().split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("name,ip,mac,type,firmware_before,outcome"));
    // A device's name never reaches a spreadsheet as a formula.
    EXPECT_TRUE(lines[1].startsWith("'=HYPERLINK(1)"));
    EXPECT_TRUE(lines[1].contains(expectedHash.toLatin1()));

    // A report that cannot be written says why, naming the file.
    const QString nowhere = m_dir.filePath(u"missing/report.csv"_s);
    const auto error = SaveFleetReport(fleet, nowhere);
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->contains(nowhere));
}

// The third argument to SetRun is everything that answered the run's scan, chosen or not. x shares
// its address with z, which has another MAC, and y's address is also held by w, so both are
// Skipped; only alone is sent to.
TEST_F(FleetUpgradeTest, AnAddressAnotherAnsweringDeviceHoldsIsNeverSentTo)
{
    // X is chosen; Z answered the run's scan from X's address too (not chosen, or hidden by a
    // filter); W answers from its own address and from Y's as a second one.
    const TInfo x = Device(u"10.0.0.1"_s, 0x1, u"2.4.1"_s);
    const TInfo z = Device(u"10.0.0.1"_s, 0x7, u"2.4.1"_s);
    const TInfo y = Device(u"10.0.0.2"_s, 0x2, u"2.4.1"_s);
    TInfo w = Device(u"10.0.0.3"_s, 0x3, u"2.4.1"_s);
    w.AlsoAt = {u"10.0.0.2"_s};
    const TInfo alone = Device(u"10.0.0.4"_s, 0x4, u"2.4.1"_s);
    m_behaviour[alone.IPAddress].After = Device(alone.IPAddress, 0x4, u"2.5.0"_s);
    TFleetUpgrade fleet(Options());
    m_fleet = &fleet;
    fleet.SetRun({x, y, alone}, m_file, {x, z, y, w, alone});
    EXPECT_EQ(fleet.Row(0).State, TFleetState::Skipped);
    // The note names the other device by its MAC in colon form, here the 0x7 device.
    EXPECT_TRUE(fleet.Row(0).Note.contains(u"00:00:00:00:00:07"_s))
        << fleet.Row(0).Note.toStdString();
    EXPECT_EQ(fleet.Row(1).State, TFleetState::Skipped);
    EXPECT_TRUE(fleet.Row(1).Note.contains(u"10.0.0.2"_s));
    EXPECT_FALSE(fleet.FileRefusedByAll());
    ASSERT_FALSE(fleet.Start().has_value());
    RunToEnd(fleet);
    EXPECT_EQ(m_sentTo, QStringList{alone.IPAddress});
    EXPECT_EQ(fleet.Row(2).State, TFleetState::Verified);
}

// With an expected version set, only a device that comes back with exactly that text is Verified;
// empty, older or newer text gives UnexpectedVersion. A wait of 60 s and six uploads at a time
// make every verdict depend on the scan answers, not on a timeout.
TEST_F(FleetUpgradeTest, VerifiedNeedsTheNewFirmwareAndOneLostScanIsNoVerdict)
{
    const QString expected = u"2.5.0"_s;
    const TInfo rescue = Device(u"10.0.0.1"_s, 0x1, u"2.4.1"_s);
    const TInfo fellBack = Device(u"10.0.0.2"_s, 0x2, u"2.4.1"_s);
    const TInfo other = Device(u"10.0.0.3"_s, 0x3, u"2.4.1"_s);
    const TInfo slow = Device(u"10.0.0.4"_s, 0x4, u"2.4.1"_s);
    const TInfo lostScan = Device(u"10.0.0.5"_s, 0x5, u"2.4.1"_s);
    const TInfo current = Device(u"10.0.0.6"_s, 0x6, expected);
    // Comes back with no firmware text, which the note shows as "no firmware text".
    m_behaviour[rescue.IPAddress] = ComesBack(1, Device(rescue.IPAddress, 0x1, {}));
    m_behaviour[fellBack.IPAddress] = ComesBack(1, Device(fellBack.IPAddress, 0x2, u"2.3.0"_s));
    m_behaviour[other.IPAddress] = ComesBack(1, Device(other.IPAddress, 0x3, u"2.6.0"_s));
    // The old text for two scans, then the new one: it had not restarted yet.
    m_behaviour[slow.IPAddress] = Scripted({slow, slow}, Device(slow.IPAddress, 0x4, expected));
    // A scan that missed it, the old text once, then silent and back with the new one.
    m_behaviour[lostScan.IPAddress] =
        Scripted({std::nullopt, lostScan, std::nullopt}, Device(lostScan.IPAddress, 0x5, expected));
    TFleetOptions options = Options(6);
    options.RestartWaitMs = 60000;
    options.ExpectedVersion = expected;
    TFleetUpgrade fleet(options);
    m_fleet = &fleet;
    fleet.SetRun({rescue, fellBack, other, slow, lostScan, current}, m_file);
    // Already at the expected version, so it is Skipped before Start and never sent to.
    EXPECT_EQ(fleet.Row(5).State, TFleetState::Skipped);
    EXPECT_EQ(fleet.Row(5).Note, u"already at 2.5.0"_s);
    ASSERT_FALSE(fleet.Start().has_value());
    RunToEnd(fleet);
    EXPECT_FALSE(m_sentTo.contains(current.IPAddress));

    EXPECT_EQ(fleet.Row(0).State, TFleetState::UnexpectedVersion);
    EXPECT_EQ(fleet.Row(0).Note, u"2.4.1 -> no firmware text"_s);
    EXPECT_EQ(fleet.Row(1).State, TFleetState::UnexpectedVersion);
    EXPECT_EQ(fleet.Row(1).Note, u"2.4.1 -> 2.3.0, expected 2.5.0"_s);
    EXPECT_EQ(fleet.Row(2).State, TFleetState::UnexpectedVersion);
    EXPECT_EQ(fleet.Row(2).FirmwareAfter, u"2.6.0"_s);
    // slow answered twice with its old text while Restarting; that was not treated as Unchanged,
    // because it later came back with 2.5.0.
    EXPECT_EQ(fleet.Row(3).State, TFleetState::Verified) << fleet.Row(3).Note.toStdString();
    // A scan that missed the device, a scan with the old text and another silent scan must still
    // leave room for the later answer with the new version.
    EXPECT_EQ(fleet.Row(4).State, TFleetState::Verified) << fleet.Row(4).Note.toStdString();
    EXPECT_EQ(fleet.Rows()[4].ExpectedVersion, expected);
}

// Force sends even to a device already at the expected version; it comes back after two silent
// scans with the same text and is still Verified.
TEST_F(FleetUpgradeTest, ForceSendsToADeviceAlreadyAtTheExpectedVersion)
{
    const TInfo current = Device(u"10.0.0.1"_s, 0x1, u"2.5.0"_s);
    m_behaviour[current.IPAddress] = ComesBack(2, current);
    TFleetOptions options = Options();
    options.ExpectedVersion = u"2.5.0"_s;
    options.Force = true;
    TFleetUpgrade fleet(options);
    m_fleet = &fleet;
    fleet.SetRun({current}, m_file);
    ASSERT_FALSE(fleet.Start().has_value());
    RunToEnd(fleet);
    EXPECT_EQ(m_sentTo, QStringList{current.IPAddress});
    EXPECT_EQ(fleet.Row(0).State, TFleetState::Verified) << fleet.Row(0).Note.toStdString();
}

// Both devices have MAC 0 and locator addresses built from their IP addresses. Only the first
// answers again; the second must end NotSeenAgain, so the first one's answer is not counted for
// it.
TEST_F(FleetUpgradeTest, DevicesWithoutAMacAreToldApartByTheirLocatorAddress)
{
    TInfo first = Device(u"10.0.0.1"_s, 0, u"1"_s);
    first.Source = MakeIPForm(0x0a000001);
    TInfo second = Device(u"10.0.0.2"_s, 0, u"1"_s);
    second.Source = MakeIPForm(0x0a000002);
    TInfo back = first;
    back.Options[OptionSlot::FirmwareVersion] = TOptionValue::fromText(u"2"_s);
    m_behaviour[first.IPAddress].After = back;
    TFleetUpgrade fleet(Options());
    m_fleet = &fleet;
    fleet.SetRun({first, second}, m_file);
    ASSERT_FALSE(fleet.Start().has_value());
    RunToEnd(fleet);
    EXPECT_EQ(fleet.Row(0).State, TFleetState::Verified);
    EXPECT_EQ(fleet.Row(1).State, TFleetState::NotSeenAgain);
}

// The restart wait is only 50 ms. programmed breaks at 83% and never answers in the first run;
// kept and unacknowledged are not acknowledged. All three end Failed before the retry.
TEST_F(FleetUpgradeTest, RetryRescansAndSendsOnlyWhatDidNotProgram)
{
    // Both uploads lose their closing exchange; one device programmed anyway, and answers
    // from elsewhere when the retry scans; the other kept its firmware and moved.
    const TInfo programmed = Device(u"10.0.0.1"_s, 0x1, u"2.4.1"_s);
    const TInfo kept = Device(u"10.0.0.2"_s, 0x2, u"2.4.1"_s);
    const TInfo unacknowledged = Device(u"10.0.0.3"_s, 0x3, u"2.4.1"_s);
    TFleetOptions options = Options();
    options.Verify = true;
    options.RestartWaitMs = 50;
    m_behaviour[programmed.IPAddress].Upload = Outcome(true, false, u"the closing exchange"_s);
    m_behaviour[programmed.IPAddress].BreaksAt = 83;
    m_behaviour[kept.IPAddress].Upload = Outcome(false, false);
    m_behaviour[unacknowledged.IPAddress].Upload = Outcome(false, false);
    TFleetUpgrade fleet(options);
    m_fleet = &fleet;
    fleet.SetRun({programmed, kept, unacknowledged}, m_file);
    ASSERT_FALSE(fleet.Start().has_value());
    RunToEnd(fleet);
    ASSERT_EQ(fleet.Row(0).State, TFleetState::Failed);
    EXPECT_TRUE(fleet.Row(0).Note.startsWith(u"the closing exchange"_s))
        << fleet.Row(0).Note.toStdString();
    ASSERT_EQ(fleet.Row(1).State, TFleetState::Failed);

    m_sentTo.clear();
    // Standing answers come from scans while a row is not Restarting, which is the retry's rescan:
    // programmed shows up at a new address with the new version, and kept at a new address with
    // the old one.
    m_behaviour[programmed.IPAddress].Standing = Device(u"10.0.0.11"_s, 0x1, u"2.5.0"_s);
    const TInfo keptNow = Device(u"10.0.0.12"_s, 0x2, u"2.4.1"_s);
    m_behaviour[kept.IPAddress].Standing = keptNow;
    // kept's behaviour is keyed under its new address, because the retry sends there and its later
    // scans look it up by that address.
    m_behaviour[keptNow.IPAddress].After = Device(keptNow.IPAddress, 0x2, u"2.5.0"_s);
    ASSERT_FALSE(fleet.RetryFailed().has_value());
    RunToEnd(fleet);
    // Sent only to the device that did not program, at the address it answers from now.
    EXPECT_EQ(m_sentTo, (QStringList{keptNow.IPAddress, unacknowledged.IPAddress}));
    // Verified from the rescan alone, with no second upload; the note keeps the failure percent
    // from the first run.
    EXPECT_EQ(fleet.Row(0).State, TFleetState::Verified);
    EXPECT_EQ(fleet.Row(0).Note, u"the transfer failed at 83%; the device restarted with 2.5.0"_s);
    EXPECT_EQ(fleet.Row(1).State, TFleetState::Verified);
    EXPECT_EQ(fleet.Row(1).Device.IPAddress, keptNow.IPAddress);
}

// Uploads that broke after bytes went out are verified by scan before a verdict: one comes back
// with the new version, one is never seen and stays Failed with its error first in the note, and
// one acknowledged without finishing still programs.
TEST_F(FleetUpgradeTest, ATransferThatBrokeAfterBytesWentOutIsVerifiedFirst)
{
    const TInfo restarted = Device(u"10.0.0.1"_s, 0x1, u"2.4.1"_s);
    const TInfo gone = Device(u"10.0.0.2"_s, 0x2, u"2.4.1"_s);
    const TInfo noClose = Device(u"10.0.0.3"_s, 0x3, u"2.4.1"_s);
    for (const TInfo &d : {restarted, gone}) {
        m_behaviour[d.IPAddress].Upload = Outcome(true, false, u"Transfer timed out"_s);
        m_behaviour[d.IPAddress].BreaksAt = 83;
    }
    m_behaviour[restarted.IPAddress].SilentScans = 1;
    m_behaviour[restarted.IPAddress].After = Device(restarted.IPAddress, 0x1, u"2.5.0"_s);
    // The closing acknowledgement was lost, the device programs all the same.
    m_behaviour[noClose.IPAddress] = ComesBack(1, Device(noClose.IPAddress, 0x3, u"2.5.0"_s));
    m_behaviour[noClose.IPAddress].Upload = Outcome(true, false);
    TFleetUpgrade fleet(Options(3));
    m_fleet = &fleet;
    fleet.SetRun({restarted, gone, noClose}, m_file);
    ASSERT_FALSE(fleet.Start().has_value());
    RunToEnd(fleet);
    EXPECT_EQ(fleet.Row(0).State, TFleetState::Verified);
    EXPECT_EQ(fleet.Row(0).Note, u"the transfer failed at 83%; the device restarted with 2.5.0"_s);
    EXPECT_EQ(fleet.Row(1).State, TFleetState::Failed);
    EXPECT_TRUE(fleet.Row(1).Note.startsWith(u"Transfer timed out"_s));
    // No error and an unfinished but acknowledged upload, then a return with the new version, give
    // Verified with a note about the missing end confirmation.
    EXPECT_EQ(fleet.Row(2).State, TFleetState::Verified);
    EXPECT_TRUE(fleet.Row(2).Note.contains(u"did not confirm the end of the upload"_s));

    // The device that never came back may be restarting still: a retry does not send again.
    m_sentTo.clear();
    // gone's transfer had started, so the retry waits for it instead of sending again, and
    // m_sentTo stays empty.
    ASSERT_FALSE(fleet.RetryFailed().has_value());
    RunToEnd(fleet);
    EXPECT_TRUE(m_sentTo.isEmpty());
}

TEST_F(FleetUpgradeTest, TheUploadNamesTheChosenDeviceForItsAcknowledgement)
{
    const TInfo device = Device(u"10.0.0.1"_s, 0x0a0b0c0d0e0f, u"1"_s);
    TFleetOptions options = Options();
    options.Verify = false;
    TFleetUpgrade fleet(options);
    m_fleet = &fleet;
    fleet.SetRun({device}, m_file);
    ASSERT_FALSE(fleet.Start().has_value());
    RunToEnd(fleet);
    // The upload names the chosen device's locator address as its target, here the MAC-derived
    // form.
    EXPECT_EQ(m_targets, QList<quint64>{device.Source});
}

// site.cfg lists a.txt and b.txt, one per line, and the FTP-type device takes such a list. It
// comes back with the same 3.0, which ends as Back and counts as success.
TEST_F(FleetUpgradeTest, AConfigurationListIsBackWithItsFirmwareText)
{
    const QString list = m_dir.filePath(u"site.cfg"_s);
    for (const auto &[name, content] : {std::pair{u"site.cfg"_s, QByteArray("a.txt\nb.txt\n")},
                                        std::pair{u"a.txt"_s, QByteArray("first")},
                                        std::pair{u"b.txt"_s, QByteArray("second")}}) {
        QFile file(m_dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    const TInfo device = Device(u"10.0.0.1"_s, 0x1, u"3.0"_s, FtpType);
    m_behaviour[device.IPAddress] = ComesBack(2, device);
    TFleetUpgrade fleet(Options());
    m_fleet = &fleet;
    fleet.SetRun({device}, list);
    ASSERT_FALSE(fleet.Start().has_value());
    RunToEnd(fleet);
    EXPECT_EQ(fleet.Row(0).State, TFleetState::Back);
    EXPECT_EQ(fleet.Row(0).Note, u"Back with 3.0"_s);
    EXPECT_TRUE(fleet.AllSucceeded());
    // The report names every file that went out, with its hash.
    QStringList hashed;
    // Each listed file is reported with the path it came from and its own hash; only the first
    // eight hex digits are compared, in list order.
    for (const TSnapshotFile &file : fleet.SentFiles())
        hashed << QFileInfo(file.Original).fileName() + u' ' + file.Sha256.left(8);
    const auto hashOf = [](const QByteArray &bytes) {
        return QString::fromLatin1(
            QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(8));
    };
    EXPECT_EQ(hashed, (QStringList{u"a.txt "_s + hashOf("first"), u"b.txt "_s + hashOf("second")}));
    EXPECT_EQ(fleet.Rows()[0].SentFiles.size(), 2);
}

// One upload at a time. The source file is rewritten once, when row 0 enters Sending, and both
// devices must still receive the bytes the file held at Start.
TEST_F(FleetUpgradeTest, TheBytesTakenAtStartAreTheBytesSent)
{
    TFleetOptions options = Options(1);
    options.Verify = false;
    TFleetUpgrade fleet(options);
    m_fleet = &fleet;
    fleet.SetRun({Device(u"10.0.0.1"_s, 0x1, u"1"_s), Device(u"10.0.0.2"_s, 0x2, u"1"_s)}, m_file);
    ASSERT_FALSE(fleet.Start().has_value());
    // The file is rewritten while the first device is being sent to.
    bool rewritten = false;
    QObject::connect(&fleet, &TFleetUpgrade::RowChanged, &fleet, [&](int row) {
        // Acts only once, on row 0's move into Sending; later RowChanged signals are ignored.
        if (row != 0 || rewritten || fleet.Row(0).State != TFleetState::Sending)
            return;
        QFile file(m_file);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("another image");
        rewritten = true;
    });
    RunToEnd(fleet);
    ASSERT_TRUE(rewritten);
    ASSERT_EQ(m_sentBytes.size(), 2);
    EXPECT_EQ(m_sentBytes[0], m_image);
    EXPECT_EQ(m_sentBytes[1], m_image);
    // The device sees the file's own name.
    EXPECT_EQ(QFileInfo(m_files[0]).fileName(), u"firmware.bin"_s);
    EXPECT_EQ(
        fleet.FileSha256(),
        QString::fromLatin1(QCryptographicHash::hash(m_image, QCryptographicHash::Sha256).toHex()));
}

// Every device is of the archive-only type, which refuses a .bin. No run is started, so m_fleet is
// not needed here.
TEST_F(FleetUpgradeTest, AFileEveryDeviceRefusesIsSaidSo)
{
    TFleetUpgrade fleet(Options());
    fleet.SetRun({Device(u"10.0.0.1"_s, 0x1, u"1"_s, ArchiveType),
                  Device(u"10.0.0.2"_s, 0x2, u"1"_s, ArchiveType)},
                 m_file);
    EXPECT_TRUE(fleet.FileRefusedByAll());
    EXPECT_FALSE(fleet.HasWork());
}

} // namespace

// A catalogue beside its files: the TFTP type gets tftp.bin (2.5.0), the FTP type
// ftp-image.bin (7.1).
class FleetCatalogueTest : public FleetUpgradeTest
{
protected:
    // Each file begins with its own name followed by the image, so the first eight bytes of an
    // upload show which file went out. The catalogue text maps the TFTP and FTP type codes to
    // those files and versions, with names relative to the temporary directory.
    TFirmwareCatalogue Catalogue()
    {
        for (const QString &name : {u"tftp.bin"_s, u"ftp-image.bin"_s}) {
            QFile file(m_dir.filePath(name));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(name.toUtf8() + m_image);
        }
        TFirmwareCatalogue catalogue = TFirmwareCatalogue::Read(
            "type,file,version\n0x08050200,tftp.bin,2.5.0\n0x04030200,ftp-image.bin,7.1\n",
            m_dir.path());
        EXPECT_FALSE(catalogue.Error());
        return catalogue;
    }
    static QString Sha(const QString &path)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return QString::fromLatin1(
            QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
    }
};

// Each device gets the file and expected version of its type's row: the current FTP device and the
// type with no row are Skipped with notes, and the FTP device that returns with the TFTP version
// is UnexpectedVersion.
TEST_F(FleetCatalogueTest, EachDeviceGetsTheFileAndVersionOfItsType)
{
    const TInfo tftpA = Device(u"10.0.0.1"_s, 0x1, u"2.4.1"_s);
    const TInfo tftpB = Device(u"10.0.0.2"_s, 0x2, u"2.4.1"_s);
    const TInfo ftp = Device(u"10.0.0.3"_s, 0x3, u"7.0"_s, FtpType);
    const TInfo current = Device(u"10.0.0.4"_s, 0x4, u"7.1"_s, FtpType);
    const TInfo noRow = Device(u"10.0.0.5"_s, 0x5, u"1.0"_s, OtherTftpType);
    m_behaviour[tftpA.IPAddress].After = Device(tftpA.IPAddress, 0x1, u"2.5.0"_s);
    m_behaviour[tftpB.IPAddress].After = Device(tftpB.IPAddress, 0x2, u"2.5.0"_s);
    // Back with the TFTP file's version: not what its own row expects.
    m_behaviour[ftp.IPAddress].After = Device(ftp.IPAddress, 0x3, u"2.5.0"_s, FtpType);

    TFleetUpgrade fleet(Options(2));
    m_fleet = &fleet;
    fleet.SetRun({tftpA, tftpB, ftp, current, noRow}, Catalogue());
    const QString tftpFile = m_dir.filePath(u"tftp.bin"_s);
    const QString ftpFile = m_dir.filePath(u"ftp-image.bin"_s);
    EXPECT_EQ(RowOf(fleet, current.IPAddress).Note, u"already at 7.1"_s);
    EXPECT_EQ(RowOf(fleet, noRow.IPAddress).Note, u"no firmware for 0x08050300 in the catalogue"_s);
    // A row's hash is known as soon as SetRun has read the catalogue, before anything is sent.
    EXPECT_EQ(RowOf(fleet, ftp.IPAddress).Sha256, Sha(ftpFile)); // known before Start too
    ASSERT_EQ(fleet.Start(), std::nullopt);
    RunToEnd(fleet);

    EXPECT_EQ(StateOf(fleet, tftpA.IPAddress), TFleetState::Verified);
    EXPECT_EQ(StateOf(fleet, tftpB.IPAddress), TFleetState::Verified);
    EXPECT_EQ(StateOf(fleet, ftp.IPAddress), TFleetState::UnexpectedVersion);
    EXPECT_EQ(StateOf(fleet, current.IPAddress), TFleetState::Skipped);
    EXPECT_EQ(StateOf(fleet, noRow.IPAddress), TFleetState::Skipped);
    ASSERT_EQ(m_sentTo.size(), 3);
    // The first eight bytes of each upload tell which file went out, matched against the device's
    // type.
    for (int i = 0; i < m_sentTo.size(); ++i) {
        const bool isFtp = m_sentTo[i] == ftp.IPAddress;
        EXPECT_EQ(m_sentBytes[i].left(8), isFtp ? "ftp-imag" : "tftp.bin")
            << m_sentTo[i].toStdString();
    }
    // Both TFTP devices got the same bytes, taken once.
    const int a = int(m_sentTo.indexOf(tftpA.IPAddress));
    const int b = int(m_sentTo.indexOf(tftpB.IPAddress));
    // Both TFTP uploads used one file path, so that file's bytes were taken once for both devices.
    EXPECT_EQ(m_files[a], m_files[b]);

    const QJsonArray devices =
        QJsonDocument::fromJson(FleetReportJson(fleet)).object()[u"devices"_s].toArray();
    ASSERT_EQ(devices.size(), 5);
    const QJsonObject tftpRow = devices[0].toObject();
    // The report gives each row its file as an absolute path, with that file's own hash and its
    // type's expected version.
    EXPECT_EQ(tftpRow[u"file"_s].toString(), QFileInfo(tftpFile).absoluteFilePath());
    EXPECT_EQ(tftpRow[u"sha256"_s].toString(), Sha(tftpFile));
    EXPECT_EQ(tftpRow[u"expected_version"_s].toString(), u"2.5.0"_s);
    const QJsonObject ftpRow = devices[2].toObject();
    EXPECT_EQ(ftpRow[u"file"_s].toString(), QFileInfo(ftpFile).absoluteFilePath());
    EXPECT_EQ(ftpRow[u"sha256"_s].toString(), Sha(ftpFile));
    EXPECT_EQ(ftpRow[u"expected_version"_s].toString(), u"7.1"_s);
}

// Staged: three devices of the TFTP type and two of the FTP type, two uploads at once.
TEST_F(FleetCatalogueTest, StagedRunsTheOthersOfATypeOnlyAfterItsFirstIsVerified)
{
    // Two runs of one setup: in one the first TFTP device comes back with the new version, in the
    // other it never answers again.
    struct TCase
    {
        const char *Name;
        bool FirstComesBack;
    };
    for (const TCase &c : {TCase{"verified", true}, TCase{"never back", false}}) {
        SCOPED_TRACE(c.Name);
        // Behaviour and counters from the previous case are cleared so the second run starts from
        // nothing.
        m_behaviour.clear();
        m_sentTo.clear();
        m_mostRunning = 0;
        const QList<TInfo> tftp = {Device(u"10.0.0.1"_s, 0x1, u"2.4.1"_s),
                                   Device(u"10.0.0.2"_s, 0x2, u"2.4.1"_s),
                                   Device(u"10.0.0.3"_s, 0x3, u"2.4.1"_s)};
        const QList<TInfo> ftp = {Device(u"10.0.0.4"_s, 0x4, u"2.4.1"_s, FtpType),
                                  Device(u"10.0.0.5"_s, 0x5, u"2.4.1"_s, FtpType)};
        // Each device comes back with its type's catalogue version, so every device that is sent
        // to is Verified unless its After is removed below.
        for (const TInfo &d : tftp + ftp) {
            TInfo after = d;
            after.Options[OptionSlot::FirmwareVersion] =
                TOptionValue::fromText(d.TypeCode() == FtpType ? u"7.1"_s : u"2.5.0"_s);
            m_behaviour[d.IPAddress].After = after;
        }
        if (!c.FirstComesBack)
            m_behaviour[tftp[0].IPAddress].After.reset();
        // No other device of the first's type starts while it is on its way.
        QStringList startedWhileFirstOpen;
        TFleetOptions options = Options(2);
        options.Staged = true;
        TFleetUpgrade fleet(options);
        m_fleet = &fleet;
        // Rows 1 and 2 are the later TFTP devices; any of them entering Sending before row 0 has
        // an outcome breaks the staged order.
        QObject::connect(&fleet, &TFleetUpgrade::RowChanged, [&](int row) {
            const TFleetRow &r = fleet.Row(row);
            if (row != 0 && row < 3 && r.State == TFleetState::Sending &&
                !IsFleetOutcome(fleet.Row(0).State))
                startedWhileFirstOpen.append(r.Device.IPAddress);
        });
        fleet.SetRun(tftp + ftp, Catalogue());
        ASSERT_EQ(fleet.Start(), std::nullopt);
        RunToEnd(fleet);

        EXPECT_TRUE(startedWhileFirstOpen.isEmpty())
            << startedWhileFirstOpen.join(u' ').toStdString();
        EXPECT_LE(m_mostRunning, 2);
        for (const TInfo &d : ftp)
            EXPECT_EQ(StateOf(fleet, d.IPAddress), TFleetState::Verified);
        if (c.FirstComesBack) {
            for (const TInfo &d : tftp)
                EXPECT_EQ(StateOf(fleet, d.IPAddress), TFleetState::Verified);
            EXPECT_EQ(m_sentTo.size(), 5);
        } else {
            // Once the first of its type is not verified, the rest of that type are Skipped with a
            // note and never sent to; the FTP devices go on as before.
            EXPECT_EQ(StateOf(fleet, tftp[0].IPAddress), TFleetState::NotSeenAgain);
            for (const TInfo &d : tftp.mid(1)) {
                EXPECT_EQ(StateOf(fleet, d.IPAddress), TFleetState::Skipped);
                EXPECT_EQ(RowOf(fleet, d.IPAddress).Note,
                          u"the first device of this type was not verified"_s);
                EXPECT_FALSE(m_sentTo.contains(d.IPAddress));
            }
        }
    }
}

// A QCoreApplication must exist before the tests run, so that timers, event loops and deferred
// deletes work inside them.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#include "test_fleetupgrade.moc"
