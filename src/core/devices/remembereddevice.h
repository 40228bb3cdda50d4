#pragma once

#include <QDateTime>
#include <QString>

// What is remembered of one device between visits to a site: who it is, where it answered,
// and every setting a scan reports, which is what a replacement of it needs.
struct TSiteDevice
{
    quint64 MAC = 0;
    QString Name;
    QString TypeName;
    quint32 TypeCode = 0;
    QString IP;
    QString Firmware;
    QString Adapter; // the adapter's name, or its address when the name is not known
    QString Mask;    // the settings as the device last reported them; empty when not reported
    QString Gateway;
    QString DNS1;
    QString DNS2;
    quint16 HttpPort = 0; // 0 when not reported
    bool Https = false;
    bool Dhcp = false;
    QDateTime FirstSeen; // invalid for a device read from a list that has no times
    QDateTime LastSeen;
    QString Note; // the user's own; never taken from a scan
    // Set on the entry of a device that another took the place of: that device's MAC and when.
    quint64 ReplacedBy = 0;
    QDateTime ReplacedOn;

    bool operator==(const TSiteDevice &) const = default;
};
