/*
 * Keeps the decoded answers of one run within fixed bounds, under one mutex that every public
 * method takes. The collecting thread asks HasRoomFor before decoding, then calls Append or
 * SetAside; readers use the tag and source searches, Deliver and the counters. Kept answers are
 * counted per address and per device. Refused ones go into the set-aside totals. An address that
 * goes past MaxDevicesPerAddress loses all its answers and refuses everything after. The helpers
 * ending in Locked, TakeBackAddress and CountDeviceSetAside expect the mutex to be held already.
 */
#include "core/locator/lockedanswerlist.h"

#include <QHostAddress>

#include <algorithm>

namespace {

// Only the low 16 bits are compared, so a stored tag of 0x10005 matches tag 5.
bool CarriesTag(const TLocatorAnswer &answer, quint16 tag)
{
    return std::any_of(answer.Tags.cbegin(), answer.Tags.cend(),
                       [tag](qint32 t) { return static_cast<quint16>(t) == tag; });
}

} // namespace

bool TLockedAnswerList::HasRoomLocked(const QString &peerIP, quint64 source) const
{
    const auto address = m_addresses.find(peerIP);
    if (address != m_addresses.end()) {
        const TAddressShare &share = address->second;
        if (share.Overrun)
            return false;
        // A device already kept needs room in its own share and in the total. The total also keeps
        // one slot for each sender still missing. With 100 senders and 327000 answers, 327000 +
        // 65436 reaches MaxAnswers (327680), so a repeat is refused.
        if (const auto device = share.Kept.find(source); device != share.Kept.end()) {
            // Room is held back for every device not heard yet.
            return device->second < MaxAnswersPerSender &&
                   qsizetype(m_answers.size()) + (MaxSenders - m_senders) < MaxAnswers;
        }
        // A new device at an address that already holds 256 devices is refused.
        if (share.Kept.size() >= size_t(MaxDevicesPerAddress))
            return false;
    }
    // An unknown address or a new device needs both a free sender slot and a free answer slot.
    return m_senders < MaxSenders && m_answers.size() < size_t(MaxAnswers);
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
        SetAsideLocked(answer->PeerIP, answer->Source);
        return false;
    }
    // operator[] creates the share and the counter on the first answer; only a device's first kept
    // answer counts as a new sender.
    if (++m_addresses[answer->PeerIP].Kept[answer->Source] == 1)
        ++m_senders;
    m_answers.push_back(std::move(answer));
    return true;
}

void TLockedAnswerList::SetAside(const QString &peerIP, quint64 source)
{
    QMutexLocker lock(&m_mutex);
    SetAsideLocked(peerIP, source);
}

void TLockedAnswerList::SetAsideLocked(const QString &peerIP, quint64 source)
{
    // Every refused answer counts. The per-host tally adds new addresses only while fewer than
    // MaxSenders are named; beyond that an address counts only in Answers.
    ++m_setAside.Answers;
    if (const auto named = m_setAside.Hosts.find(peerIP); named != m_setAside.Hosts.end())
        ++*named;
    else if (m_setAside.Hosts.size() < MaxSenders)
        m_setAside.Hosts.insert(peerIP, 1);
    const auto address = m_addresses.find(peerIP);
    // An address already overrun skips straight to device counting.
    if (address != m_addresses.end() && !address->second.Overrun) {
        TAddressShare &share = address->second;
        // A device over its own share is listed already: only the answer is set aside.
        if (share.Kept.contains(source))
            return;
        // A device new to an address whose share is full marks the address as overrun.
        if (share.Kept.size() >= size_t(MaxDevicesPerAddress))
            TakeBackAddress(peerIP, share);
    }
    CountDeviceSetAside(peerIP, source);
}

// Moves every kept answer of the address into the set-aside totals, counts each of its devices as
// set aside and frees their sender slots. Overrun then makes HasRoomLocked refuse that address
// from here on.
void TLockedAnswerList::TakeBackAddress(const QString &peerIP, TAddressShare &share)
{
    const auto taken =
        std::erase_if(m_answers, [&peerIP](const auto &a) { return a->PeerIP == peerIP; });
    m_setAside.Answers += qint64(taken);
    m_setAside.Hosts[peerIP] += qint64(taken);
    for (const auto &[source, kept] : share.Kept)
        CountDeviceSetAside(peerIP, source);
    m_senders -= qsizetype(share.Kept.size());
    share.Kept.clear();
    share.Overrun = true;
}

// Tells apart at most MaxDevicesSetAsideCounted address and source pairs. A pair seen before adds
// nothing. A new pair that arrives once the set is full sets DevicesCapped.
void TLockedAnswerList::CountDeviceSetAside(const QString &peerIP, quint64 source)
{
    TDeviceAt device{peerIP, source};
    if (m_devicesSetAside.size() < size_t(MaxDevicesSetAsideCounted)) {
        if (m_devicesSetAside.insert(std::move(device)).second)
            ++m_setAside.Devices;
    } else if (!m_devicesSetAside.contains(device)) {
        m_setAside.DevicesCapped = true;
    }
}

bool TLockedAnswerList::HasTag(quint16 tag) const
{
    QMutexLocker lock(&m_mutex);
    return std::any_of(m_answers.cbegin(), m_answers.cend(),
                       [tag](const auto &answer) { return CarriesTag(*answer, tag); });
}

bool TLockedAnswerList::HasTagFrom(quint16 tag, const QString &peerIP, quint64 source) const
{
    // Answers hold the sender's address as the socket wrote it; the caller's may be written
    // otherwise.
    const QHostAddress address(peerIP);
    // Text that does not parse as an address is compared as given.
    const QString wanted = address.isNull() ? peerIP : address.toString();
    QMutexLocker lock(&m_mutex);
    return std::any_of(m_answers.cbegin(), m_answers.cend(), [&](const auto &answer) {
        // A source of 0 accepts any device at that address.
        return answer->PeerIP == wanted && (source == 0 || answer->Source == source) &&
               CarriesTag(*answer, tag);
    });
}

bool TLockedAnswerList::HasAnswerFrom(quint64 address) const
{
    QMutexLocker lock(&m_mutex);
    return std::any_of(m_answers.cbegin(), m_answers.cend(), [address](const auto &answer) {
        return answer->Source == address && answer->Command != WireCommand::Scan;
    });
}

// The receiver runs while the lock is held, so it must not call back into this list: QMutex is not
// recursive and would deadlock.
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

// Includes answers taken back from overrun addresses.
qint64 TLockedAnswerList::Dropped() const
{
    QMutexLocker lock(&m_mutex);
    return m_setAside.Answers;
}

TAnswersSetAside TLockedAnswerList::SetAsideSoFar() const
{
    QMutexLocker lock(&m_mutex);
    return m_setAside;
}
