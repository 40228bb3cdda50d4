#pragma once

#include "core/locator/locatortransport.h"

#include <QList>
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
    int FailSend = -1; // this send fails with SendError
    QString SendError;
    // Called on the worker thread after each send has been recorded.
    std::function<void(int send)> Sent;

    QList<QByteArray> Requests() const
    {
        QMutexLocker lock(&m_mutex);
        return m_requests;
    }
    int Opened() const
    {
        QMutexLocker lock(&m_mutex);
        return m_opened;
    }

    int Record(const QByteArray &request)
    {
        QMutexLocker lock(&m_mutex);
        m_requests.append(request);
        return int(m_requests.size()) - 1;
    }
    void RecordOpen()
    {
        QMutexLocker lock(&m_mutex);
        ++m_opened;
    }

private:
    mutable QMutex m_mutex;
    QList<QByteArray> m_requests;
    int m_opened = 0;
};

class TFakeLocatorTransport final : public ILocatorTransport
{
public:
    explicit TFakeLocatorTransport(std::shared_ptr<TFakeNetwork> network)
        : m_network(std::move(network))
    {
    }

    bool Open(QString &error) override
    {
        if (!m_network->OpenError.isEmpty()) {
            error = m_network->OpenError;
            return false;
        }
        m_network->RecordOpen();
        return true;
    }

    bool Broadcast(const TSendBuf &request, const TStopCheck &, QString &error) override
    {
        const int send = m_network->Record(request);
        if (m_network->Sent)
            m_network->Sent(send);
        if (send == m_network->FailSend) {
            error = m_network->SendError;
            return false;
        }
        if (m_network->Respond)
            m_pending.append(m_network->Respond(send, request));
        return true;
    }

    void LimitSendAddresses(const QStringList &addresses) override { m_sendAddresses = addresses; }
    QMap<QString, QString> SentFrom() const override
    {
        return {{QStringLiteral("10.77.0.1"), QStringLiteral("veth0")}};
    }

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
};
