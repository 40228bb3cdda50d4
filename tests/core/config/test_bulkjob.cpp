#include "core/config/bulkjob.h"
#include "core/locator/locatordatagram.h"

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
};

struct TFakeNetwork
{
    QHash<quint64, TFakeDevice> Devices;
    QList<quint64> Written;           // the targets of the settings writes, in order
    QList<QStringList> SendAddresses; // of each settings write
    int Scans = 0;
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
    void Start() override { QTimer::singleShot(0, this, &TFakeCommand::Run); }

private:
    void Run()
    {
        TCommandOutcome outcome;
        if (m_write) {
            m_network.Written.append(m_target);
            m_network.SendAddresses.append(m_sendAddresses);
            TFakeDevice &device = m_network.Devices[m_target];
            if (device.IP == m_network.FailWriteTo) {
                outcome.Error = TDisplayError{5, u"busy"_s};
                outcome.Message = u"Connection Error: busy"_s;
            } else {
                outcome.Acknowledged = device.Acknowledges;
                if (device.Stores)
                    device.Options = m_options;
            }
        } else {
            ++m_network.Scans;
            TAnswerList answers;
            for (auto it = m_network.Devices.cbegin(); it != m_network.Devices.cend(); ++it) {
                auto answer = std::make_unique<TLocatorAnswer>();
                answer->Source = it.key();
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

    // Three devices on one factory address, each given its own.
    QList<TBulkRow> Plan()
    {
        QList<TInfo> devices;
        for (int n = 1; n <= 3; ++n) {
            TFakeDevice device;
            device.IP = u"192.168.0.100"_s;
            device.Options[OptionSlot::DeviceType] = TOptionValue::fromU32(0x04030200);
            device.Options[OptionSlot::IPAddress] = TOptionValue::fromU32(0xC0A80064);
            TInfo info = listed(n, device);
            m_network.Devices.insert(info.Source, device);
            devices.append(info);
        }
        TBulkSettings settings;
        settings.FirstIP = u"192.168.0.101"_s;
        QList<TBulkRow> rows = PlanBulkSettings(devices, settings);
        CheckBulkPlan(rows, devices);
        return rows;
    }

    TLocatorCommandFactory Factory()
    {
        return [this]() -> ILocatorCommand * { return new TFakeCommand(m_network); };
    }

    TFakeNetwork m_network;
};

} // namespace

TEST_F(BulkJob, SendsEachDeviceItsSettingsByMacThenConfirmsByOneRescan)
{
    TBulkConfigureJob job(Plan(), Factory());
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

TEST_F(BulkJob, EachRowGetsItsOwnOutcome)
{
    const QList<TBulkRow> rows = Plan();
    m_network.Devices[rows[0].Device.Source].Stores = false; // ignores the settings
    m_network.Devices[rows[1].Device.Source].Acknowledges = false;
    m_network.Devices[rows[1].Device.Source].Stores = false; // never heard the request
    TBulkConfigureJob job(rows, Factory());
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
    TBulkConfigureJob job(rows, Factory());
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
    TBulkConfigureJob job(rows, Factory());
    EXPECT_FALSE(job.Start());
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_network.Written.isEmpty());
    EXPECT_EQ(m_network.Scans, 0);
}
