/*
 * Runs the request and wait cycle of a command over an ILocatorTransport: SendRequest broadcasts
 * and then Sleep receives for the send wait, passing each datagram to AnswerReceived, which files
 * it in the bounded answer list or counts it as set aside, another family's or malformed. The
 * abandon check is polled before sending, after a failed broadcast and after every wait, and
 * becomes TCommandAbandoned, so a quitting program ends the command without a report.
 */
#include "core/locator/locatorexchange.h"

#include <QtEndian>

#include "core/locator/commanderror.h"
#include "core/logging/logcategories.h"

using namespace Qt::StringLiterals;

TLocatorExchange::TLocatorExchange(std::unique_ptr<ILocatorTransport> transport, quint16 family,
                                   int sendWait, TStopCheck abandoned)
    : m_transport(std::move(transport)), m_family(family), m_sendWait(sendWait),
      m_abandoned(std::move(abandoned))
{
}

void TLocatorExchange::ThrowIfAbandoned() const
{
    if (m_abandoned())
        throw TCommandAbandoned();
}

void TLocatorExchange::Open()
{
    QString error;
    if (!m_transport->Open(error))
        throw TCommandError(error);
}

void TLocatorExchange::SendRequest(const TSendBuf &request)
{
    ThrowIfAbandoned();
    qCDebug(lcLocator).noquote() << u"request sent: "_s +
                                        QString::fromLatin1(QByteArray(request).toHex(' '));
    QString error;
    // A broadcast that failed because the command was abandoned ends as TCommandAbandoned, not as
    // a connection error.
    if (!m_transport->Broadcast(request, m_abandoned, error)) {
        ThrowIfAbandoned();
        throw TCommandError(error);
    }
    Sleep(m_sendWait);
}

void TLocatorExchange::Sleep(int milliseconds)
{
    m_transport->Receive(
        QDeadlineTimer(milliseconds),
        [this](const TReceivedDatagram &datagram) { AnswerReceived(datagram); }, m_abandoned);
    // Receive is handed the abandon check too; once it returns, an abandoned command throws
    // instead of going on.
    ThrowIfAbandoned();
}

TExchangeCounts TLocatorExchange::Counts() const
{
    TExchangeCounts counts = m_counts;
    // The answer list keeps its own set-aside tally, so it is merged in on each call.
    counts.SetAside = m_answers.SetAsideSoFar();
    return counts;
}

void TLocatorExchange::AnswerReceived(const TReceivedDatagram &datagram)
{
    ++m_counts.Received;
    const auto taken = [&datagram](const QString &how) {
        qCDebug(lcLocator).noquote() << u"answer from %1:%2 on %3: %4 (%5 bytes)"_s.arg(
            datagram.PeerIP, QString::number(datagram.PeerPort), datagram.LocalIP, how,
            QString::number(datagram.Data.size()));
    };
    // The sender's Source sits in the header; a datagram too short to hold it is refused by
    // the decoding anyway.
    const quint64 source =
        datagram.Data.size() >= 16 ? qFromBigEndian<quint64>(datagram.Data.constData() + 8) : 0;
    // The bound is tested before decoding, so a sender over its limit costs no parse.
    if (!m_answers.HasRoomFor(datagram.PeerIP, source)) {
        m_answers.SetAside(datagram.PeerIP, source);
        taken(u"set aside, too many from that sender"_s);
        return;
    }
    if (auto answer = ParseAnswer(datagram.PeerIP, datagram.PeerPort, datagram.LocalIP,
                                  datagram.LocalPort, datagram.Data, m_family)) {
        // An answer the list refuses is neither counted as accepted nor logged.
        if (m_answers.Append(std::move(answer))) {
            ++m_counts.Accepted;
            taken(u"taken"_s);
        }
        return;
    }
    // Told apart only for the summary: another edition's devices answer the same broadcast.
    if (const auto family = AnswerFamily(datagram.Data); family && *family != m_family) {
        ++m_counts.OtherFamily[*family];
        taken(u"another edition's (family %1)"_s.arg(*family, 4, 16, QChar(u'0')));
    } else {
        ++m_counts.Malformed;
        taken(u"malformed"_s);
    }
}
