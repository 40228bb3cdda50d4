/*
 * Tests TReplacementRun, which writes the old device's recorded settings to its successor and
 * rescans to confirm them. It records the replacement in the site file only once that rescan
 * confirms the device. TFakeNetwork holds the new device's state and how it should behave. The
 * fixture's factory creates a new TFakeCommand for each command: a scan becomes a rescan, any
 * other command becomes the settings write, and each finishes on a later turn of the event loop.
 * SetUp saves a site holding the old device and builds the plan with CheckReplacement against one
 * answer from the new device. Run then spins an event loop until Finished.
 */
#include "core/config/replacementrun.h"
#include "core/locator/locatordatagram.h"
#include "core/locator/optionaccess.h"
#include "core/site/sitefile.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// OldMac is the device the site records; NewMac is the unit put in its place and the only device,
// besides Neighbours, that answers the fake's scans.
constexpr quint64 OldMac = 0x0050'C27A'1042ULL;
constexpr quint64 NewMac = 0x0050'C27A'1043ULL;
// Set both on the old site entry and in the new device's options.
constexpr quint32 Router = 0x11000400;

// The new device as the fake network holds it, and how it treats a settings write.
struct TFakeNetwork
{
    // The address the new device answers from until a stored write moves it to the plan's address.
    QString IP = u"192.168.0.100"_s;
    TOptions Options;
    bool Acknowledges = true;
    // When false, the write succeeds but Options and IP stay as they were, so the rescan still
    // shows the factory settings.
    bool Stores = true;
    int QuietScans = 0; // rescans it sits out after the write, as one restarting its network
    QString FailWrite;  // a connection error for the write
    // The target of each write, in order; SendAddresses holds the send addresses set on that same
    // command.
    QList<quint64> Written;
    QList<QStringList> SendAddresses;
    // Counts every scan command, the silent ones included.
    int Scans = 0;
    // Other devices answering each rescan, after the new one, by MAC and address.
    QList<std::pair<quint64, QString>> Neighbours;
};

// One command at a time, as the worker runs it: ends on the next turn of the event loop.
class TFakeCommand final : public ILocatorCommand
{
public:
    explicit TFakeCommand(TFakeNetwork &network) : m_network(network) {}

    // Any command other than Scan counts as the write; the parameters and the answer callback are
    // kept for Run.
    void Prepare(const TCommandParameters &parameters, TAnswersCallback onAnswers,
                 TProgressCallback) override
    {
        m_write = parameters.Command != LocatorCommandCode::Scan;
        m_parameters = parameters;
        m_onAnswers = std::move(onAnswers);
    }
    void SetSendAddresses(const QStringList &addresses) override { m_sendAddresses = addresses; }
    // The zero-delay timer defers Run, so Terminated is never emitted from inside Start.
    void Start() override { QTimer::singleShot(0, this, &TFakeCommand::Run); }

private:
    // A scan answers only once Scans exceeds QuietScans: with QuietScans 2, scans 1 and 2 stay
    // silent and scan 3 answers. Every command, write or scan, ends with Terminated, and a scan's
    // outcome is left empty.
    void Run()
    {
        TCommandOutcome outcome;
        if (m_write) {
            m_network.Written.append(m_parameters.Target);
            m_network.SendAddresses.append(m_sendAddresses);
            if (!m_network.FailWrite.isEmpty()) {
                outcome.Error = TDisplayError{5, m_network.FailWrite};
                outcome.Message = u"Connection Error: "_s + m_network.FailWrite;
            } else {
                outcome.Acknowledged = m_network.Acknowledges;
                outcome.SentFrom = {{u"10.77.0.1"_s, u"veth0"_s}};
                if (m_network.Stores) {
                    m_network.Options = m_parameters.Options;
                    // The new address is read back from the sent options, so the rescan answers
                    // from wherever the plan moved the device.
                    m_network.IP = GetOptionAddress(m_parameters.Options[OptionSlot::IPAddress]);
                }
            }
        } else if (++m_network.Scans > m_network.QuietScans) {
            TAnswerList answers;
            auto answer = std::make_unique<TLocatorAnswer>();
            answer->Command = WireCommand::Scan;
            answer->Source = MakeMacForm(NewMac);
            answer->MAC = NewMac;
            answer->PeerIP = m_network.IP;
            answer->Options = m_network.Options;
            answers.push_back(std::move(answer));
            // Neighbours answer after the new device and carry only a MAC and an address, with no
            // options.
            for (const auto &[mac, ip] : m_network.Neighbours) {
                auto neighbour = std::make_unique<TLocatorAnswer>();
                neighbour->Command = WireCommand::Scan;
                neighbour->Source = MakeMacForm(mac);
                neighbour->MAC = mac;
                neighbour->PeerIP = ip;
                answers.push_back(std::move(neighbour));
            }
            m_onAnswers(answers);
        }
        Q_EMIT Terminated(outcome);
        // The command is freed when control returns to the event loop; the fixture's Run flushes
        // these deferred deletes.
        deleteLater();
    }

    TFakeNetwork &m_network;
    bool m_write = false;
    TCommandParameters m_parameters;
    QStringList m_sendAddresses;
    TAnswersCallback m_onAnswers;
};

class ReplacementRun : public testing::Test
{
protected:
    // One QCoreApplication is created per process and reused by later tests; the static argc and
    // argv keep its arguments alive.
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "test_replacementrun";
        static char *argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
        ASSERT_TRUE(m_dir.isValid());
        m_network.Options[OptionSlot::DeviceType] = TOptionValue::fromU32(Router);
        SetOptionAddress(m_network.Options[OptionSlot::IPAddress], m_network.IP);
        SetOptionAddress(m_network.Options[OptionSlot::SubnetMask], u"255.255.255.0"_s);
        SetOptionInteger(m_network.Options[OptionSlot::HttpPort], 80);

        TSiteDevice old;
        old.MAC = OldMac;
        old.TypeCode = Router;
        old.IP = u"10.77.10.42"_s;
        old.Mask = u"255.255.0.0"_s;
        old.Gateway = u"10.77.0.1"_s;
        old.DNS1 = u"10.77.0.53"_s;
        old.HttpPort = 8080;
        old.Note = u"rack 2"_s;
        TSite site;
        site.Insert(old);
        // SaveSiteFile returns an error message, or nothing on success.
        ASSERT_FALSE(SaveSiteFile(SitePath(), site));

        TInfo answering;
        answering.MAC = NewMac;
        answering.Source = MakeMacForm(NewMac);
        answering.IPAddress = m_network.IP;
        answering.Options = m_network.Options;
        // The local address the answer arrived on; the first test expects the write to go out from
        // this same address.
        answering.LocalIP = u"10.77.0.1"_s;
        const TReplacementCheck check = CheckReplacement(site, OldMac, NewMac, {answering});
        ASSERT_FALSE(check.IsRefused());
        m_plan = check.Plan;
    }

    QString SitePath() const { return m_dir.filePath(u"site.json"_s); }

    QByteArray SiteBytes() const
    {
        QFile file(SitePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Finished is connected before Start so a quick finish is not missed, and Start returning
    // false fails the test. The final sendPostedEvents deletes the fake commands, which hold a
    // reference to m_network, before the test moves on.
    void Run(TReplacementRun &run)
    {
        QEventLoop loop;
        QObject::connect(&run, &TReplacementRun::Finished, &loop, &QEventLoop::quit);
        ASSERT_TRUE(run.Start());
        loop.exec();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TBulkCommandFactory Factory()
    {
        // The transport factory is ignored; every command shares the fixture's network.
        return [this](const TLocatorTransportFactory &) -> ILocatorCommand * {
            return new TFakeCommand(m_network);
        };
    }

    QTemporaryDir m_dir;
    TFakeNetwork m_network;
    TReplacementPlan m_plan;
    // One rescan unless a test waits longer; never a race with the clock.
    TReplacementRunOptions m_options{0, 0};
};

TEST_F(ReplacementRun, SendsByMacFromItsAdapterConfirmsAtTheOldAddressAndRecordsTheSite)
{
    // Taken before the run, since a stored write overwrites m_network.IP; it is the "before" value
    // of the IP change.
    const QString factoryAddress = m_network.IP;
    TReplacementRun run(m_plan, SitePath(), Factory(), m_options);
    run.SetTechnician(u"ana"_s);
    Run(run);
    EXPECT_EQ(run.State(), TReplacementState::Replaced) << run.Reason().toStdString();
    // Exactly one write, addressed to the new MAC's form, sent from the adapter address the plan
    // saw the device on.
    EXPECT_EQ(m_network.Written, QList<quint64>{MakeMacForm(NewMac)});
    EXPECT_EQ(m_network.SendAddresses, QList<QStringList>{{u"10.77.0.1"_s}});
    EXPECT_EQ(m_network.IP, u"10.77.10.42"_s);
    EXPECT_EQ(m_network.Options[OptionSlot::DeviceType].toU32(), Router);
    EXPECT_EQ(GetOptionAddress(m_network.Options[OptionSlot::Dns1]), u"10.77.0.53"_s);
    EXPECT_EQ(GetOptionInteger(m_network.Options[OptionSlot::HttpPort]), 8080);
    EXPECT_FALSE(run.SiteError()) << run.SiteError()->toStdString();

    const TSiteLoad load = LoadSiteFile(SitePath());
    ASSERT_FALSE(load.Error);
    const TSiteDevice *now = load.Site.Find(NewMac);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->IP, u"10.77.10.42"_s);
    EXPECT_EQ(now->Adapter, u"veth0"_s);
    EXPECT_TRUE(now->Note.startsWith(u"rack 2"_s)) << now->Note.toStdString();
    // The old note stays at the front, and a line naming the old MAC is appended to it.
    EXPECT_TRUE(now->Note.contains(u"replaced 00:50:C2:7A:10:42 on "_s)) << now->Note.toStdString();
    const TSiteDevice *old = load.Site.Find(OldMac);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->ReplacedBy, NewMac);
    EXPECT_TRUE(old->ReplacedOn.isValid());

    // The history: the replacement, then what the new device was sent, before -> after.
    const QList<TSiteEvent> &events = load.Site.Events();
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0].What, TSiteEvent::Kind::Replacement);
    EXPECT_EQ(events[0].MAC, OldMac);
    EXPECT_EQ(events[0].OtherMAC, NewMac);
    EXPECT_EQ(events[0].Technician, u"ana"_s);
    EXPECT_EQ(events[0].Time, old->ReplacedOn);
    EXPECT_EQ(events[1].What, TSiteEvent::Kind::Settings);
    EXPECT_EQ(events[1].MAC, NewMac);
    EXPECT_EQ(events[1].Outcome, u"Replaced"_s);
    EXPECT_TRUE(events[1].Changes.contains(
        TSettingChange{u"IP address"_s, factoryAddress, u"10.77.10.42"_s}));
    EXPECT_TRUE(events[1].Changes.contains(TSettingChange{u"HTTP port"_s, u"80"_s, u"8080"_s}));
}

TEST_F(ReplacementRun, RescansUntilTheDeviceIsBackFromItsRestart)
{
    // The first two rescans get no answer; the long confirm wait lets the run keep rescanning
    // until the third rescan is answered.
    m_network.QuietScans = 2;
    m_options.ConfirmWaitMs = 600000;
    TReplacementRun run(m_plan, SitePath(), Factory(), m_options);
    Run(run);
    EXPECT_EQ(run.State(), TReplacementState::Replaced) << run.Reason().toStdString();
    EXPECT_EQ(run.Scans(), 3);
}

TEST_F(ReplacementRun, NotConfirmedSaysWhatWasSeenAndLeavesTheSiteAlone)
{
    const QByteArray before = SiteBytes();
    // The write is accepted but not stored, so the rescan shows the factory address and mask
    // against the plan's.
    m_network.Stores = false;
    TReplacementRun run(m_plan, SitePath(), Factory(), m_options);
    Run(run);
    EXPECT_EQ(run.State(), TReplacementState::NotConfirmed);
    EXPECT_TRUE(run.Reason().startsWith(
        u"it answers from 192.168.0.100, subnet mask 255.255.255.0 (not 255.255.0.0)"_s))
        << run.Reason().toStdString();
    EXPECT_EQ(SiteBytes(), before);
}

// A device that missed the scan the replacement was checked against answers the rescan from
// the old address too: two devices now share it, which is no replacement.
TEST_F(ReplacementRun, ANeighbourAtTheOldAddressIsNotConfirmed)
{
    const QByteArray before = SiteBytes();
    // This neighbour answers from the plan's address, so the new device's answer there alone is
    // not enough.
    m_network.Neighbours = {{0x0050'C27A'1021ULL, u"10.77.10.42"_s}};
    TReplacementRun run(m_plan, SitePath(), Factory(), m_options);
    Run(run);
    EXPECT_EQ(run.State(), TReplacementState::NotConfirmed);
    EXPECT_EQ(run.Reason(), u"it answers from 10.77.10.42, and so does 00:50:C2:7A:10:21: two "
                            u"devices share the address"_s);
    EXPECT_EQ(SiteBytes(), before);
}

TEST_F(ReplacementRun, SilenceAfterAnUnacknowledgedWriteIsNotConfirmed)
{
    m_network.Acknowledges = false;
    m_network.Stores = false;
    // Silent well past the single rescan that m_options allows, so the reason joins both
    // observations.
    m_network.QuietScans = 1000;
    TReplacementRun run(m_plan, SitePath(), Factory(), m_options);
    Run(run);
    EXPECT_EQ(run.State(), TReplacementState::NotConfirmed);
    EXPECT_EQ(run.Reason(), u"the device did not acknowledge the settings; the new device did not "
                            u"answer the rescan"_s);
}

TEST_F(ReplacementRun, AFailedWriteFailsWithoutARescan)
{
    const QByteArray before = SiteBytes();
    // The write reports a connection error; the run ends Failed without rescanning, and a finished
    // run cannot be started again.
    m_network.FailWrite = u"busy"_s;
    TReplacementRun run(m_plan, SitePath(), Factory(), m_options);
    Run(run);
    EXPECT_EQ(run.State(), TReplacementState::Failed);
    EXPECT_EQ(run.Reason(), u"Connection Error: busy"_s);
    EXPECT_EQ(m_network.Scans, 0);
    EXPECT_EQ(SiteBytes(), before);
    EXPECT_FALSE(run.Start());
}

} // namespace
