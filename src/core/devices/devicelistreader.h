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
    // "line 7, column 2: ..." for a CSV field, "line 7: ..." for a JSON entry; a load adds the file
    std::optional<QString> Error;
};

// {"devices": [...], "summary": {...}} as `scan --json` prints it, or the bare array.
TDeviceListRead ParseDeviceListJson(const QByteArray &content);
// Records as ReadCsv reads them: a header naming the columns (at least name, ip and mac), then
// one record per device, the texts a device reports about itself unguarded as they were written.
TDeviceListRead ParseDeviceListCsv(const QByteArray &content);

// Reads the file in the format of its extension; the error names the file.
TDeviceListRead LoadDeviceListFile(const QString &path);
