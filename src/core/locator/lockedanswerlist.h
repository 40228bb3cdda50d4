#pragma once

#include "core/locator/answerlist.h"
#include "core/locator/answersetaside.h"

#include <QMutex>
#include <QString>

#include <functional>
#include <unordered_map>
#include <unordered_set>

// The answers of one command run, shared between the thread that collects them and the thread
// that reads them. One lock guards every append, every search and a whole delivery, so a
// receiver never sees the list change under it.
//
// Memory stays bounded whatever arrives, by bounds no real site reaches: so many answers of
// each device at an address, so many devices at one address, so many devices and answers in
// all. The devices of a batch unpacked on one factory address each have a share of their own.
// An address that claims more devices than the bound is a host that forges its Source (one
// such host alone would otherwise fill the list with devices that do not exist): its devices
// leave the list and everything else it sends is set aside. A device that answers normally in
// the middle of a stream is still listed and still found by HasTag and HasAnswerFrom.
class TLockedAnswerList
{
public:
    // Five requests, each answered at most twice, with room to spare.
    static constexpr int MaxAnswersPerSender = 16;
    // Devices in all: a /16 full of devices.
    static constexpr int MaxSenders = 65536;
    // Far more devices than a site unpacks onto one factory address.
    static constexpr int MaxDevicesPerAddress = 256;
    // Answers in all: every device of a /16 answering each of the five requests of a scan.
    // Repeated answers never take the place of a device not heard yet, so a /16 is listed
    // whole even when its devices answer twice.
    static constexpr int MaxAnswers = 5 * MaxSenders;
    // The devices set aside are told apart up to this many; beyond it they are counted as
    // answers only.
    static constexpr int MaxDevicesSetAsideCounted = 8 * MaxSenders;

    // Whether an answer of the device `source` at `peerIP` would still be kept; asked before
    // the datagram is decoded (the source is read from its header), so that a stream costs no
    // decoding once its sender's share is full.
    bool HasRoomFor(const QString &peerIP, quint64 source) const;
    // Appends the answer unless its sender's share is full; returns whether it was kept.
    bool Append(std::unique_ptr<TLocatorAnswer> answer);
    // Counts an answer of the device `source` at `peerIP` set aside before decoding.
    void SetAside(const QString &peerIP, quint64 source);

    // Whether some answer carries `tag` (compared on its low 16 bits).
    bool HasTag(quint16 tag) const;
    // Whether an answer from the address `peerIP` carries `tag`. Commands that share the
    // locator port all see each other's answers, so an acknowledgement counts only from the
    // device that was asked.
    // With `source` (not 0) the answer must also name it as its Source: another device that
    // answers from the same address does not acknowledge for the one that was asked.
    bool HasTagFrom(quint16 tag, const QString &peerIP, quint64 source = 0) const;
    // Whether some answer other than a scan answer names `address` as its Source: through a
    // shared port a device's answers to another command's scan must not pass for its
    // acknowledgement of a settings write.
    bool HasAnswerFrom(quint64 address) const;

    // Hands the whole list to `receiver` under the lock; the lock is released also when the
    // receiver throws.
    void Deliver(const std::function<void(const TAnswerList &)> &receiver) const;

    qsizetype Count() const;
    qint64 Dropped() const;
    TAnswersSetAside SetAsideSoFar() const;

private:
    struct TAddressShare
    {
        std::unordered_map<quint64, int> Kept; // device -> answers kept
        bool Overrun = false;                  // more devices than an address holds
    };
    struct TDeviceAt
    {
        QString PeerIP;
        quint64 Source = 0;
        bool operator==(const TDeviceAt &) const = default;
    };
    struct TDeviceAtHash
    {
        size_t operator()(const TDeviceAt &d) const noexcept
        {
            return qHash(d.PeerIP) ^ std::hash<quint64>()(d.Source);
        }
    };

    bool HasRoomLocked(const QString &peerIP, quint64 source) const;
    void SetAsideLocked(const QString &peerIP, quint64 source);
    void TakeBackAddress(const QString &peerIP, TAddressShare &share);
    void CountDeviceSetAside(const QString &peerIP, quint64 source);

    mutable QMutex m_mutex;
    TAnswerList m_answers;
    std::unordered_map<QString, TAddressShare> m_addresses;
    qsizetype m_senders = 0;
    std::unordered_set<TDeviceAt, TDeviceAtHash> m_devicesSetAside;
    TAnswersSetAside m_setAside;
};
