#include "core/transfer/tftpclient.h"
#include "core/transfer/tftppacket.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QMutex>
#include <QTemporaryDir>
#include <QThread>
#include <QUdpSocket>
#include <QtEndian>

#include <atomic>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

quint16 ShortAt(const QByteArray &datagram, qsizetype offset)
{
    return qFromBigEndian<quint16>(datagram.constData() + offset);
}

QByteArray Short(quint16 value)
{
    const char bytes[] = {char(value >> 8), char(value & 0xff)};
    return QByteArray(bytes, 2);
}

// A TFTP server on 127.0.0.1 that plays a script, on a thread of its own while the sender runs
// on the test's: every write request gets a transfer socket of its own (a new transfer
// identifier), as real servers do.
class TScriptedServer
{
public:
    // Copies of each acknowledgement.
    int AckCopies = 1;
    // Data blocks with a larger payload never arrive (their IP fragments are lost).
    int LostAbove = 0;
    // When set, every request is answered with this error text.
    QByteArray ErrorText;

    struct TTransfer
    {
        std::unique_ptr<QUdpSocket> Socket;
        QHostAddress Client;
        quint16 ClientPort = 0;
        int AskedBlockSize = 0; // 0: a request without options
        int BlockSize = Tftp::DefaultBlockSize;
        quint16 Expected = 1;
        bool Done = false;
        QByteArray Received;
        QMap<quint16, int> DataCount;
        int ErrorsFromClient = 0;
    };

    ~TScriptedServer() { Stop(); }

    quint16 Start()
    {
        std::atomic<int> port = -1;
        m_thread.reset(QThread::create([this, &port] { Run(port); }));
        m_thread->start();
        while (port.load() < 0)
            QThread::yieldCurrentThread();
        return quint16(port.load());
    }

    // Ends the script; the transfers can be read afterwards.
    void Stop()
    {
        if (!m_thread)
            return;
        m_stop = true;
        m_thread->wait();
        m_thread.reset();
    }

    const std::vector<TTransfer> &Transfers() const { return m_transfers; }

private:
    void Run(std::atomic<int> &port)
    {
        QUdpSocket main;
        main.bind(QHostAddress::LocalHost, 0);
        port = main.localPort();
        while (!m_stop) {
            if (main.waitForReadyRead(5))
                while (main.hasPendingDatagrams())
                    TakeRequest(main);
            for (std::size_t i = 0; i < m_transfers.size(); ++i) {
                QUdpSocket &socket = *m_transfers[i].Socket;
                if (socket.waitForReadyRead(1))
                    while (socket.hasPendingDatagrams())
                        TakeDatagram(m_transfers[i]);
            }
        }
        for (TTransfer &transfer : m_transfers)
            transfer.Socket.reset();
    }

    void TakeRequest(QUdpSocket &main)
    {
        QHostAddress from;
        quint16 port = 0;
        QByteArray datagram(65536, Qt::Uninitialized);
        datagram.resize(main.readDatagram(datagram.data(), datagram.size(), &from, &port));
        if (datagram.size() < 2 || ShortAt(datagram, 0) != quint16(Tftp::Opcode::WriteRequest))
            return;
        const QList<QByteArray> strings = datagram.sliced(2).split('\0');
        TTransfer transfer;
        transfer.Socket = std::make_unique<QUdpSocket>();
        transfer.Socket->bind(QHostAddress::LocalHost, 0);
        transfer.Client = from;
        transfer.ClientPort = port;
        for (qsizetype i = 2; i + 1 < strings.size(); i += 2)
            if (strings[i].toLower() == "blksize")
                transfer.AskedBlockSize = strings[i + 1].toInt();
        if (!ErrorText.isNull()) {
            transfer.Socket->writeDatagram(
                Tftp::EncodeError(Tftp::ErrorCode::NotDefined, ErrorText), from, port);
        } else if (transfer.AskedBlockSize > 0) {
            // A transfer given up earlier may still resend its own option acknowledgement, late:
            // it must not take over the new one.
            if (!m_transfers.empty())
                SendOptionAck(m_transfers.back());
            transfer.BlockSize = transfer.AskedBlockSize;
            SendOptionAck(transfer);
        } else {
            transfer.Socket->writeDatagram(Short(quint16(Tftp::Opcode::Ack)) + Short(0), from,
                                           port);
        }
        m_transfers.push_back(std::move(transfer));
    }

    static void SendOptionAck(TTransfer &transfer)
    {
        QByteArray ack = Short(quint16(Tftp::Opcode::OptionAck));
        ack.append("blksize", 8);
        ack.append(QByteArray::number(transfer.BlockSize));
        ack.append('\0');
        transfer.Socket->writeDatagram(ack, transfer.Client, transfer.ClientPort);
    }

    void TakeDatagram(TTransfer &transfer)
    {
        QByteArray datagram(65536, Qt::Uninitialized);
        datagram.resize(transfer.Socket->readDatagram(datagram.data(), datagram.size()));
        if (datagram.size() < 4)
            return;
        const quint16 opcode = ShortAt(datagram, 0);
        if (opcode == quint16(Tftp::Opcode::Error)) {
            ++transfer.ErrorsFromClient;
            return;
        }
        if (opcode != quint16(Tftp::Opcode::Data))
            return;
        const quint16 block = ShortAt(datagram, 2);
        const QByteArray payload = datagram.sliced(4);
        if (LostAbove > 0 && payload.size() > LostAbove) {
            // The server never saw block 1 and asks again with its option acknowledgement.
            if (transfer.AskedBlockSize > 0 && transfer.Expected == 1)
                SendOptionAck(transfer);
            return;
        }
        ++transfer.DataCount[block];
        const QByteArray ack = Short(quint16(Tftp::Opcode::Ack)) + Short(block);
        if (block == transfer.Expected && !transfer.Done) {
            transfer.Received += payload;
            ++transfer.Expected;
            transfer.Done = payload.size() < transfer.BlockSize;
            for (int copy = 0; copy < AckCopies; ++copy)
                transfer.Socket->writeDatagram(ack, transfer.Client, transfer.ClientPort);
        } else {
            transfer.Socket->writeDatagram(ack, transfer.Client, transfer.ClientPort);
        }
    }

    std::unique_ptr<QThread> m_thread;
    std::atomic<bool> m_stop = false;
    std::vector<TTransfer> m_transfers;
};

class TftpSender : public ::testing::Test
{
protected:
    QString File(qint64 size)
    {
        QByteArray bytes(size, Qt::Uninitialized);
        for (qint64 i = 0; i < size; ++i)
            bytes[i] = char((i * 7919) >> 3);
        m_content = bytes;
        const QString path = m_dir.filePath(u"image.bin"_s);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    bool Put(TScriptedServer &server, const QString &path, QString &error)
    {
        TTftpClient client(u"127.0.0.1"_s, server.Start());
        client.SetLocalAddress(u"127.0.0.1"_s);
        const bool ok = client.Put(path, u"/"_s, error);
        server.Stop();
        return ok;
    }

    QTemporaryDir m_dir;
    QByteArray m_content;
};

TEST_F(TftpSender, ADuplicatedAcknowledgementSendsNoBlockAgain)
{
    // Each acknowledgement twice: a sender that answered the copy with the next block again
    // would send every block from the second on twice (the Sorcerer's Apprentice).
    constexpr int Blocks = 64;
    const QString path = File(Blocks * 1500 + 100);
    TScriptedServer server;
    server.AckCopies = 2;
    QString error;
    ASSERT_TRUE(Put(server, path, error)) << error.toStdString();
    ASSERT_EQ(server.Transfers().size(), 1u);
    const auto &transfer = server.Transfers().front();
    EXPECT_EQ(transfer.Received, m_content);
    EXPECT_EQ(transfer.DataCount.size(), Blocks + 1);
    // A block may be resent once after a real silence (a loaded machine starves the server's
    // thread); the apprentice's copies are one per block.
    int sentAgain = 0;
    for (int count : transfer.DataCount)
        sentAgain += count - 1;
    EXPECT_LT(sentAgain, Blocks / 8) << "blocks sent more than once";
}

TEST_F(TftpSender, TheServersErrorTextIsShortenedAndMadeHarmless)
{
    struct TCase
    {
        const char *name;
        QByteArray sent;
        QString shown;
    };
    const TCase cases[] = {
        {"short", "Disk full"_ba, u"Disk full"_s},
        {"terminal escapes", "no\x1b]0;owned\x07room"_ba, u"no\ufffd]0;owned\ufffdroom"_s},
        {"60,000 bytes", QByteArray(60000, 'x'), QString(200, u'x') + u"\u2026"_s},
        {"201 bytes", QByteArray(201, 'y'), QString(200, u'y') + u"\u2026"_s},
        {"200 bytes", QByteArray(200, 'z'), QString(200, u'z')},
    };
    const QString path = File(3000);
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        TScriptedServer server;
        server.ErrorText = c.sent;
        QString error;
        EXPECT_FALSE(Put(server, path, error));
        EXPECT_EQ(error, c.shown);
    }
}

TEST_F(TftpSender, AFirstBlockNeverAcknowledgedAsksAgainForSmallerBlocks)
{
    // Blocks above the size that arrives are lost as a whole, as a datagram is whose IP
    // fragments are dropped; the server resends its option acknowledgement meanwhile.
    struct TCase
    {
        const char *name;
        int arrivesUpTo;
        QList<int> requests; // block sizes asked for, 0 for a request without options
    };
    const TCase cases[] = {
        {"1468 arrives", 1468, {1500, 1468}},
        {"only 512 arrives", 512, {1500, 1468, 0}},
    };
    const QString path = File(5000);
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        TScriptedServer server;
        server.LostAbove = c.arrivesUpTo;
        QString error;
        EXPECT_TRUE(Put(server, path, error)) << error.toStdString();
        const auto &transfers = server.Transfers();
        QList<int> requests;
        for (const auto &transfer : transfers)
            requests.append(transfer.AskedBlockSize);
        EXPECT_EQ(requests, c.requests);
        ASSERT_FALSE(transfers.empty());
        EXPECT_EQ(transfers.back().Received, m_content);
        for (std::size_t i = 0; i + 1 < transfers.size(); ++i) {
            EXPECT_TRUE(transfers[i].Received.isEmpty()) << "a given-up transfer took data";
            EXPECT_GE(transfers[i].ErrorsFromClient, 1) << "a given-up transfer was not told";
        }
    }
}

TEST_F(TftpSender, BlocksThatNeverArriveInAnySizeEndInATimeOut)
{
    const QString path = File(5000);
    TScriptedServer server;
    server.LostAbove = 1;
    TTftpClient client(u"127.0.0.1"_s, server.Start());
    client.SetReceiveTimeout(1500);
    QString error;
    EXPECT_FALSE(client.Put(path, u"/"_s, error));
    server.Stop();
    EXPECT_TRUE(error.startsWith(u"Timed out: no acknowledgement from 127.0.0.1"_s))
        << error.toStdString();
}

} // namespace
