#pragma once

#include "core/locator/locatortransport.h"

#include <QList>
#include <QMap>
#include <QMutex>
#include <QThread>

#include <functional>
#include <memory>
#include <utility>

// What a fake network saw and how it answers; shared by the test and the transport that a
// worker creates on its own thread.
struct TFakeNetwork
{
    // Answers to the request of the given send (0-based); delivered as if received.
    std::function<QList<TReceivedDatagram>(int send, const QByteArray &request)> Respond;
    QString OpenError; // non-empty: Open fails with it
    // Only one transport at a time may hold the port, as only one socket may hold the real one.
    bool Exclusive = false;
    int FailSend = -1; // this send fails with SendError
    QString SendError;
    // This send waits, as behind a full send queue, until its stop check holds.
    int StallSend = -1;
    // The machine's adapters: address -> name.
    QMap<QString, QString> Adapters{{QStringLiteral("10.77.0.1"), QStringLiteral("veth0")}};
    // Called on the worker thread after each send has been recorded.
    std::function<void(int send)> Sent;

    QList<QByteArray> Requests() const
    {
        QMutexLocker lock(&m_mutex);
        return m_requests;
    }
    // The local addresses each request was limited to, in the order of Requests.
    QList<QStringList> SendAddresses() const
    {
        QMutexLocker lock(&m_mutex);
        return m_sendAddresses;
    }
    int Opened() const
    {
        QMutexLocker lock(&m_mutex);
        return m_opened;
    }
    // How many transports hold the port now.
    int Held() const
    {
        QMutexLocker lock(&m_mutex);
        return m_held;
    }

    int Record(const QByteArray &request, const QStringList &sendAddresses)
    {
        QMutexLocker lock(&m_mutex);
        m_requests.append(request);
        m_sendAddresses.append(sendAddresses);
        return int(m_requests.size()) - 1;
    }
    bool TakePort()
    {
        QMutexLocker lock(&m_mutex);
        if (Exclusive && m_held > 0)
            return false;
        ++m_opened;
        ++m_held;
        return true;
    }
    void ReleasePort()
    {
        QMutexLocker lock(&m_mutex);
        --m_held;
    }

private:
    mutable QMutex m_mutex;
    QList<QByteArray> m_requests;
    QList<QStringList> m_sendAddresses;
    int m_opened = 0;
    int m_held = 0;
};

class TFakeLocatorTransport final : public ILocatorTransport
{
public:
    explicit TFakeLocatorTransport(std::shared_ptr<TFakeNetwork> network)
        : m_network(std::move(network))
    {
    }

    ~TFakeLocatorTransport() override
    {
        if (m_open)
            m_network->ReleasePort();
    }

    bool Open(QString &error) override
    {
        if (!m_network->OpenError.isEmpty()) {
            error = m_network->OpenError;
            return false;
        }
        if (!m_network->TakePort()) {
            error = QStringLiteral("The bound address is already in use");
            return false;
        }
        m_open = true;
        return true;
    }

    bool Broadcast(const TSendBuf &request, const TStopCheck &stop, QString &error) override
    {
        const int send = m_network->Record(request, m_sendAddresses);
        if (m_network->Sent)
            m_network->Sent(send);
        if (send == m_network->FailSend) {
            error = m_network->SendError;
            return false;
        }
        if (send == m_network->StallSend) {
            while (!stop())
                QThread::msleep(1);
            error.clear();
            return false;
        }
        for (auto it = m_network->Adapters.cbegin(); it != m_network->Adapters.cend(); ++it) {
            if (m_sendAddresses.isEmpty() || m_sendAddresses.contains(it.key()))
                m_sentFrom.insert(it.key(), it.value());
        }
        if (m_network->Respond)
            m_pending.append(m_network->Respond(send, request));
        return true;
    }

    void LimitSendAddresses(const QStringList &addresses) override { m_sendAddresses = addresses; }
    QMap<QString, QString> SentFrom() const override { return m_sentFrom; }

    // Hands over the answers to the last request at once, then waits out the deadline.
    void Receive(const QDeadlineTimer &deadline, const TDatagramHandler &handler,
                 const TStopCheck &stop) override
    {
        const QList<TReceivedDatagram> pending = std::exchange(m_pending, {});
        for (const TReceivedDatagram &datagram : pending)
            handler(datagram);
        while (!deadline.hasExpired() && !stop())
            QThread::msleep(1);
    }

private:
    std::shared_ptr<TFakeNetwork> m_network;
    QList<TReceivedDatagram> m_pending;
    QStringList m_sendAddresses;
    QMap<QString, QString> m_sentFrom;
    bool m_open = false;
};
