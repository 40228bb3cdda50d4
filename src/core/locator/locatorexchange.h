#pragma once

#include "core/locator/commandoutcome.h"
#include "core/locator/locatortransport.h"
#include "core/locator/lockedanswerlist.h"

#include <memory>

// The exchange of locator datagrams of one command run, on the worker thread: sending a
// request, waiting for the answers and looking at what came. Failures throw TCommandError,
// an abandoned run throws TCommandAbandoned.
class TLocatorExchange
{
public:
    TLocatorExchange(std::unique_ptr<ILocatorTransport> transport, quint16 family, int sendWait,
                     TStopCheck abandoned);

    quint16 Family() const { return m_family; }

    // Opens the locator port.
    void Open();
    // Sends the request as one broadcast, then waits the send wait for answers.
    void SendRequest(const TSendBuf &request);
    // Waits without sending (the end of an upload), still taking answers.
    void Sleep(int milliseconds);

    bool HasTag(quint16 tag) const { return m_answers.HasTag(tag); }
    bool HasTagFrom(quint16 tag, const QString &peerIP, quint64 source = 0) const
    {
        return m_answers.HasTagFrom(tag, peerIP, source);
    }
    bool HasAnswerFrom(quint64 address) const { return m_answers.HasAnswerFrom(address); }
    const TLockedAnswerList &Answers() const { return m_answers; }
    TExchangeCounts Counts() const;
    QMap<QString, QString> SentFrom() const { return m_transport->SentFrom(); }
    void LimitSendAddresses(const QStringList &addresses)
    {
        m_transport->LimitSendAddresses(addresses);
    }
    void ThrowIfAbandoned() const;
    bool IsAbandoned() const { return m_abandoned(); }

private:
    void AnswerReceived(const TReceivedDatagram &datagram);

    std::unique_ptr<ILocatorTransport> m_transport;
    quint16 m_family;
    int m_sendWait;
    TStopCheck m_abandoned;
    TLockedAnswerList m_answers;
    TExchangeCounts m_counts; // worker thread only
};
