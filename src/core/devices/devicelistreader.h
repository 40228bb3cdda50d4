#pragma once

#include "core/devices/remembereddevice.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// Reads back the device lists this program writes (File > Save List As, `scan --json` and
// `scan --csv`) as the devices they name. Entries without a MAC (devices that answered by
// address only) are passed over: they cannot be matched later. The files come from anywhere,
// so every field is checked; the first fault ends the reading with nothing taken.

struct TDeviceListRead
{
    QList<TSiteDevice> Devices;
    std::optional<QString> Error; // "line 7: ..." for the content; the file's own for a load
};

// {"devices": [...], "summary": {...}} as `scan --json` prints it, or the bare array.
TDeviceListRead ParseDeviceListJson(const QByteArray &content);
// A header line naming the columns (at least name, ip and mac), then one record per device.
TDeviceListRead ParseDeviceListCsv(const QByteArray &content);

// Reads the file in the format of its extension; the error names the file.
TDeviceListRead LoadDeviceListFile(const QString &path);
