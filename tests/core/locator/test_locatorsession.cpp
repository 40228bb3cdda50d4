/*
 * Exercises TLocatorSession, which lets many transports made by its factory share one locator port
 * over a fake network. The shared TFakeNetwork plays the network. Its Respond callback returns the
 * datagrams that answer each numbered send, and its Sent callback runs as each send goes out. It
 * also records the requests, the send limits, and how often the port was opened or is held. The
 * tests open transports through the session's factory, broadcast on one and read on others with
 * the receive helper. They check that answers fan out, that sends go one at a time, that open
 * errors are shared, that the port is released, that stops end waits promptly, that each
 * transport's queue is bounded, and that an acknowledgement counts only for the command that
 * asked.
 */
#include "fakelocatortransport.h"

#include "core/locator/locatorrequests.h"
#include "core/locator/locatorsession.h"
#include "core/locator/locatorthread.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QtEndian>

#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

constexpr quint16 kFamily = 0x1325;
const quint64 kDoorMac = 0x0001'0011'2233'4455ULL;
const quint64 kGateMac = 0x0001'0011'2233'4466ULL;

// Builds a device answer: a header addressed to all devices, with `source` written big-endian into
// bytes 8 to 15, then option 13 and one request tag per acknowledgement tag. It arrives from `ip`
// on the locator port.
TReceivedDatagram answerFrom(const QString &ip, quint64 source, QList<quint16> ackTags = {})
{
    QByteArray data = BuildRequest(0x81, AllDevices, kFamily);
    qToBigEndian(source, data.data() + 8);
    AddOption(data, 13, TOptionValue::fromU32(0x04030200));
    for (quint16 tag : ackTags)
        AddRequestTag(data, tag);
    return {ip, LocatorPort, u"10.77.0.1"_s, LocatorPort, data};
}

// The payload is the decimal text of `n`, so a test can tell which send produced a datagram by
// comparing Data.
TReceivedDatagram numbered(int n)
{
    return {u"10.77.0.10"_s, LocatorPort, u"10.77.0.1"_s, LocatorPort, QByteArray::number(n)};
}

// Reads what has arrived for `transport` until `count` datagrams are in or the time is up.
QList<TReceivedDatagram> receive(ILocatorTransport &transport, qsizetype count, int ms = 10000)
{
    QList<TReceivedDatagram> received;
    // The stop check ends the wait as soon as `count` datagrams are in, so a full result costs no
    // extra time. Tests that expect fewer pass a short `ms`, because only the deadline can end
    // those waits.
    transport.Receive(
        QDeadlineTimer(ms), [&](const TReceivedDatagram &d) { received.append(d); },
        [&] { return received.size() >= count; });
    return received;
}

std::unique_ptr<ILocatorTransport> openedFrom(const TLocatorSession &session)
{
    // A failed Open fails the test with the error text, but the transport is still returned so the
    // test can go on.
    auto transport = session.TransportFactory()();
    QString error;
    EXPECT_TRUE(transport->Open(error)) << error.toStdString();
    return transport;
}

class LocatorSessionTest : public testing::Test
{
protected:
    TLocatorTransportFactory fakeSocket()
    {
        // Each call of the factory makes a fresh transport on the same network; the lambda holds
        // its own shared_ptr to that network.
        return [net = network] { return std::make_unique<TFakeLocatorTransport>(net); };
    }

    std::shared_ptr<TFakeNetwork> network = std::make_shared<TFakeNetwork>();
};

} // namespace

TEST_F(LocatorSessionTest, EveryOpenTransportReceivesEveryDatagram)
{
    // Every send is answered by the door and then the gate, in that order.
    network->Respond = [](int, const QByteArray &) {
        return QList<TReceivedDatagram>{answerFrom(u"10.77.0.10"_s, kDoorMac),
                                        answerFrom(u"10.77.0.11"_s, kGateMac)};
    };
    TLocatorSession session(fakeSocket());
    auto scan = openedFrom(session);
    auto upload = openedFrom(session);
    // This transport is made but never opened: it must receive nothing, and it does not count as
    // an opening.
    auto notOpened = session.TransportFactory()();

    QString error;
    ASSERT_TRUE(scan->Broadcast(BuildScanRequest(kFamily), {}, error));
    // The one that did not send gets the answers too, as its own socket would have.
    for (ILocatorTransport *transport : {scan.get(), upload.get()}) {
        const auto received = receive(*transport, 2);
        ASSERT_EQ(received.size(), 2);
        EXPECT_EQ(received[0].PeerIP, u"10.77.0.10"_s);
        EXPECT_EQ(received[1].PeerIP, u"10.77.0.11"_s);
        EXPECT_EQ(received[1].Data, answerFrom(u"10.77.0.11"_s, kGateMac).Data);
    }
    EXPECT_TRUE(receive(*notOpened, 1, 100).isEmpty());
    // Two opened transports and one unopened one opened the port just once.
    EXPECT_EQ(network->Opened(), 1);
}

TEST_F(LocatorSessionTest, WhatArrivedBeforeACommandsRequestIsNoAnswerToIt)
{
    // Send n is answered by numbered(n). The three scans therefore bring "0", "1" and "2", and the
    // transferring command's own request, send 3, brings "3".
    network->Respond = [](int send, const QByteArray &) {
        return QList<TReceivedDatagram>{numbered(send)};
    };
    TLocatorSession session(fakeSocket());
    auto transferring = openedFrom(session);
    auto scanning = openedFrom(session);
    QString error;
    for (int n = 0; n < 3; ++n) {
        ASSERT_TRUE(scanning->Broadcast(BuildScanRequest(kFamily), {}, error));
        ASSERT_EQ(receive(*scanning, 1).size(), 1);
    }
    // The three answers wait for the command that did not read; its request ends their wait.
    ASSERT_TRUE(transferring->Broadcast(BuildScanRequest(kFamily), {}, error));
    // The test asks for two datagrams within 300 ms, but only "3" arrives; the three earlier
    // answers are not handed to this transport.
    const auto received = receive(*transferring, 2, 300);
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.first().Data, numbered(3).Data);
}

TEST_F(LocatorSessionTest, SendsGoOutOneAtATimeEachFromItsOwnAdapters)
{
    network->Adapters = {{u"10.77.0.1"_s, u"veth0"_s}, {u"10.78.0.1"_s, u"veth1"_s}};
    std::atomic<int> inFlight = 0;
    std::atomic<int> mostInFlight = 0;
    std::atomic<QThread *> sendThread = nullptr;
    std::atomic<bool> oneThread = true;
    // Runs for each send. It notes any send made from a second thread and counts the sends in
    // progress. The 1 ms sleep gives an overlapping send time to show up in mostInFlight.
    network->Sent = [&](int) {
        QThread *expected = nullptr;
        // The first send stores its thread; a later send from any other thread clears oneThread.
        if (!sendThread.compare_exchange_strong(expected, QThread::currentThread()) &&
            expected != QThread::currentThread())
            oneThread = false;
        mostInFlight = std::max(mostInFlight.load(), ++inFlight);
        QThread::msleep(1);
        --inFlight;
    };
    TLocatorSession session(fakeSocket());

    // Each command sends to its own host, limited either to one adapter address or, with an empty
    // limit, to all of them. With an empty limit it expects to have sent from both adapters.
    const struct
    {
        QString host;
        QStringList limit;
        QMap<QString, QString> sentFrom;
    } commands[] = {
        {u"10.77.0.10"_s, {u"10.77.0.1"_s}, {{u"10.77.0.1"_s, u"veth0"_s}}},
        {u"10.78.0.10"_s, {u"10.78.0.1"_s}, {{u"10.78.0.1"_s, u"veth1"_s}}},
        {u"10.77.0.11"_s, {}, network->Adapters},
    };
    constexpr int kSends = 10;
    std::vector<std::thread> threads;
    // Each thread writes only its own slot, so the results need no lock.
    std::vector<QMap<QString, QString>> sentFrom(std::size(commands));
    for (size_t i = 0; i < std::size(commands); ++i) {
        // Three threads broadcast ten times each, all at once, through one session.
        threads.emplace_back([&, i] {
            auto transport = openedFrom(session);
            transport->LimitSendAddresses(commands[i].limit);
            const TSendBuf request =
                BuildHostRequest(WireCommand::Upload, commands[i].host, kFamily);
            for (int n = 0; n < kSends; ++n) {
                QString error;
                EXPECT_TRUE(transport->Broadcast(request, {}, error));
            }
            sentFrom[i] = transport->SentFrom();
        });
    }
    for (auto &t : threads)
        t.join();

    EXPECT_EQ(mostInFlight.load(), 1);
    EXPECT_TRUE(oneThread.load());
    const auto requests = network->Requests();
    const auto limits = network->SendAddresses();
    ASSERT_EQ(requests.size(), qsizetype(std::size(commands)) * kSends);
    for (size_t i = 0; i < std::size(commands); ++i) {
        // Each host's request must appear ten times. At every position where it appears, the
        // recorded send limit must be that command's own limit.
        const TSendBuf request = BuildHostRequest(WireCommand::Upload, commands[i].host, kFamily);
        EXPECT_EQ(requests.count(request), kSends);
        for (qsizetype r = 0; r < requests.size(); ++r) {
            if (requests[r] == request) {
                EXPECT_EQ(limits[r], commands[i].limit) << commands[i].host.toStdString();
            }
        }
        // SentFrom maps each address a transport sent from to that adapter's name.
        EXPECT_EQ(sentFrom[i], commands[i].sentFrom) << commands[i].host.toStdString();
    }
}

TEST_F(LocatorSessionTest, OpenErrorReachesEveryOpenUntilThePortOpens)
{
    // While this is set, every opening of the port fails with this text.
    network->OpenError = u"The bound address is already in use"_s;
    TLocatorSession session(fakeSocket());
    auto first = session.TransportFactory()();
    auto second = session.TransportFactory()();
    for (ILocatorTransport *transport : {first.get(), second.get()}) {
        QString error;
        // Each transport reports the same text, and a broadcast on a transport that failed to open
        // fails too.
        EXPECT_FALSE(transport->Open(error));
        EXPECT_EQ(error, u"The bound address is already in use"_s);
        EXPECT_FALSE(transport->Broadcast(BuildScanRequest(kFamily), {}, error));
    }
    EXPECT_EQ(network->Opened(), 0);

    // Clearing the error lets the next opens succeed, and both transports share one opening of the
    // port.
    network->OpenError.clear();
    QString error;
    EXPECT_TRUE(first->Open(error));
    EXPECT_TRUE(second->Open(error));
    EXPECT_EQ(network->Opened(), 1);
}

TEST_F(LocatorSessionTest, ThePortIsFreeOnceTheLastTransportIsGone)
{
    // Exclusive lets only one session hold the port at a time; otherProgram plays a second
    // program.
    network->Exclusive = true;
    TLocatorSession session(fakeSocket());
    TLocatorSession otherProgram(fakeSocket());
    auto first = openedFrom(session);
    auto second = openedFrom(session);

    auto waiting = otherProgram.TransportFactory()();
    QString error;
    EXPECT_FALSE(waiting->Open(error));
    EXPECT_EQ(error, u"The bound address is already in use"_s);

    // Held stays at 1 while the second transport still holds the port.
    first.reset();
    EXPECT_EQ(network->Held(), 1);
    second.reset(); // returns once the socket has closed
    EXPECT_EQ(network->Held(), 0);
    EXPECT_TRUE(waiting->Open(error)) << error.toStdString();

    // The session opens again for a later command, once the port is free again.
    auto later = session.TransportFactory()();
    // The session cannot open while otherProgram holds the port, and it succeeds once `waiting` is
    // gone. Opened counts three openings: the session, then otherProgram, then the session again.
    EXPECT_FALSE(later->Open(error));
    waiting.reset();
    EXPECT_TRUE(later->Open(error)) << error.toStdString();
    EXPECT_EQ(network->Opened(), 3);
}

TEST_F(LocatorSessionTest, AStopCheckEndsTheWaitsPromptly)
{
    network->StallSend = 0;
    TLocatorSession session(fakeSocket());
    auto stalled = openedFrom(session);
    auto behind = openedFrom(session);
    auto after = openedFrom(session);
    // Stops each wait in turn and tells how long it took to end.
    struct TStop
    {
        // Set is atomic because the waiting thread reads it through Check while the test thread
        // sets it.
        std::atomic<bool> Set = false;
        QElapsedTimer Since;
        qint64 TookMs = -1;
        TStopCheck Check() const
        {
            // The check reads the flag each time it is called, so setting Set ends the wait
            // without any other signal.
            return [this] { return Set.load(); };
        }
        // Timing runs only from setting the flag to the end of the join, so TookMs measures how
        // promptly the wait noticed the stop.
        void Stop(std::thread &waiting)
        {
            Since.start();
            Set = true;
            waiting.join();
            TookMs = Since.elapsed();
        }
    } stopStalled, stopBehind, stopReceive;

    const auto broadcast = [](ILocatorTransport &transport, const TStop &stop) {
        // The error starts non-empty so the test can see that a stopped broadcast clears it: a
        // stop returns false without any error text.
        QString error = u"unset"_s;
        EXPECT_FALSE(transport.Broadcast(BuildScanRequest(kFamily), stop.Check(), error));
        EXPECT_TRUE(error.isEmpty());
    };
    // The first send cannot go out, so the second one waits in the queue behind it.
    std::thread first([&] { broadcast(*stalled, stopStalled); });
    // Waiting until the network has the first request makes sure the second broadcast queues
    // behind it instead of going first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return network->Requests().size() == 1; }, 10000));
    std::thread second([&] { broadcast(*behind, stopBehind); });
    std::thread third([&] { after->Receive(QDeadlineTimer(60000), {}, stopReceive.Check()); });
    // This gives the second and third threads time to reach their waits before any stop.
    QThread::msleep(100);
    // The queued send is stopped first, while the stalled send still holds the socket, so what is
    // timed is its wait in the queue.
    stopBehind.Stop(second);
    stopStalled.Stop(first);
    stopReceive.Stop(third);
    for (const TStop *stop : {&stopBehind, &stopStalled, &stopReceive})
        EXPECT_LT(stop->TookMs, 2000);

    // The stalled send gave up the socket, and the one that waited behind it was never sent.
    QString error;
    EXPECT_TRUE(after->Broadcast(BuildScanRequest(kFamily), {}, error));
    // There are two requests in all: the stalled one and this one.
    EXPECT_EQ(network->Requests().size(), 2);
}

TEST_F(LocatorSessionTest, ACommandThatDoesNotReadKeepsOnlyTheBoundedShare)
{
    // This is a hundred more datagrams than one transport may queue, and all of them answer the
    // first send only.
    constexpr int kCount = TLocatorSession::MaxQueuedDatagrams + 100;
    network->Respond = [](int send, const QByteArray &) {
        QList<TReceivedDatagram> flood;
        if (send > 0)
            return flood;
        flood.reserve(kCount);
        for (int n = 0; n < kCount; ++n)
            flood.append(numbered(n));
        return flood;
    };
    TLocatorSession session(fakeSocket());
    auto sending = openedFrom(session);
    auto busy = openedFrom(session);
    QString error;
    ASSERT_TRUE(sending->Broadcast(BuildScanRequest(kFamily), {}, error));
    // The second request goes out only once the first one's answers have been handed out.
    ASSERT_TRUE(sending->Broadcast(BuildScanRequest(kFamily), {}, error));

    // The busy one gets the oldest datagrams; the ones beyond its share were set aside.
    const auto kept = receive(*busy, TLocatorSession::MaxQueuedDatagrams, 60000);
    // Exactly MaxQueuedDatagrams arrive, numbered(0) through numbered(MaxQueuedDatagrams - 1); the
    // last hundred are gone.
    ASSERT_EQ(kept.size(), TLocatorSession::MaxQueuedDatagrams);
    EXPECT_EQ(kept.first().Data, numbered(0).Data);
    EXPECT_EQ(kept.last().Data, numbered(TLocatorSession::MaxQueuedDatagrams - 1).Data);
    // A short wait confirms that nothing beyond the share is held back.
    EXPECT_TRUE(receive(*busy, 1, 100).isEmpty());
}

// Two uploads at once through one port, where only the first device acknowledges: its answer
// reaches both commands, and must count only for the command that asked it.
TEST_F(LocatorSessionTest, AnAcknowledgementCountsOnlyForTheDeviceThatWasAsked)
{
    const QString door = u"10.77.0.10"_s;
    const QString gate = u"10.77.0.11"_s;
    const TSendBuf askDoor = BuildHostRequest(WireCommand::Upload, door, kFamily);
    const TSendBuf askGate = BuildHostRequest(WireCommand::Upload, gate, kFamily);
    // Only the door's request is answered, and that answer carries the UploadAlt tag. It reaches
    // both commands through the shared port.
    network->Respond = [&](int, const QByteArray &request) {
        if (request == askDoor)
            return QList<TReceivedDatagram>{answerFrom(door, kDoorMac, {AckTag::UploadAlt})};
        return QList<TReceivedDatagram>{};
    };
    TLocatorSession session(fakeSocket());

    QMap<QString, bool> acknowledged;
    int running = 0;
    // Sets a command up as an upload and counts it as running until its Terminated signal arrives.
    const auto start = [&](const QString &host, int sendWait) {
        auto *command = new TLocatorThread;
        command->SetSendWait(sendWait);
        command->SetFamily(kFamily);
        command->SetFtpLogins({});
        command->SetTransportFactory(session.TransportFactory());
        // A name the device takes under no firmware name: the upload ends after the
        // acknowledgement, before any transfer.
        command->PrepareFtpUpgrade(host, u"/nowhere/notes.txt"_s, {});
        QObject::connect(command, &ILocatorCommand::Terminated, command,
                         [&acknowledged, &running, host](const TCommandOutcome &outcome) {
                             acknowledged[host] = outcome.Acknowledged;
                             --running;
                         });
        ++running;
        command->Start();
    };
    // The gate's command listens while the door acknowledges.
    start(gate, 1500);
    // The gate's send wait of 1500 keeps it listening while the door, started only once the gate's
    // request is out, acknowledges with a short wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return network->Requests().contains(askGate); }, 10000));
    start(door, 5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return running == 0; }, 20000));

    // The door is acknowledged; the gate, which saw the same answer, is not.
    EXPECT_EQ(acknowledged, (QMap<QString, bool>{{door, true}, {gate, false}}));
    // Both commands used one opening, and the port is released once both have ended.
    EXPECT_EQ(network->Opened(), 1);
    EXPECT_EQ(network->Held(), 0);
}

int main(int argc, char *argv[])
{
    // The application object provides the event loop that qWaitFor spins while commands report
    // back.
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
