#pragma once

#include <QDateTime>
#include <QString>

// What is remembered of one device between visits to a site.
struct TSiteDevice
{
    quint64 MAC = 0;
    QString Name;
    QString TypeName;
    quint32 TypeCode = 0;
    QString IP;
    QString Firmware;
    QString Adapter;     // the adapter's name, or its address when the name is not known
    QDateTime FirstSeen; // invalid for a device read from a list that has no times
    QDateTime LastSeen;
    QString Note; // the user's own; never taken from a scan

    bool operator==(const TSiteDevice &) const = default;
};
