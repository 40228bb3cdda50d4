#pragma once

#include "core/config/bulkplan.h"
#include "core/devices/devicelist.h"
#include "core/files/csvreader.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Where a settings file went wrong; lines and columns count from 1.
using TBulkCsvError = TCsvError;

// One device line of a settings file.
struct TBulkCsvRow
{
    int Line = 0;
    int MacColumn = 0;
    quint64 Mac = 0;
    TConfigChanges Changes;
};

struct TBulkCsv
{
    QList<TBulkCsvRow> Rows;
    QStringList IgnoredColumns; // read-only columns of `scan --csv`, as it names them
    std::optional<TBulkCsvError> Error;
};

// Reads a settings file (records as ReadCsv reads them): a header line naming the column "mac"
// and any of ip, mask, gateway, dns1, dns2, dhcp, port, http, https (in any order, any case),
// then one line per device. An empty cell leaves that setting unchanged. dhcp, http and https
// take on/off, true/false, yes/no or 1/0; http on is https off. A MAC may be written with ':',
// '-', '.' or no separators. So that a list saved by `scan --csv` can be edited and read back,
// its other columns (name, typeName, ...) are passed over and named in IgnoredColumns, and so
// are empty columns a spreadsheet leaves behind; any other column is refused, a misspelt one
// must not be passed over. The first fault ends the reading: an unknown or repeated column, a
// missing mac column, a value in a column without a name, a malformed value, a MAC given twice.
TBulkCsv ReadBulkCsv(QByteArrayView data);

// The plan of the file's rows against the devices that answered, in the file's order. A MAC
// that did not answer is an error at its line and column.
std::optional<TBulkCsvError> PlanFromBulkCsv(const TBulkCsv &csv, const TDeviceList &devices,
                                             QList<TBulkRow> &rows);

// "FILE:LINE:COLUMN: message".
QString FormatBulkCsvError(const QString &file, const TBulkCsvError &error);
