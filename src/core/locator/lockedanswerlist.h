#pragma once

#include "core/locator/answerlist.h"

#include <QMutex>
#include <QString>

#include <functional>
#include <unordered_map>

// The answers of one command run, shared between the thread that collects them and the thread
// that reads them. One lock guards every append, every search and a whole delivery, so a
// receiver never sees the list change under it.
//
// Memory stays bounded whatever arrives: a device answers each request once or twice, so only
// the first answers of each sender are kept, and only so many senders. A sender is a device at
// an address: the devices of a batch unpacked on one factory address share it, each with a
// share of its own, up to a bound per address. A stream from a few misbehaving addresses thus
// fills only their own shares, and a device that answers normally in the middle of it is still
// listed and still found by HasTag and HasAnswerFrom.
class TLockedAnswerList
{
public:
    // Five requests, each answered at most twice, with room to spare.
    static constexpr int MaxAnswersPerSender = 16;
    // A /16 full of devices: large sites have tens of thousands, and at 16 answers of a few
    // hundred bytes each the bound still stays far below what a desktop has to spare.
    static constexpr int MaxSenders = 65536;
    // More devices than a site unpacks onto one factory address.
    static constexpr int MaxDevicesPerAddress = 256;

    // Whether an answer of the device `source` at `peerIP` would still be kept; asked before
    // the datagram is decoded (the source is read from its header), so that a stream costs no
    // decoding once its sender's share is full.
    bool HasRoomFor(const QString &peerIP, quint64 source) const;
    // Appends the answer unless its sender's share is full; returns whether it was kept.
    bool Append(std::unique_ptr<TLocatorAnswer> answer);
    // Counts an answer set aside before decoding.
    void CountDropped();

    // Whether some answer carries `tag` (compared on its low 16 bits).
    bool HasTag(quint16 tag) const;
    // Whether an answer from the address `peerIP` carries `tag`. Commands that share the
    // locator port all see each other's answers, so an acknowledgement counts only from the
    // device that was asked.
    bool HasTagFrom(quint16 tag, const QString &peerIP) const;
    // Whether some answer other than a scan answer names `address` as its Source: through a
    // shared port a device's answers to another command's scan must not pass for its
    // acknowledgement of a settings write.
    bool HasAnswerFrom(quint64 address) const;

    // Hands the whole list to `receiver` under the lock; the lock is released also when the
    // receiver throws.
    void Deliver(const std::function<void(const TAnswerList &)> &receiver) const;

    qsizetype Count() const;
    qint64 Dropped() const;

private:
    bool HasRoomLocked(const QString &peerIP, quint64 source) const;
    static QString SenderKey(const QString &peerIP, quint64 source);

    mutable QMutex m_mutex;
    TAnswerList m_answers;
    std::unordered_map<QString, int> m_perSender;  // address and source -> answers kept
    std::unordered_map<QString, int> m_perAddress; // address -> senders there
    qint64 m_dropped = 0;
};
