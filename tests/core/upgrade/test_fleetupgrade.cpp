#include "core/locator/locatordatagram.h"
#include "core/upgrade/fleetreport.h"
#include "core/upgrade/fleetupgrade.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace Qt::StringLiterals;

namespace {

constexpr quint32 TftpType = 0x08050200;    // firmware by TFTP, takes .bin
constexpr quint32 ArchiveType = 0x00000101; // archives only: refuses a .bin

TInfo Device(const QString &ip, quint64 mac, const QString &firmware, quint32 type = TftpType)
{
    TInfo device;
    device.IPAddress = ip;
    device.MAC = mac;
    device.Source = MakeMacForm(mac);
    device.LocalIP = u"10.0.0.100"_s;
    device.Options[OptionSlot::DeviceType] = TOptionValue::fromU32(type);
    device.Options[OptionSlot::DeviceName] = TOptionValue::fromText(u"dev-"_s + ip);
    device.Options[OptionSlot::FirmwareVersion] = TOptionValue::fromText(firmware);
    return device;
}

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
    explicit TScriptedCommand(TResponder responder) : m_responder(std::move(responder)) {}

    void Prepare(const TCommandParameters &parameters, TAnswersCallback onAnswers,
                 TProgressCallback onProgress) override
    {
        Scan = parameters.Command == LocatorCommandCode::Scan;
        Host = parameters.Host;
        FileName = parameters.FileName;
        OnAnswers = std::move(onAnswers);
        OnProgress = std::move(onProgress);
    }
    void SetSendAddresses(const QStringList &addresses) override { SendAddresses = addresses; }
    void Start() override
    {
        QTimer::singleShot(1, this, [this] { m_responder(*this); });
    }

    void Finish(const TCommandOutcome &outcome)
    {
        Q_EMIT Terminated(outcome);
        deleteLater();
    }

    bool Scan = false;
    QString Host;
    QString FileName;
    QStringList SendAddresses;
    TProgressCallback OnProgress;
    TAnswersCallback OnAnswers;

private:
    TResponder m_responder;
};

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
    TCommandOutcome Upload = Outcome(true, true);
    // Scans (counted from the first that began while the device was Restarting) in which the
    // device is silent; afterwards it answers as `After`, or never when After is empty.
    int SilentScans = 0;
    std::optional<TInfo> After;
};

class FleetUpgradeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_file = m_dir.filePath(u"firmware.bin"_s);
        QFile file(m_file);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("image bytes");
    }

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

    void Respond(TScriptedCommand &command)
    {
        if (command.Scan) {
            ++m_scans;
            TAnswerList answers;
            for (const TFleetRow &row : m_fleet->Rows()) {
                TBehaviour &b = m_behaviour[row.Device.IPAddress];
                if (row.State != TFleetState::Restarting)
                    continue;
                if (b.SilentScans > 0) {
                    --b.SilentScans;
                    continue;
                }
                if (b.After)
                    answers.push_back(Answer(*b.After));
            }
            command.OnAnswers(answers);
            command.Finish(Outcome(false, false));
            return;
        }
        ++m_running;
        m_mostRunning = std::max(m_mostRunning, m_running);
        m_sentTo.append(command.Host);
        command.OnProgress(u"firmware.bin"_s, 50, false);
        command.OnProgress(u"firmware.bin"_s, 100, true);
        QTimer::singleShot(5, &command, [this, &command] {
            --m_running;
            command.Finish(m_behaviour[command.Host].Upload);
        });
    }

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

    TFleetState StateOf(const TFleetUpgrade &fleet, const QString &ip) const
    {
        for (const TFleetRow &row : fleet.Rows()) {
            if (row.Device.IPAddress == ip)
                return row.State;
        }
        return TFleetState::Waiting;
    }
    const TFleetRow &RowOf(const TFleetUpgrade &fleet, const QString &ip) const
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
    std::map<QString, TBehaviour> m_behaviour;
    TFleetUpgrade *m_fleet = nullptr; // the run under test, set by each test
    QStringList m_sentTo;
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

    m_behaviour[verified.IPAddress].After = Device(verified.IPAddress, 0x1, u"2.5.0"_s);
    m_behaviour[unacknowledged.IPAddress].Upload = Outcome(false, false);
    m_behaviour[broken.IPAddress].Upload =
        Outcome(true, false, u"Connection Error: the TFTP server refused"_s);
    m_behaviour[unchanged.IPAddress] = {Outcome(true, true), 1, unchanged};
    m_behaviour[moved.IPAddress] = {Outcome(true, true), 1,
                                    Device(u"10.0.0.16"_s, 0x6, u"2.5.0"_s)};
    // Answers on every scan with its old text: it never went away.
    m_behaviour[neverRestarts.IPAddress].After = neverRestarts;

    TFleetUpgrade fleet(Options(2));
    m_fleet = &fleet;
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
    EXPECT_EQ(StateOf(fleet, gone.IPAddress), TFleetState::NotSeenAgain);
    EXPECT_EQ(StateOf(fleet, moved.IPAddress), TFleetState::Verified);
    EXPECT_EQ(RowOf(fleet, moved.IPAddress).AddressAfter, u"10.0.0.16"_s);
    EXPECT_TRUE(RowOf(fleet, moved.IPAddress).Note.contains(u"10.0.0.6 -> 10.0.0.16"_s));
    EXPECT_EQ(StateOf(fleet, neverRestarts.IPAddress), TFleetState::Unchanged);
    EXPECT_FALSE(fleet.AllSucceeded());

    // Retry takes the failed and the unseen rows only; the others keep their outcome.
    m_sentTo.clear();
    m_behaviour[unacknowledged.IPAddress] = {Outcome(true, true), 0,
                                             Device(unacknowledged.IPAddress, 0x2, u"2.5.0"_s)};
    ASSERT_FALSE(fleet.RetryFailed().has_value());
    RunToEnd(fleet);
    m_sentTo.sort();
    EXPECT_EQ(m_sentTo, (QStringList{unacknowledged.IPAddress, broken.IPAddress, gone.IPAddress}));
    EXPECT_EQ(StateOf(fleet, unacknowledged.IPAddress), TFleetState::Verified);
    EXPECT_EQ(StateOf(fleet, verified.IPAddress), TFleetState::Verified);
    EXPECT_EQ(StateOf(fleet, unchanged.IPAddress), TFleetState::Unchanged);
}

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

TEST_F(FleetUpgradeTest, TheReportNamesTheFileItsHashAndEveryOutcome)
{
    TFleetOptions options = Options();
    options.Verify = false;
    TFleetUpgrade fleet(options);
    m_fleet = &fleet;
    TInfo formula = Device(u"10.0.0.1"_s, 0x0a0b0c0d0e0f, u"1"_s);
    formula.Options[OptionSlot::DeviceName] = TOptionValue::fromText(u"=HYPERLINK(1)"_s);
    fleet.SetRun({formula, Device(u"10.0.0.2"_s, 0x2, u"1"_s, ArchiveType)}, m_file);
    ASSERT_FALSE(fleet.Start().has_value());
    RunToEnd(fleet);

    const QString expectedHash = QString::fromLatin1(
        QCryptographicHash::hash("image bytes", QCryptographicHash::Sha256).toHex());
    EXPECT_EQ(fleet.FileSha256(), expectedHash);

    const QString json = m_dir.filePath(u"report.json"_s);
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

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#include "test_fleetupgrade.moc"
