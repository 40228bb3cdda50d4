#pragma once

#include "core/site/site.h"

#include <QJsonObject>
#include <QList>
#include <QString>

// One remembered field that a device reports differently now.
struct TFieldChange
{
    QString Field; // "ip", "name" or "firmware"
    QString From;
    QString To;

    bool operator==(const TFieldChange &) const = default;
};

struct TDeviceChange
{
    TSiteDevice Before;
    TSiteDevice Now;
    QList<TFieldChange> Fields;
};

// How the devices seen now differ from what a site remembers.
struct TSiteComparison
{
    QList<TSiteDevice> New;     // seen now, never before
    QList<TSiteDevice> Missing; // remembered, not seen now
    QList<TDeviceChange> Changed;

    bool IsEmpty() const { return New.isEmpty() && Missing.isEmpty() && Changed.isEmpty(); }
};

// The address, name and firmware that differ, in that order. A note or a time is no change of
// the device's.
QList<TFieldChange> ChangedFields(const TSiteDevice &before, const TSiteDevice &now);

// Devices are matched by MAC; each list is in MAC order. A device that another replaced is
// never missing.
TSiteComparison CompareWithSite(const TSite &remembered, const QList<TSiteDevice> &seen);

// "10.0.0.5 -> 10.0.0.9", other fields named: "10.0.0.5 -> 10.0.0.9, firmware 2.4 -> 2.5".
QString ChangeText(const QList<TFieldChange> &changes);
// {"ip": {"from": "10.0.0.5", "to": "10.0.0.9"}, ...}
QJsonObject ChangesJson(const QList<TFieldChange> &changes);
// A device as the comparison and the watch report it: mac, name, typeName, ip, firmware,
// adapter, and lastSeen when known.
QJsonObject SiteDeviceJson(const TSiteDevice &device);

// {"new": [...], "missing": [...], "changed": [{device..., "changes": {...}}]}
QJsonObject ComparisonJson(const TSiteComparison &comparison);
// One line per difference: "new      10.0.0.9  00:50:C2:7A:10:99  Name", "missing ...",
// "changed  10.0.0.9  00:50:...  Name: 10.0.0.5 -> 10.0.0.9". Device texts are made safe
// for a terminal.
QString FormatComparison(const TSiteComparison &comparison);
