#include "core/config/bulkjob.h"
#include "core/locator/locatordatagram.h"
#include "core/locator/optionaccess.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QHash>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Devices as the fake network holds them: by MAC form, what each reports and how it treats a
// settings write.
struct TFakeDevice
{
    QString IP;
    TOptions Options;
    bool Acknowledges = true;
    bool Stores = true;
    // Named by its address (no MAC): once it moves, it answers by the new one.
    bool NamedByAddress = false;
    // Rescans it sits out after it took a write, as one restarting its network; -1: all.
    int QuietScans = 0;
    // Stores the new address but answers from the old one until a restart that never comes.
    bool KeepsItsAddress = false;
};

struct TFakeNetwork
{
    QHash<quint64, TFakeDevice> Devices;
    QList<quint64> Written;           // the targets of the settings writes, in order
    QList<QStringList> SendAddresses; // of each settings write
    QList<int> ScansBeforeWrite;      // how many rescans had begun before each write
    int Scans = 0;
    int Writing = 0;     // settings requests under way
    int MostWriting = 0; // the most that were under way at once
    QString FailWriteTo; // a connection error for the write to this address
};

// One command at a time, as the worker runs it: ends on the next turn of the event loop.
class TFakeCommand final : public ILocatorCommand
{
public:
    explicit TFakeCommand(TFakeNetwork &network) : m_network(network) {}

    void Prepare(const TCommandParameters &parameters, TAnswersCallback onAnswers,
                 TProgressCallback) override
    {
        m_write = parameters.Command == LocatorCommandCode::ConfigWithPort ||
                  parameters.Command == LocatorCommandCode::Config;
        m_options = parameters.Options;
        m_target = parameters.Target;
        m_onAnswers = std::move(onAnswers);
    }
    void SetSendAddresses(const QStringList &addresses) override { m_sendAddresses = addresses; }
    void Start() override
    {
        if (m_write) {
            m_network.MostWriting = std::max(m_network.MostWriting, ++m_network.Writing);
            m_network.Written.append(m_target);
            m_network.SendAddresses.append(m_sendAddresses);
            m_network.ScansBeforeWrite.append(m_network.Scans);
        } else {
            ++m_network.Scans;
        }
        QTimer::singleShot(0, this, &TFakeCommand::Run);
    }

private:
    void Run()
    {
        TCommandOutcome outcome;
        if (m_write) {
            --m_network.Writing;
            TFakeDevice device = m_network.Devices.take(m_target);
            quint64 source = m_target;
            if (device.IP == m_network.FailWriteTo) {
                outcome.Error = TDisplayError{5, u"busy"_s};
                outcome.Message = u"Connection Error: busy"_s;
            } else {
                outcome.Acknowledged = device.Acknowledges;
                if (device.Stores) {
                    device.Options = m_options;
                    if (!device.KeepsItsAddress)
                        device.IP = IPToText(m_options[OptionSlot::IPAddress].toU32());
                    if (device.NamedByAddress)
                        source = MakeIPForm(m_options[OptionSlot::IPAddress].toU32());
                }
            }
            m_network.Devices.insert(source, device);
        } else {
            TAnswerList answers;
            for (auto it = m_network.Devices.begin(); it != m_network.Devices.end(); ++it) {
                if (it->QuietScans != 0) {
                    it->QuietScans = std::max(-1, it->QuietScans - 1);
                    continue;
                }
                auto answer = std::make_unique<TLocatorAnswer>();
                answer->Command = WireCommand::Scan;
                answer->Source = it.key();
                answer->MAC = it->NamedByAddress ? 0 : it.key() & 0xFFFF'FFFF'FFFFULL;
                answer->PeerIP = it->IP;
                answer->Options = it->Options;
                answers.push_back(std::move(answer));
            }
            m_onAnswers(answers);
        }
        Q_EMIT Terminated(outcome);
        deleteLater();
    }

    TFakeNetwork &m_network;
    bool m_write = false;
    TOptions m_options;
    quint64 m_target = 0;
    QStringList m_sendAddresses;
    TAnswersCallback m_onAnswers;
};

TInfo listed(int n, const TFakeDevice &device)
{
    TInfo info;
    info.MAC = 0x0050'C230'0000ULL + quint64(n);
    info.Source = MakeMacForm(info.MAC);
    info.IPAddress = device.IP;
    info.Options = device.Options;
    info.LocalIP = u"10.77.0.1"_s;
    return info;
}

void RunToEnd(TBulkConfigureJob &job)
{
    QEventLoop loop;
    QObject::connect(&job, &TBulkConfigureJob::Finished, &loop, &QEventLoop::quit);
    ASSERT_TRUE(job.Start());
    loop.exec();
}

class BulkJob : public testing::Test
{
protected:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "test_bulkjob";
        static char *argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
    }

    // Devices on one factory address, each given its own from .101 on. Devices named by their
    // address cannot share one: they start from .51 on.
    QList<TBulkRow> Plan(int count = 3, bool namedByAddress = false)
    {
        QList<TInfo> devices;
        for (int n = 1; n <= count; ++n) {
            TFakeDevice device;
            const quint32 ip = namedByAddress ? 0xC0A80032 + quint32(n) : 0xC0A80064;
            device.IP = IPToText(ip);
            device.NamedByAddress = namedByAddress;
            device.Options[OptionSlot::DeviceType] = TOptionValue::fromU32(0x04030200);
            device.Options[OptionSlot::IPAddress] = TOptionValue::fromU32(ip);
            TInfo info = listed(n, device);
            if (namedByAddress) {
                info.MAC = 0;
                info.Source = MakeIPForm(ip);
            }
            m_network.Devices.insert(info.Source, device);
            devices.append(info);
        }
        TBulkSettings settings;
        settings.FirstIP = u"192.168.0.101"_s;
        QList<TBulkRow> rows = PlanBulkSettings(devices, settings);
        CheckBulkPlan(rows, devices);
        return rows;
    }

    TBulkCommandFactory Factory()
    {
        return [this](const TLocatorTransportFactory &) -> ILocatorCommand * {
            return new TFakeCommand(m_network);
        };
    }

    // No wait for a device that does not show its settings at once, unless a test says so.
    TBulkJobOptions m_options{4, 0, 0};
    TFakeNetwork m_network;
};

} // namespace

TEST_F(BulkJob, SendsEachDeviceItsSettingsByMacThenConfirmsThemByARescan)
{
    TBulkConfigureJob job(Plan(), Factory(), m_options);
    QList<int> progressed;
    QObject::connect(&job, &TBulkConfigureJob::Progressed, [&](int row) { progressed << row; });
    RunToEnd(job);

    ASSERT_EQ(m_network.Written.size(), 3);
    EXPECT_EQ(m_network.Written[0], MakeMacForm(0x0050'C230'0001ULL));
    EXPECT_EQ(m_network.Written[2], MakeMacForm(0x0050'C230'0003ULL));
    // From the adapter the device answered on.
    EXPECT_EQ(m_network.SendAddresses[1], QStringList{u"10.77.0.1"_s});
    EXPECT_EQ(m_network.Scans, 1);
    EXPECT_TRUE(job.AllApplied());
    EXPECT_EQ(job.Rows()[2].Outcome, TBulkOutcome::Applied);
    EXPECT_TRUE(progressed.contains(-1));
    EXPECT_FALSE(job.IsRunning());
}

// Up to four requests are out at once, so a silent device holds up no other; a fifth row
// goes as soon as one of them ends.
TEST_F(BulkJob, SendsUpToFourAtOnce)
{
    TBulkConfigureJob job(Plan(9), Factory(), m_options);
    RunToEnd(job);
    EXPECT_EQ(m_network.Written.size(), 9);
    EXPECT_EQ(m_network.MostWriting, 4);
    EXPECT_TRUE(job.AllApplied());
}

// A device named by its address answers by its new one once it has moved: it is found there
// by its type and the address it was given.
TEST_F(BulkJob, DeviceWithoutMacIsConfirmedAtItsNewAddress)
{
    const QList<TBulkRow> rows = Plan(3, true);
    // The third keeps its settings; a device of another type answers from the address it was
    // given, and is not taken for it.
    m_network.Devices[rows[2].Device.Source].Stores = false;
    TFakeDevice stranger;
    stranger.IP = u"192.168.0.103"_s;
    stranger.NamedByAddress = true;
    stranger.Options[OptionSlot::DeviceType] = TOptionValue::fromU32(0x08050200);
    stranger.Options[OptionSlot::IPAddress] = TOptionValue::fromU32(0xC0A80067);
    m_network.Devices.insert(MakeIPForm(0xC0A80067), stranger);

    TBulkConfigureJob job(rows, Factory(), m_options);
    RunToEnd(job);
    EXPECT_EQ(job.Rows()[0].Outcome, TBulkOutcome::Applied) << job.Rows()[0].Reason.toStdString();
    EXPECT_EQ(job.Rows()[1].Outcome, TBulkOutcome::Applied) << job.Rows()[1].Reason.toStdString();
    EXPECT_EQ(job.Rows()[2].Outcome, TBulkOutcome::NotConfirmed);
}

// A device that reports its new address but still answers from the old one has not left it: it
// is not Applied, and the row that was to take its old address is not sent.
TEST_F(BulkJob, DeviceStillAnsweringFromItsOldAddressIsNotApplied)
{
    QList<TBulkRow> rows = Plan(2);
    // The second row waits for the first device to leave.
    rows[1].After = 0;
    m_network.Devices[rows[0].Device.Source].KeepsItsAddress = true;
    m_options.ConfirmWaitMs = 0;

    TBulkConfigureJob job(rows, Factory(), m_options);
    RunToEnd(job);
    EXPECT_EQ(job.Rows()[0].Outcome, TBulkOutcome::NotConfirmed);
    EXPECT_TRUE(job.Rows()[0].Reason.contains(rows[0].Device.IPAddress))
        << job.Rows()[0].Reason.toStdString();
    EXPECT_EQ(job.Rows()[1].Outcome, TBulkOutcome::NotStarted);
    EXPECT_EQ(m_network.Written.size(), 1);
}

// A device that stays on DHCP stores an address sent without "dhcp off" but keeps answering
// from the one its server gave it: the address asked for is not in use, so it is not Applied.
// (And the row that was to take its old address is not sent.)
TEST_F(BulkJob, DeviceLeftOnDhcpKeepsItsServersAddressAndIsNotApplied)
{
    QList<TBulkRow> rows = Plan(2);
    rows[1].After = 0;
    TFakeDevice &device = m_network.Devices[rows[0].Device.Source];
    SetOptionBit(device.Options[OptionSlot::Flags], OptionFlag::Dhcp, true);
    SetOptionBit(rows[0].Device.Options[OptionSlot::Flags], OptionFlag::Dhcp, true);
    device.KeepsItsAddress = true;
    m_options.ConfirmWaitMs = 0;

    TBulkConfigureJob job(rows, Factory(), m_options);
    RunToEnd(job);
    EXPECT_EQ(job.Rows()[0].Outcome, TBulkOutcome::NotConfirmed);
    EXPECT_TRUE(job.Rows()[0].Reason.contains(u"DHCP"_s)) << job.Rows()[0].Reason.toStdString();
    EXPECT_EQ(job.Rows()[1].Outcome, TBulkOutcome::NotStarted);
}

// A device that restarts its network to take its address sits out rescans for a while: the
// rescans go on until it shows its settings. One that acknowledged but answers no rescan is
// never called Applied.
TEST_F(BulkJob, RescansUntilEveryDeviceShowsItsSettingsOrTheWaitEnds)
{
    const QList<TBulkRow> rows = Plan();
    m_network.Devices[rows[0].Device.Source].QuietScans = 3;
    m_options.ConfirmWaitMs = 600000;
    {
        TBulkConfigureJob job(rows, Factory(), m_options);
        RunToEnd(job);
        EXPECT_TRUE(job.AllApplied());
        EXPECT_EQ(m_network.Scans, 4);
    }

    const QList<TBulkRow> again = Plan();
    m_network.Devices[again[1].Device.Source].QuietScans = -1;
    m_options.ConfirmWaitMs = 0;
    TBulkConfigureJob job(again, Factory(), m_options);
    RunToEnd(job);
    EXPECT_EQ(job.Rows()[0].Outcome, TBulkOutcome::Applied);
    EXPECT_EQ(job.Rows()[1].Outcome, TBulkOutcome::NotConfirmed);
    EXPECT_EQ(job.Rows()[1].Reason, u"the device did not answer the rescan"_s);
    EXPECT_EQ(job.Rows()[2].Outcome, TBulkOutcome::Applied);
}

// A row that moves onto the address another row's device leaves goes only once that one is
// Applied; if it is not, the row is not sent at all.
TEST_F(BulkJob, RowWaitsForTheRowItNames)
{
    QList<TBulkRow> rows = Plan();
    rows[0].After = 2;
    {
        TBulkConfigureJob job(rows, Factory(), m_options);
        RunToEnd(job);
        EXPECT_TRUE(job.AllApplied());
        ASSERT_EQ(m_network.Written.size(), 3);
        EXPECT_EQ(m_network.Written.last(), rows[0].Device.Source);
        // Sent only after a rescan had found the row it waits for.
        EXPECT_EQ(m_network.ScansBeforeWrite.last(), 1);
    }

    rows = Plan();
    rows[0].After = 2;
    m_network.Written.clear();
    m_network.Devices[rows[2].Device.Source].Acknowledges = false;
    m_network.Devices[rows[2].Device.Source].Stores = false;
    TBulkConfigureJob job(rows, Factory(), m_options);
    RunToEnd(job);
    EXPECT_EQ(job.Rows()[2].Outcome, TBulkOutcome::Failed);
    EXPECT_EQ(job.Rows()[0].Outcome, TBulkOutcome::NotStarted);
    EXPECT_FALSE(m_network.Written.contains(rows[0].Device.Source));
}

// Stopped, the run sends nothing more; the requests out end and are confirmed.
TEST_F(BulkJob, StopLeavesTheRowsNotSentNotStarted)
{
    TBulkConfigureJob job(Plan(6), Factory(), m_options);
    QEventLoop loop;
    QObject::connect(&job, &TBulkConfigureJob::Finished, &loop, &QEventLoop::quit);
    QObject::connect(&job, &TBulkConfigureJob::Progressed, [&](int row) {
        if (row >= 0 && job.Rows()[row].Outcome == TBulkOutcome::Sending && row == 3)
            job.Stop();
    });
    ASSERT_TRUE(job.Start());
    loop.exec();
    EXPECT_EQ(m_network.Written.size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(job.Rows()[i].Outcome, TBulkOutcome::Applied) << i;
    for (int i = 4; i < 6; ++i)
        EXPECT_EQ(job.Rows()[i].Outcome, TBulkOutcome::NotStarted) << i;
    EXPECT_FALSE(job.IsRunning());
}

TEST_F(BulkJob, EachRowGetsItsOwnOutcome)
{
    const QList<TBulkRow> rows = Plan();
    m_network.Devices[rows[0].Device.Source].Stores = false; // ignores the settings
    m_network.Devices[rows[1].Device.Source].Acknowledges = false;
    m_network.Devices[rows[1].Device.Source].Stores = false; // never heard the request
    TBulkConfigureJob job(rows, Factory(), m_options);
    RunToEnd(job);

    EXPECT_FALSE(job.AllApplied());
    EXPECT_EQ(job.Rows()[0].Outcome, TBulkOutcome::NotConfirmed);
    EXPECT_EQ(job.Rows()[0].Reason, u"the device answered the rescan without the new settings"_s);
    EXPECT_EQ(job.Rows()[1].Outcome, TBulkOutcome::Failed);
    EXPECT_EQ(job.Rows()[1].Reason, u"the device did not acknowledge the settings"_s);
    EXPECT_EQ(job.Rows()[2].Outcome, TBulkOutcome::Applied);
}

TEST_F(BulkJob, ConnectionErrorFailsItsRowAndTheOthersGoOn)
{
    const QList<TBulkRow> rows = Plan();
    // Every device shares the address here, so the error hits the first write and the others
    // are sent all the same.
    m_network.FailWriteTo = u"192.168.0.100"_s;
    TBulkConfigureJob job(rows, Factory(), m_options);
    RunToEnd(job);
    EXPECT_EQ(m_network.Written.size(), 3);
    for (const TBulkRow &row : job.Rows()) {
        EXPECT_EQ(row.Outcome, TBulkOutcome::Failed);
        EXPECT_EQ(row.Reason, u"Connection Error: busy"_s);
    }
}

TEST_F(BulkJob, FlaggedPlanIsRefusedAndSendsNothing)
{
    QList<TBulkRow> rows = Plan();
    rows[1].Flags << u"flagged"_s;
    TBulkConfigureJob job(rows, Factory(), m_options);
    EXPECT_FALSE(job.Start());
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_network.Written.isEmpty());
    EXPECT_EQ(m_network.Scans, 0);
}
