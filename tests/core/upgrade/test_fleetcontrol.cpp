// Where a run's verification scans go out, and a run cancelled while uploads are under way.
#include "core/locator/locatordatagram.h"
#include "core/upgrade/fleetupgrade.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr quint32 TftpType = 0x08050200;

TInfo Device(const QString &ip, quint64 mac, const QString &localIP, const QString &firmware)
{
    TInfo device;
    device.IPAddress = ip;
    device.MAC = mac;
    device.Source = MakeMacForm(mac);
    device.LocalIP = localIP;
    device.Options[OptionSlot::DeviceType] = TOptionValue::fromU32(TftpType);
    device.Options[OptionSlot::FirmwareVersion] = TOptionValue::fromText(firmware);
    return device;
}

// A command the test drives by hand: it records what it was told and ends when the test says.
class THeldCommand final : public ILocatorCommand
{
    Q_OBJECT
public:
    void Prepare(const TCommandParameters &parameters, TAnswersCallback onAnswers,
                 TProgressCallback onProgress) override
    {
        Scan = parameters.Command == LocatorCommandCode::Scan;
        Host = parameters.Host;
        OnAnswers = std::move(onAnswers);
        OnProgress = std::move(onProgress);
    }
    void SetSendAddresses(const QStringList &addresses) override { SendAddresses = addresses; }
    void Start() override { Started = true; }

    void Finish(bool acknowledged, bool finished)
    {
        TCommandOutcome outcome;
        outcome.Acknowledged = acknowledged;
        outcome.Finished = finished;
        Q_EMIT Terminated(outcome);
        deleteLater();
    }

    bool Scan = false;
    bool Started = false;
    QString Host;
    QStringList SendAddresses;
    TAnswersCallback OnAnswers;
    TProgressCallback OnProgress;
};

class FleetControlTest : public testing::Test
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

    TFleetOptions Options(int parallel)
    {
        TFleetOptions options;
        options.Parallel = parallel;
        options.RestartWaitMs = 60000;
        options.ScanGapMs = 0;
        options.RunProcess = [](const QString &, const QStringList &) -> std::optional<QString> {
            return std::nullopt;
        };
        options.CreateCommand = [this](const TLocatorTransportFactory &) -> ILocatorCommand * {
            auto *command = new THeldCommand;
            m_commands.append(command);
            QObject::connect(command, &QObject::destroyed,
                             [this, command] { m_commands.removeOne(command); });
            return command;
        };
        return options;
    }

    // Serves events until `done` holds; a run that never gets there fails the test. An event
    // loop of its own, so that deleteLater takes effect as in the program.
    void ServeUntil(const std::function<bool()> &done)
    {
        QEventLoop loop;
        QTimer check;
        QObject::connect(&check, &QTimer::timeout, &loop, [&] {
            if (done())
                loop.quit();
        });
        check.start(1);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        if (!done())
            loop.exec();
        ASSERT_TRUE(done());
    }

    THeldCommand *Upload(const QString &host)
    {
        for (THeldCommand *command : std::as_const(m_commands)) {
            if (command->Started && !command->Scan && command->Host == host)
                return command;
        }
        return nullptr;
    }
    // What the test makes the upload to `host` do; a missing upload fails the test.
    void WithUpload(const QString &host, const std::function<void(THeldCommand &)> &act)
    {
        if (THeldCommand *command = Upload(host))
            act(*command);
        else
            ADD_FAILURE() << "no upload to " << host.toStdString();
    }
    QStringList ScanSendAddresses()
    {
        const THeldCommand *command = Scan();
        return command ? command->SendAddresses : QStringList{u"no scan"_s};
    }
    THeldCommand *Scan()
    {
        for (THeldCommand *command : std::as_const(m_commands)) {
            if (command->Started && command->Scan)
                return command;
        }
        return nullptr;
    }

    QTemporaryDir m_dir;
    QString m_file;
    QList<THeldCommand *> m_commands; // those not deleted yet
};

TEST_F(FleetControlTest, VerificationScansGoOutOnlyWhereTheRunsDevicesAnswered)
{
    // Two adapters of the run's scan; a third the machine has is never named.
    struct Case
    {
        const char *name;
        QList<TInfo> devices;
        QStringList adapters;
    };
    const std::vector<Case> cases = {
        {"two adapters",
         {Device(u"10.0.0.1"_s, 1, u"10.0.0.100"_s, u"1"_s),
          Device(u"10.1.0.2"_s, 2, u"10.1.0.100"_s, u"1"_s),
          Device(u"10.0.0.3"_s, 3, u"10.0.0.100"_s, u"1"_s)},
         {u"10.0.0.100"_s, u"10.1.0.100"_s}},
        {"an adapter not known", {Device(u"10.0.0.1"_s, 1, {}, u"1"_s)}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_commands.clear();
        TFleetUpgrade run(Options(4));
        run.SetRun(c.devices, m_file);
        ASSERT_FALSE(run.Start());
        for (const TInfo &device : c.devices) {
            ServeUntil([&] { return Upload(device.IPAddress) != nullptr; });
            WithUpload(device.IPAddress, [](THeldCommand &upload) { upload.Finish(true, true); });
        }
        ServeUntil([&] { return Scan() != nullptr; });
        EXPECT_EQ(ScanSendAddresses(), c.adapters);
        run.Cancel();
        ServeUntil([&] { return !run.IsRunning(); });
    }
}

TEST_F(FleetControlTest, CancelEndsTheUploadsUnderWayAndGivesEveryRowItsOutcome)
{
    const QList<TInfo> devices = {
        Device(u"10.0.0.1"_s, 1, u"10.0.0.100"_s, u"1"_s), // programmed, looked for
        Device(u"10.0.0.2"_s, 2, u"10.0.0.100"_s, u"1"_s), // sending
        Device(u"10.0.0.3"_s, 3, u"10.0.0.100"_s, u"1"_s), // programming
        Device(u"10.0.0.4"_s, 4, u"10.0.0.100"_s, u"1"_s), // waiting
    };
    TFleetUpgrade run(Options(3));
    bool finished = false;
    QObject::connect(&run, &TFleetUpgrade::Finished, [&finished] { finished = true; });
    run.SetRun(devices, m_file);
    ASSERT_FALSE(run.Start());
    ServeUntil([&] { return Upload(u"10.0.0.3"_s) != nullptr; });
    WithUpload(u"10.0.0.1"_s, [](THeldCommand &c) { c.Finish(true, true); });
    ServeUntil([&] { return Upload(u"10.0.0.4"_s) != nullptr; });
    WithUpload(u"10.0.0.2"_s, [](THeldCommand &c) { c.OnProgress(u"firmware.bin"_s, 40, false); });
    WithUpload(u"10.0.0.3"_s, [](THeldCommand &c) { c.OnProgress(u"firmware.bin"_s, 100, true); });
    // The fourth took the first's place; it is held before its first byte.

    run.Stop();
    EXPECT_TRUE(run.IsRunning());    // a first stop lets the uploads end
    EXPECT_EQ(m_commands.size(), 4); // three uploads and the scan that looks for the first
    run.Cancel();
    // The uploads are abandoned (a deleteLater, which ends a worker at its next wait and tells
    // the server), and the run ends only once they are gone.
    ServeUntil([&] { return finished; });
    EXPECT_TRUE(m_commands.isEmpty());

    const auto &rows = run.Rows();
    EXPECT_EQ(rows[0].State, TFleetState::Sent);
    EXPECT_EQ(rows[0].Note, u"Not verified: the run was cancelled."_s);
    EXPECT_EQ(rows[1].State, TFleetState::Failed);
    EXPECT_EQ(rows[1].Note, u"The upload was cancelled at 40%."_s);
    EXPECT_EQ(rows[2].State, TFleetState::Failed);
    EXPECT_TRUE(rows[2].Note.startsWith(u"The file was sent, but the run was cancelled"_s));
    EXPECT_EQ(rows[3].State, TFleetState::Failed);
    EXPECT_EQ(rows[3].Note, u"The upload was cancelled at 0%."_s);
    for (const TFleetRow &row : rows)
        EXPECT_TRUE(IsFleetOutcome(row.State));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#include "test_fleetcontrol.moc"
