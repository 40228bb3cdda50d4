#pragma once

#include "core/devices/deviceinfo.h"
#include "core/locator/answerlist.h"

#include <QList>
#include <QSet>

// The devices of the last scan, in the order their answers were accepted.
class TDeviceList
{
public:
    // Accepts the answers of known device types whose sender is not listed yet; the first
    // answer of an address wins. Returns the number of devices appended.
    qsizetype AnswersArrived(const TAnswerList &answers);
    void Clear();

    const QList<TInfo> &Devices() const { return m_devices; }
    // Of the answers last handed over: those of types not in the device-type table, and the
    // further answers of addresses already listed.
    qsizetype UnknownTypeAnswers() const { return m_unknownType; }
    qsizetype RepeatedAnswers() const { return m_repeated; }
    TInfo &operator[](qsizetype i) { return m_devices[i]; }
    qsizetype size() const { return m_devices.size(); }
    bool isEmpty() const { return m_devices.isEmpty(); }

private:
    QList<TInfo> m_devices;
    QSet<QString> m_addresses;
    qsizetype m_unknownType = 0;
    qsizetype m_repeated = 0;
};
