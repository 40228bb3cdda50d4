#include "core/locator/lockedanswerlist.h"

#include <QHostAddress>

#include <algorithm>

namespace {

bool CarriesTag(const TLocatorAnswer &answer, quint16 tag)
{
    return std::any_of(answer.Tags.cbegin(), answer.Tags.cend(),
                       [tag](qint32 t) { return static_cast<quint16>(t) == tag; });
}

} // namespace

QString TLockedAnswerList::SenderKey(const QString &peerIP, quint64 source)
{
    return peerIP + u'/' + QString::number(source, 16);
}

bool TLockedAnswerList::HasRoomLocked(const QString &peerIP, quint64 source) const
{
    const auto found = m_perSender.find(SenderKey(peerIP, source));
    if (found != m_perSender.end())
        return found->second < MaxAnswersPerSender;
    const auto there = m_perAddress.find(peerIP);
    return m_perSender.size() < size_t(MaxSenders) &&
           (there == m_perAddress.end() || there->second < MaxDevicesPerAddress);
}

bool TLockedAnswerList::HasRoomFor(const QString &peerIP, quint64 source) const
{
    QMutexLocker lock(&m_mutex);
    return HasRoomLocked(peerIP, source);
}

bool TLockedAnswerList::Append(std::unique_ptr<TLocatorAnswer> answer)
{
    QMutexLocker lock(&m_mutex);
    if (!HasRoomLocked(answer->PeerIP, answer->Source)) {
        ++m_dropped;
        return false;
    }
    if (++m_perSender[SenderKey(answer->PeerIP, answer->Source)] == 1)
        ++m_perAddress[answer->PeerIP];
    m_answers.push_back(std::move(answer));
    return true;
}

void TLockedAnswerList::CountDropped()
{
    QMutexLocker lock(&m_mutex);
    ++m_dropped;
}

bool TLockedAnswerList::HasTag(quint16 tag) const
{
    QMutexLocker lock(&m_mutex);
    return std::any_of(m_answers.cbegin(), m_answers.cend(),
                       [tag](const auto &answer) { return CarriesTag(*answer, tag); });
}

bool TLockedAnswerList::HasTagFrom(quint16 tag, const QString &peerIP) const
{
    // Answers hold the sender's address as the socket wrote it; the caller's may be written
    // otherwise.
    const QHostAddress address(peerIP);
    const QString wanted = address.isNull() ? peerIP : address.toString();
    QMutexLocker lock(&m_mutex);
    return std::any_of(m_answers.cbegin(), m_answers.cend(), [tag, &wanted](const auto &answer) {
        return answer->PeerIP == wanted && CarriesTag(*answer, tag);
    });
}

bool TLockedAnswerList::HasAnswerFrom(quint64 address) const
{
    QMutexLocker lock(&m_mutex);
    return std::any_of(m_answers.cbegin(), m_answers.cend(), [address](const auto &answer) {
        return answer->Source == address && answer->Command != WireCommand::Scan;
    });
}

void TLockedAnswerList::Deliver(const std::function<void(const TAnswerList &)> &receiver) const
{
    QMutexLocker lock(&m_mutex);
    receiver(m_answers);
}

qsizetype TLockedAnswerList::Count() const
{
    QMutexLocker lock(&m_mutex);
    return qsizetype(m_answers.size());
}

qint64 TLockedAnswerList::Dropped() const
{
    QMutexLocker lock(&m_mutex);
    return m_dropped;
}
