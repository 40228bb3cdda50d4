#pragma once

#include "core/devices/scansummary.h"

#include <QString>

#include <optional>

enum class TDeviceListFormat
{
    Csv,
    Json
};

// The format a file name asks for by its extension (.csv or .json, in any case), if any.
std::optional<TDeviceListFormat> DeviceListFormatOf(const QString &path);

// Writes the devices to `path` in the format of its extension: CSV as FormatDeviceCsv, or JSON
// as `marivolen-cli scan --json` prints it ({"devices": [...], "summary": {...}}, the summary
// only when a scan has ended). The adapters come from the scan's summary. The file is replaced
// whole or not at all. Returns the error to show, or nothing when the file was written.
std::optional<QString> SaveDeviceList(const QString &path, const QList<TInfo> &devices,
                                      const std::optional<TScanSummary> &scan);
