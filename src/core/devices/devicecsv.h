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
// with CRLF line ends; a field holding a comma, a quote or a line break is quoted, its quotes
// doubled. A field missing from the device is empty; switches are "true" or "false".
// `adapters` maps a local address to its adapter's name, as for the JSON list.
QByteArray FormatDeviceCsv(const QList<TInfo> &devices,
                           const QMap<QString, QString> &adapters = {});

// One CSV field. Texts a device reports about itself can start like a spreadsheet formula;
// `deviceText` marks them, and such a text gets a leading apostrophe so that it stays text.
QString CsvField(const QString &text, bool deviceText = false);

// A device text read back from a CSV field, the apostrophe CsvField put before it taken off.
QString UnguardedCsvDeviceText(const QString &field);
