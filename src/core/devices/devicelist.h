#pragma once

#include "core/devices/deviceinfo.h"
#include "core/locator/answerlist.h"

#include <QHash>
#include <QList>

// The devices of the last scan, in the order their answers were accepted.
class TDeviceList
{
public:
    // Accepts the answers of known device types whose sender is not listed yet; the first
    // answer of an address wins. Returns the number of devices appended.
    qsizetype AnswersArrived(const TAnswerList &answers);
    void Clear();

    const QList<TInfo> &Devices() const { return m_devices; }
    // Of the answers last handed over: those of types not in the device-type table, and those
    // of another device at an address already listed (a device's own repeated answers to the
    // five requests of a scan are normal and not counted).
    qsizetype UnknownTypeAnswers() const { return m_unknownType; }
    qsizetype RepeatedAnswers() const { return m_repeated; }
    TInfo &operator[](qsizetype i) { return m_devices[i]; }
    qsizetype size() const { return m_devices.size(); }
    bool isEmpty() const { return m_devices.isEmpty(); }

private:
    QList<TInfo> m_devices;
    QHash<QString, quint64> m_sourceOf; // listed address -> the listed device's locator address
    qsizetype m_unknownType = 0;
    qsizetype m_repeated = 0;
};
