#include "core/transfer/ftpclient.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QMutex>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <atomic>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The control connection of an FTP server on 127.0.0.1, on a thread of its own: it logs in
// anybody, refuses every delete and, when told to, freezes after the refusal (a device whose
// firmware hung): the connection stays open, nothing more is answered.
class TScriptedFtpPeer
{
public:
    explicit TScriptedFtpPeer(bool freezeAfterRefusal) : m_freeze(freezeAfterRefusal) {}
    ~TScriptedFtpPeer() { Stop(); }

    quint16 Start()
    {
        std::atomic<int> port = -1;
        m_thread.reset(QThread::create([this, &port] { Run(port); }));
        m_thread->start();
        while (port.load() < 0)
            QThread::yieldCurrentThread();
        return quint16(port.load());
    }

    void Stop()
    {
        if (!m_thread)
            return;
        m_stop = true;
        m_thread->wait();
        m_thread.reset();
    }

    QStringList Commands() const
    {
        QMutexLocker lock(&m_mutex);
        return m_commands;
    }

private:
    void Run(std::atomic<int> &port)
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        port = server.serverPort();
        while (!m_stop && !server.waitForNewConnection(20)) {
        }
        if (m_stop)
            return;
        std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
        socket->write("220 Scripted peer ready.\r\n");
        socket->waitForBytesWritten(1000);
        bool frozen = false;
        while (!m_stop && socket->state() == QAbstractSocket::ConnectedState) {
            if (!socket->canReadLine() && !socket->waitForReadyRead(20))
                continue;
            while (socket->canReadLine()) {
                const QByteArray line = socket->readLine().trimmed();
                const QByteArray verb = line.split(' ').value(0).toUpper();
                {
                    QMutexLocker lock(&m_mutex);
                    m_commands.append(QString::fromLatin1(verb));
                }
                if (frozen)
                    continue;
                socket->write(Reply(verb));
                socket->waitForBytesWritten(1000);
                frozen = verb == "DELE" && m_freeze;
            }
        }
    }

    static QByteArray Reply(const QByteArray &verb)
    {
        if (verb == "USER")
            return "331 Password required.\r\n";
        if (verb == "PASS")
            return "230 Logged in.\r\n";
        if (verb == "PWD")
            return "257 \"/\" is the current folder.\r\n";
        if (verb == "DELE")
            return "550 No such file or directory.\r\n";
        if (verb == "QUIT")
            return "221 Goodbye.\r\n";
        return "200 OK.\r\n";
    }

    const bool m_freeze;
    std::unique_ptr<QThread> m_thread;
    std::atomic<bool> m_stop = false;
    mutable QMutex m_mutex;
    QStringList m_commands;
};

struct TClosingCase
{
    const char *name;
    bool frozen;
    bool cancelled;
};

class FtpClientClosing : public ::testing::TestWithParam<TClosingCase>
{
};

// A session whose step failed is closed with QUIT, but a device that froze after the failure
// holds the user no longer than the closing wait, and a cancel ends even that at once. The
// stall time-out and the closing wait here are a minute each, so that a close that waited for
// either shows as such on any machine.
TEST_P(FtpClientClosing, AfterARefusedStep)
{
    const TClosingCase &c = GetParam();
    TScriptedFtpPeer peer(c.frozen);
    TFtpClient client(u"127.0.0.1"_s, TFtpLogin{"user"_ba, u"secret"_s}, peer.Start());
    client.SetStallTimeout(60000);
    if (c.cancelled)
        client.SetClosingTimeout(60000);
    std::atomic<bool> cancelled = false;
    TTransferEvents events;
    events.Cancelled = [&cancelled] { return cancelled.load(); };
    client.SetEvents(events);
    QString error;
    ASSERT_TRUE(client.Connect(error)) << error.toStdString();
    EXPECT_FALSE(client.Delete(u"nothing.cfg"_s, error));
    EXPECT_EQ(error, u"550 No such file or directory."_s);
    cancelled = c.cancelled;
    QElapsedTimer closing;
    closing.start();
    client.Disconnect();
    const qint64 took = closing.elapsed();
    peer.Stop();
    if (c.frozen)
        EXPECT_LT(took, 30000) << "the close waited for a frozen device";
    else
        EXPECT_EQ(peer.Commands().value(peer.Commands().size() - 1), u"QUIT"_s)
            << peer.Commands().join(u' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, FtpClientClosing,
                         ::testing::Values(TClosingCase{"Answering", false, false},
                                           TClosingCase{"Frozen", true, false},
                                           TClosingCase{"FrozenAndCancelled", true, true}),
                         [](const auto &param) { return std::string(param.param.name); });

} // namespace
