#pragma once

#include "core/devices/devicelist.h"
#include "core/locator/commandoutcome.h"

#include <QJsonObject>
#include <QString>

// What a scan found and what it set aside, and where its requests went out: a scan that finds
// nothing must not look like a network without devices.
struct TScanSummary
{
    qsizetype Devices = 0;
    qint64 Received = 0;
    QMap<quint16, qint64> OtherFamily;
    qsizetype UnknownType = 0;
    qint64 Malformed = 0;
    qsizetype Repeated = 0;          // answers of a listed device from another address
    qsizetype Conflicts = 0;         // devices that share their address with another
    TAnswersSetAside SetAside;       // beyond the bounds of a scan, with the hosts they came from
    QMap<QString, QString> SentFrom; // local address -> adapter
};

TScanSummary SummarizeScan(const TCommandOutcome &outcome, const TDeviceList &devices);

// One line, for example "5 devices; 2 answers of the Korvane edition ignored; sent from eth0
// 10.0.0.5, wlan0 192.168.1.3". When nothing answered at all it says so and names the usual
// cause. Hosts over the bounds are named, the three that sent most first.
QString FormatScanSummary(const TScanSummary &summary);

QJsonObject ScanSummaryJson(const TScanSummary &summary);
