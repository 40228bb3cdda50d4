/*
 * Runs TLocatorThread commands against a fake network and checks what reaches the thread that
 * created them. Each test builds a command with newCommand, which sets its send wait, its family
 * and a factory of fake transports, and records every Terminated outcome. The test then picks the
 * work with a Prepare call and starts it with runToEnd, which waits until the command has deleted
 * itself. Scans deliver an answer list per send; configuration and dropbear commands send until
 * they are acknowledged; bad FTP names and unknown commands are refused before anything goes out.
 * Other tests cover open and send failures, abandoning at various moments, quitting the
 * application, deleteLater and a callback that throws.
 */
#include "fakelocatortransport.h"

#include "core/locator/locatorrequests.h"
#include "core/locator/locatorthread.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <future>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

constexpr quint16 kFamily = 0x1325;
// A short send wait keeps runs of five sends quick.
constexpr int kShortWait = 5;
const quint64 kDoorMac = 0x0001'0011'2233'4455ULL;
const quint64 kGateMac = 0x0001'0011'2233'4466ULL;

// An answer of a device: header with its source and family, then the given tags.
TReceivedDatagram answerFrom(const QString &ip, quint64 source, QList<quint16> ackTags = {},
                             quint16 family = kFamily)
{
    // The family parameter lets a test build an answer of another family.
    QByteArray data = BuildRequest(0x81, AllDevices, family);
    qToBigEndian(source, data.data() + 8);
    AddOption(data, 13, TOptionValue::fromU32(0x04030200));
    for (quint16 tag : ackTags)
        AddRequestTag(data, tag);
    return {ip, LocatorPort, u"10.77.0.1"_s, LocatorPort, data};
}

// Runs one command against a fake network and records what reached the creating thread.
class LocatorThreadTest : public testing::Test
{
protected:
    // Terminated is connected with the command as its context. Errors and their threads are
    // recorded only for a failed outcome, so reportThreads shows where failures are reported.
    TLocatorThread *newCommand(int wait = kShortWait)
    {
        auto *command = new TLocatorThread;
        command->SetSendWait(wait);
        command->SetFamily(kFamily);
        // The factory captures the network as it is now, so replacing `network` later does not
        // affect this command.
        command->SetTransportFactory(
            [net = network] { return std::make_unique<TFakeLocatorTransport>(net); });
        QObject::connect(command, &ILocatorCommand::Terminated, command,
                         [this](const TCommandOutcome &outcome) {
                             ++terminated;
                             acknowledged = outcome.Acknowledged;
                             failed = outcome.Failed();
                             if (failed) {
                                 errors.append(outcome.Message);
                                 reportThreads.append(QThread::currentThread());
                             }
                         });
        return command;
    }

    // Starts the command and serves its callbacks until it has deleted itself.
    void runToEnd(TLocatorThread *command)
    {
        // The QPointer turns null once the command deletes itself, and qWaitFor spins events
        // meanwhile so that queued callbacks reach this thread.
        QPointer<TLocatorThread> alive(command);
        command->Start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 10000));
    }

    std::shared_ptr<TFakeNetwork> network = std::make_shared<TFakeNetwork>();
    QStringList errors;
    QList<QThread *> reportThreads;
    int terminated = 0;
    bool acknowledged = false;
    bool failed = false;
};

} // namespace

TEST_F(LocatorThreadTest, ScanSendsFiveTimesAndDeliversTheGrowingList)
{
    // The door answers every send; the gate answers only send 0, and with another family.
    network->Respond = [](int send, const QByteArray &) {
        QList<TReceivedDatagram> answers{answerFrom(u"10.77.0.10"_s, kDoorMac)};
        if (send == 0)
            answers.append(answerFrom(u"10.77.0.11"_s, kGateMac, {}, 0x1525)); // other edition
        return answers;
    };
    QList<qsizetype> sizes;
    QList<QThread *> threads;
    auto *command = newCommand();
    command->PrepareScan([&](const TAnswerList &answers) {
        sizes.append(qsizetype(answers.size()));
        threads.append(QThread::currentThread());
    });
    runToEnd(command);

    const auto requests = network->Requests();
    ASSERT_EQ(requests.size(), 5);
    for (const QByteArray &request : requests)
        EXPECT_EQ(request, BuildScanRequest(kFamily));
    // The gate's answer from the other family is left out, so each send adds only the door's
    // answer: 1, 2, 3, 4, 5.
    EXPECT_EQ(sizes, (QList<qsizetype>{1, 2, 3, 4, 5}));
    // Every delivery arrives on the test thread.
    EXPECT_EQ(threads, QList<QThread *>(5, QThread::currentThread()));
    EXPECT_EQ(terminated, 1);
    EXPECT_FALSE(failed);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(LocatorThreadTest, ScanOfAnEmptyNetworkDeliversFiveEmptyLists)
{
    QList<qsizetype> sizes;
    auto *command = newCommand();
    command->PrepareScan(
        [&](const TAnswerList &answers) { sizes.append(qsizetype(answers.size())); });
    runToEnd(command);
    // With no Respond set nothing answers, yet each of the five sends still delivers a list, which
    // is empty.
    EXPECT_EQ(sizes, QList<qsizetype>(5, 0));
    EXPECT_EQ(terminated, 1);
    EXPECT_TRUE(errors.isEmpty());
}

// answersFromSend is the first send the target answers, and requestSize matches the layouts
// checked in the request tests.
struct TAckCase
{
    const char *name;
    LocatorCommandCode command;
    int answersFromSend; // -1: never
    qsizetype expectedSends;
    qsizetype requestSize;
};

class LocatorThreadAckTest : public LocatorThreadTest, public testing::WithParamInterface<TAckCase>
{
};

TEST_P(LocatorThreadAckTest, SendsUntilTheDeviceAcknowledges)
{
    const TAckCase &c = GetParam();
    // Sends are counted from zero, so answersFromSend 2 makes the third request the first one
    // answered, and dropbear_third_request expects three sends.
    network->Respond = [c](int send, const QByteArray &) {
        QList<TReceivedDatagram> answers;
        // A bystander answers every request; only the target's answer counts.
        answers.append(answerFrom(u"10.77.0.11"_s, kGateMac));
        // The target's answer carries AckTag::Dropbear in every case, the configuration cases
        // included.
        if (c.answersFromSend >= 0 && send >= c.answersFromSend)
            answers.append(answerFrom(u"10.77.0.10"_s, kDoorMac, {AckTag::Dropbear}));
        return answers;
    };
    auto *command = newCommand();
    TOptions options;
    // The port is an i32, as the dialog writes it. With the port it goes out as two bytes (a
    // 71-byte request); without it the tag is left out (66 bytes).
    options[OptionSlot::HttpPort] = TOptionValue::fromI32(8080);
    switch (c.command) {
    case LocatorCommandCode::ConfigWithPort:
        command->PrepareConfigWithPort(options, kDoorMac);
        break;
    case LocatorCommandCode::Config:
        command->PrepareConfig(options, kDoorMac);
        break;
    // All remaining cases are dropbear.
    default:
        command->PrepareDropbear(u"10.77.0.10"_s);
        break;
    }
    runToEnd(command);

    const auto requests = network->Requests();
    ASSERT_EQ(requests.size(), c.expectedSends);
    for (const QByteArray &request : requests) {
        // Every resend repeats the first request byte for byte.
        EXPECT_EQ(request, requests.first());
        EXPECT_EQ(request.size(), c.requestSize);
    }
    EXPECT_EQ(terminated, 1);
    EXPECT_EQ(acknowledged, c.answersFromSend >= 0);
    EXPECT_TRUE(errors.isEmpty()); // a silent device is not reported
}

// A silent device gets five sends. A dropbear request is the 25-byte header plus FFFF, which makes
// 27 bytes.
INSTANTIATE_TEST_SUITE_P(
    LocatorThread, LocatorThreadAckTest,
    testing::Values(
        TAckCase{"config_with_port_first_answer", LocatorCommandCode::ConfigWithPort, 0, 1, 71},
        TAckCase{"config_without_port_first_answer", LocatorCommandCode::Config, 0, 1, 66},
        TAckCase{"config_silent_device", LocatorCommandCode::Config, -1, 5, 66},
        TAckCase{"dropbear_third_request", LocatorCommandCode::Dropbear, 2, 3, 27},
        TAckCase{"dropbear_silent_device", LocatorCommandCode::Dropbear, -1, 5, 27}),
    [](const testing::TestParamInfo<TAckCase> &param) { return std::string(param.param.name); });

// The worker refuses a name that would not reach the device as it is, whoever prepared it and
// before anything goes out; the upgrade rules refuse such names too, so only this test sees it.
TEST_F(LocatorThreadTest, AnUploadOfANameTheDeviceCannotTakeSendsNothing)
{
    // The device would acknowledge, so only the name check can keep the requests from going out.
    network->Respond = [](int, const QByteArray &) {
        return QList<TReceivedDatagram>{
            answerFrom(u"10.77.0.10"_s, kDoorMac, {AckTag::Config, AckTag::Upload})};
    };
    const struct
    {
        LocatorCommandCode command;
        QString file;
        QString expected;
    } cases[] = {
        {LocatorCommandCode::FtpConfig, u"/set/a\nDELE b.cfg"_s,
         u"Connection Error: The file name \"a\ufffdDELE b.cfg\" cannot be sent to the device: "
         u"it holds a control character."_s},
        {LocatorCommandCode::FtpConfig, u"/set/\u0444.cfg"_s,
         u"Connection Error: The file name \"\u0444.cfg\" cannot be sent to the device: the "
         u"device's code page (Latin-1) cannot write it."_s},
        {LocatorCommandCode::FtpArchive, u"/set/\u0444.zip"_s,
         u"Connection Error: The file name \"\u0444.zip\" cannot be sent to the device: the "
         u"device's code page (Latin-1) cannot write it."_s},
    };
    // Each round reads the request count first, because the network is shared by all rounds. The
    // error shows the name without its directory, with the control character replaced by U+FFFD.
    // One bad second file refuses the whole configuration upload.
    for (const auto &c : cases) {
        errors.clear();
        const qsizetype sent = network->Requests().size();
        auto *command = newCommand();
        command->SetFtpLogins({});
        if (c.command == LocatorCommandCode::FtpConfig)
            command->PrepareFtpConfig(u"10.77.0.10"_s, u"/set/site.cfg"_s,
                                      {u"/set/ok.cfg"_s, c.file}, {});
        else
            command->PrepareFtpArchive(u"10.77.0.10"_s, c.file, {});
        runToEnd(command);
        EXPECT_EQ(errors, QStringList{c.expected});
        EXPECT_EQ(network->Requests().size(), sent);
    }
}

// Whatever value reaches the worker, only a listed command runs: anything else ends with one
// report before a request goes out.
TEST_F(LocatorThreadTest, ACommandOutsideTheListSendsNothing)
{
    // Codes outside the command list, a negative one included, each end with one report naming the
    // code.
    for (const int code : {7, 8, 10, -1}) {
        errors.clear();
        auto *command = newCommand();
        TCommandParameters parameters;
        parameters.Command = static_cast<LocatorCommandCode>(code);
        parameters.Host = u"10.77.0.10"_s;
        parameters.FileName = u"/set/fw.zip"_s;
        command->Prepare(parameters, {}, {});
        runToEnd(command);
        EXPECT_EQ(errors, QStringList{u"Connection Error: Unknown locator command %1"_s.arg(code)});
    }
    EXPECT_TRUE(network->Requests().isEmpty());
    // Four commands give four Terminated signals and no request among them.
    EXPECT_EQ(terminated, 4);
}

TEST_F(LocatorThreadTest, OpenFailureIsReportedOnceOnTheCreatingThread)
{
    // The transport's Open fails with this text, and the report is that text prefixed with
    // "Connection Error: ".
    network->OpenError = u"The bound address is already in use"_s;
    int deliveries = 0;
    auto *command = newCommand();
    command->PrepareScan([&](const TAnswerList &) { ++deliveries; });
    runToEnd(command);

    EXPECT_EQ(errors, QStringList{u"Connection Error: The bound address is already in use"_s});
    // The report comes once, and on the test thread.
    EXPECT_EQ(reportThreads, QList<QThread *>{QThread::currentThread()});
    EXPECT_TRUE(network->Requests().isEmpty());
    EXPECT_EQ(deliveries, 0);
    EXPECT_EQ(terminated, 1);
    EXPECT_TRUE(failed);
}

TEST_F(LocatorThreadTest, SendFailureEndsTheRunWithOneReport)
{
    // FailSend = 1 makes the second send fail; that send is still recorded, hence two requests.
    network->FailSend = 1;
    network->SendError = u"Network unreachable"_s;
    auto *command = newCommand();
    command->PrepareDropbear(u"10.77.0.10"_s);
    runToEnd(command);

    EXPECT_EQ(network->Requests().size(), 2);
    EXPECT_EQ(errors, QStringList{u"Connection Error: Network unreachable"_s});
    EXPECT_EQ(terminated, 1);
    // The send error ends the run before any acknowledgement.
    EXPECT_FALSE(acknowledged);
}

TEST_F(LocatorThreadTest, AbandonStopsTheRunWithoutFurtherCallbacks)
{
    // The worker is either waiting or blocked in its answer call when it is abandoned, and
    // the creating thread serves no events meanwhile; both must end without a callback.
    for (int round = 0; round < 20; ++round) {
        // Over twenty rounds the send wait alternates between 0 and 1, which catches the worker
        // either waiting or in its answer call.
        std::promise<void> firstSend;
        network->Sent = [&firstSend](int send) {
            // Only send 0 sets the promise, since a std::promise can take a value just once.
            if (send == 0)
                firstSend.set_value();
        };
        int deliveries = 0;
        auto *command = newCommand(round % 2);
        QPointer<TLocatorThread> alive(command);
        command->PrepareScan([&](const TAnswerList &) { ++deliveries; });
        command->Start();
        firstSend.get_future().wait();
        // The command is abandoned once the first request is out. It must still delete itself,
        // with no delivery and no Terminated.
        command->Abandon();
        ASSERT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 10000));
        EXPECT_EQ(deliveries, 0);
        EXPECT_EQ(terminated, 0);
        // A fresh network for each round keeps the next command from running this round's Sent
        // callback, which refers to a promise that is about to go out of scope.
        network = std::make_shared<TFakeNetwork>();
    }
}

TEST_F(LocatorThreadTest, AbandonFromInsideTheAnswerCallbackEndsTheRun)
{
    // The worker is blocked in this very callback: abandoning must neither wait for it nor
    // let another delivery or Terminated follow.
    int deliveries = 0;
    auto *command = newCommand();
    command->PrepareScan([&](const TAnswerList &) {
        ++deliveries;
        command->Abandon();
    });
    runToEnd(command);
    // One delivery and one request: nothing followed the abandon.
    EXPECT_EQ(deliveries, 1);
    EXPECT_EQ(network->Requests().size(), 1);
    EXPECT_EQ(terminated, 0);
}

TEST_F(LocatorThreadTest, AbandonBeforeStartDeletesTheCommand)
{
    auto *command = newCommand();
    QPointer<TLocatorThread> alive(command);
    command->PrepareScan({});
    command->Abandon();
    // Start after Abandon still ends in deletion, without the port ever being opened.
    command->Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 10000));
    EXPECT_EQ(network->Opened(), 0);
    EXPECT_EQ(terminated, 0);
}

TEST_F(LocatorThreadTest, QuittingTheApplicationDuringAScanDoesNotHang)
{
    int deliveries = 0;
    // A send wait of 60000 keeps the scan running when the quit comes after 20 ms.
    auto *command = newCommand(60000);
    QPointer<TLocatorThread> alive(command);
    command->PrepareScan([&](const TAnswerList &) { ++deliveries; });
    command->Start();
    QTimer::singleShot(20, qApp, &QCoreApplication::quit);
    // exec returns once the timer quits the application.
    QCoreApplication::exec();
    // The command waited for its thread on aboutToQuit and was deleted when exec returned.
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(deliveries, 0);
    EXPECT_EQ(terminated, 0);
}

TEST_F(LocatorThreadTest, DeleteLaterOfARunningCommandOnlyAbandonsIt)
{
    // Deleting the command under its running thread would free it too early; the interface
    // turns a deleteLater() into an abandon, and the command deletes itself once it has ended.
    auto *command = newCommand(60000);
    QPointer<TLocatorThread> alive(command);
    command->PrepareScan({});
    std::promise<void> firstSend;
    // This callback sets the promise on every send. With a 60000 wait only one send happens before
    // the abandon, as the single recorded request confirms.
    network->Sent = [&firstSend](int) { firstSend.set_value(); };
    command->Start();
    firstSend.get_future().wait();
    command->deleteLater();
    ASSERT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 10000));
    EXPECT_EQ(network->Requests().size(), 1);
    EXPECT_EQ(terminated, 0);
}

TEST_F(LocatorThreadTest, AnExceptionOfACallbackEndsTheCommandWithItsText)
{
    network->Respond = [](int, const QByteArray &) {
        return QList<TReceivedDatagram>{answerFrom(u"10.77.0.10"_s, kDoorMac)};
    };
    int deliveries = 0;
    auto *command = newCommand();
    command->PrepareScan([&](const TAnswerList &) {
        ++deliveries;
        // The exception's text becomes the outcome message, and no further send follows.
        throw std::runtime_error("The grid could not take the device");
    });
    runToEnd(command);
    EXPECT_EQ(deliveries, 1);
    EXPECT_EQ(network->Requests().size(), 1);
    EXPECT_EQ(terminated, 1);
    EXPECT_EQ(errors, QStringList{u"The grid could not take the device"_s});
}

int main(int argc, char *argv[])
{
    // The application object provides the event loop that qWaitFor spins while commands report
    // back.
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
