#pragma once

#include "core/devices/deviceinfo.h"
#include "core/locator/answerlist.h"

#include <QHash>
#include <QList>

#include <vector>

// A device is told apart by its locator address, the Source of its answer: its MAC form, or the
// IP form for a device that does not name itself by MAC. Two devices may answer from one IP
// address (a site of devices on their factory address, or a real address conflict); both are
// listed.
inline quint64 DeviceKey(const TInfo &device)
{
    return device.Source;
}

// The devices of the last scan, in the order their answers were accepted.
class TDeviceList
{
public:
    // Accepts the answers of known device types whose device is not listed yet; the first
    // answer of a device wins. Returns the number of devices appended. A listed device whose
    // answer has left the list (its host was set aside for claiming more devices than an
    // address holds) leaves the list too; RemovedLast says how many did.
    qsizetype AnswersArrived(const TAnswerList &answers);
    qsizetype RemovedLast() const { return m_removed; }
    void Clear();

    const QList<TInfo> &Devices() const { return m_devices; }
    // The index of the device with this key, or -1.
    qsizetype IndexOf(quint64 key) const { return m_indexOf.value(key, -1); }

    // True when another listed device has the same IP address: a command addressed by IP would
    // reach both, so only the settings command, which names its device by MAC, is safe.
    bool InAddressConflict(qsizetype index) const;
    // How many listed devices answer from this address.
    qsizetype DevicesAt(const QString &ip) const { return m_countAt.value(ip); }
    // How many listed devices share their address with another.
    qsizetype DevicesInConflict() const { return m_inConflict; }

    // Of the answers last handed over: those of types not in the device-type table, and those
    // of a listed device from another address than the one it is listed with (its own
    // repeated answers to the five requests of a scan are normal and not counted).
    qsizetype UnknownTypeAnswers() const { return m_unknownType; }
    qsizetype RepeatedAnswers() const { return m_repeated; }
    TInfo &operator[](qsizetype i) { return m_devices[i]; }
    qsizetype size() const { return m_devices.size(); }
    bool isEmpty() const { return m_devices.isEmpty(); }

private:
    // Takes the answers and marks in `seen` the listed devices whose first answer is there.
    void Take(const TAnswerList &answers, std::vector<bool> &seen);

    QList<TInfo> m_devices;
    QHash<quint64, qsizetype> m_indexOf; // device key -> index
    QHash<QString, qsizetype> m_countAt; // address -> devices listed with it
    qsizetype m_inConflict = 0;
    qsizetype m_unknownType = 0;
    qsizetype m_repeated = 0;
    qsizetype m_removed = 0;
};
