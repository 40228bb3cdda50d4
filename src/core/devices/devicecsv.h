#pragma once

#include "core/devices/deviceinfo.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// The column names of the device list as CSV: the named fields of the JSON list, in its order.
QStringList DeviceCsvColumns();

// The devices as CSV: a header line of DeviceCsvColumns(), then one line per device, in UTF-8
// with CRLF line ends, each field as CsvField writes it (the texts a device reports about itself
// guarded against spreadsheet formulas). A field missing from the device is empty; switches are
// "true" or "false".
// `adapters` maps a local address to its adapter's name, as for the JSON list.
QByteArray FormatDeviceCsv(const QList<TInfo> &devices,
                           const QMap<QString, QString> &adapters = {});
