/*
 * Reads a CSV settings file into per-device rows, then matches those rows against the devices that
 * answered. ReadBulkCsv parses the records, checks the header with ReadHeader and each following
 * record with ReadRow. A check that fails calls Fail, which throws TBulkFault; the single catch in
 * ReadBulkCsv turns it into the result's Error and drops everything read so far. PlanFromBulkCsv
 * then looks each row's MAC up among the devices and builds the plan in the file's order.
 */
#include "core/config/bulkcsv.h"

#include "core/config/ipaddresstext.h"
#include "core/devices/devicecsv.h"
#include "core/text/mactext.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A fault found while reading; carries its place to the one catch in ReadBulkCsv.
struct TBulkFault
{
    TBulkCsvError Error;
};

[[noreturn]] void Fail(int line, int column, const QString &message)
{
    throw TBulkFault{{line, column, message}};
}

// Setting columns, in lower case; header names are lowered before they are compared with these.
const QStringList Columns = {u"mac"_s,  u"ip"_s,   u"mask"_s, u"gateway"_s, u"dns1"_s,
                             u"dns2"_s, u"dhcp"_s, u"port"_s, u"http"_s,    u"https"_s};

// The columns of `scan --csv` that are no setting (what the device reports about itself and
// where it answered), spelled as the export spells them; nothing for any other name.
std::optional<QString> ReadOnlyColumn(const QString &name)
{
    // An export column that is also a setting column (compared in lower case) never counts as
    // read-only, so it is read as a setting.
    for (const QString &column : DeviceCsvColumns()) {
        if (!Columns.contains(column.toLower()) && column.compare(name, Qt::CaseInsensitive) == 0)
            return column;
    }
    return std::nullopt;
}

std::optional<bool> ReadSwitch(const QString &text)
{
    // Compared in lower case only; the caller has already trimmed the value.
    const QString t = text.toLower();
    if (t == u"on" || t == u"true" || t == u"yes" || t == u"1")
        return true;
    if (t == u"off" || t == u"false" || t == u"no" || t == u"0")
        return false;
    return std::nullopt;
}

// One name per column of the file: a setting's, or empty for a column passed over (one of our
// export's read-only columns, or one without a name).
struct THeader
{
    // One entry per header field, in file order. Read-only columns and blank headers hold an empty
    // name, so ReadRow skips them.
    QStringList Names;
    // True only for a blank header. A value under a read-only column is allowed, but a value under
    // a blank header is refused.
    QList<bool> Unnamed;
};

THeader ReadHeader(const TCsvRecord &record, QStringList &ignored)
{
    THeader header;
    for (qsizetype i = 0; i < record.Fields.size(); ++i) {
        const QString written = record.Fields.at(i).trimmed();
        const QString name = written.toLower();
        const int line = record.Lines.at(i);
        const int column = int(i) + 1;
        const auto readOnly = ReadOnlyColumn(written);
        if (!name.isEmpty() && !readOnly && !Columns.contains(name))
            Fail(line, column,
                 u"unknown column \"%1\"; the columns are %2"_s.arg(written.left(40),
                                                                    Columns.join(u", "_s)));
        // Read-only columns are checked against their export spelling in `ignored`, settings
        // against the lowered names. Blank headers may repeat.
        const bool twice =
            readOnly ? ignored.contains(*readOnly) : !name.isEmpty() && header.Names.contains(name);
        if (twice)
            Fail(line, column, u"column \"%1\" given twice"_s.arg(readOnly.value_or(name)));
        if (readOnly)
            ignored << *readOnly;
        header.Names << (readOnly ? QString() : name);
        header.Unnamed << name.isEmpty();
    }
    return header;
}

TBulkCsvRow ReadRow(const TCsvRecord &record, const THeader &header)
{
    const qsizetype named = header.Names.size();
    // Fields past the header's width, or under a blank header, must be blank. With a three-column
    // header, the row "a,b,c,5" fails at column 4 with "4 fields where the header names 3"; a
    // trailing empty field passes.
    for (qsizetype i = 0; i < record.Fields.size(); ++i) {
        // A spreadsheet keeps empty columns it once saw; a value there has no name to go by.
        if ((i >= named || header.Unnamed.at(i)) && !record.Fields.at(i).trimmed().isEmpty()) {
            if (i >= named)
                Fail(record.Lines.at(i), int(i) + 1,
                     u"%1 fields where the header names %2"_s.arg(record.Fields.size()).arg(named));
            Fail(record.Lines.at(i), int(i) + 1, u"a value under a column without a name"_s);
        }
    }
    TBulkCsvRow row;
    row.Line = record.Line();
    // ReadBulkCsv has already required a "mac" column, so macAt is at least 0 and MacColumn counts
    // from 1.
    const int macAt = int(header.Names.indexOf(u"mac"_s));
    row.MacColumn = macAt + 1;
    // A row shorter than the header leaves its missing settings unchanged. A missing mac is caught
    // after the loop.
    for (qsizetype i = 0; i < std::min(record.Fields.size(), named); ++i) {
        const QString value = record.Fields.at(i).trimmed();
        const QString &name = header.Names.at(i);
        const int line = record.Lines.at(i);
        const int column = int(i) + 1;
        if (name.isEmpty())
            continue;
        if (value.isEmpty()) {
            if (name == u"mac")
                Fail(line, column, u"the MAC address is missing"_s);
            continue;
        }
        // Turns an address error into a fault at this cell, prefixed with the column name.
        const auto address = [&](std::optional<QString> &into) {
            try {
                CheckIPAddress(value);
            } catch (const TIPAddressError &e) {
                Fail(line, column, u"%1: %2"_s.arg(name, e.message()));
            }
            into = value;
        };
        const auto flag = [&]() {
            const auto on = ReadSwitch(value);
            if (!on)
                Fail(line, column, u"%1 takes on or off, not \"%2\""_s.arg(name, value.left(40)));
            return *on;
        };
        if (name == u"mac") {
            const auto mac = MacFromText(value);
            if (!mac)
                Fail(line, column, u"\"%1\" is not a MAC address"_s.arg(value.left(40)));
            row.Mac = *mac;
        } else if (name == u"ip") {
            address(row.Changes.IPAddress);
        } else if (name == u"mask") {
            address(row.Changes.SubnetMask);
        } else if (name == u"gateway") {
            address(row.Changes.Gateway);
        } else if (name == u"dns1") {
            address(row.Changes.Dns1);
        } else if (name == u"dns2") {
            address(row.Changes.Dns2);
        } else if (name == u"dhcp") {
            row.Changes.Dhcp = flag();
        } else if (name == u"port") {
            bool ok = false;
            const int port = value.toInt(&ok);
            if (!ok || port < 1 || port > 65535)
                Fail(line, column,
                     u"port takes a number from 1 to 65535, not \"%1\""_s.arg(value.left(40)));
            row.Changes.Port = port;
        } else {
            // "http on" means HTTPS off. When both columns are given they must agree: http=on with
            // https=on sets false and then true, which fails at whichever of the two comes later.
            const bool https = name == u"https" ? flag() : !flag();
            if (row.Changes.HttpsAccess && *row.Changes.HttpsAccess != https)
                Fail(line, column, u"http and https contradict each other"_s);
            row.Changes.HttpsAccess = https;
        }
    }
    if (record.Fields.size() <= macAt)
        Fail(record.Line(), row.MacColumn, u"the MAC address is missing"_s);
    return row;
}

} // namespace

TBulkCsv ReadBulkCsv(QByteArrayView data)
{
    TBulkCsv result;
    try {
        const TCsvTable table = ReadCsv(data);
        if (table.Error)
            throw TBulkFault{*table.Error};
        if (table.Records.isEmpty())
            Fail(1, 1, u"the file is empty; its first line names the columns"_s);
        const TCsvRecord &first = table.Records.first();
        const THeader header = ReadHeader(first, result.IgnoredColumns);
        if (!header.Names.contains(u"mac"_s))
            Fail(first.Line(), 1, u"no column \"mac\""_s);
        // Maps each MAC to the line it was first given on. Lines count from 1, so 0 from value()
        // means not seen.
        QHash<quint64, int> seen;
        for (qsizetype r = 1; r < table.Records.size(); ++r) {
            TBulkCsvRow row = ReadRow(table.Records.at(r), header);
            if (const int earlier = seen.value(row.Mac); earlier != 0)
                Fail(table.Records.at(r).Lines.at(row.MacColumn - 1), row.MacColumn,
                     u"%1 is given on line %2 already"_s.arg(MacToText(u":"_s, row.Mac))
                         .arg(earlier));
            seen.insert(row.Mac, row.Line);
            result.Rows.append(row);
        }
        if (result.Rows.isEmpty())
            Fail(first.Lines.back() + 1, 1, u"no device line follows the header"_s);
    } catch (const TBulkFault &fault) {
        result.Rows.clear();
        result.IgnoredColumns.clear();
        result.Error = fault.Error;
    }
    return result;
}
std::optional<TBulkCsvError> PlanFromBulkCsv(const TBulkCsv &csv, const TDeviceList &devices,
                                             QList<TBulkRow> &rows)
{
    // Devices with MAC 0 cannot be named in the file. If two devices share a MAC, insert keeps the
    // later index.
    QHash<quint64, qsizetype> byMac;
    for (qsizetype i = 0; i < devices.size(); ++i) {
        if (const quint64 mac = devices.Devices().at(i).MAC)
            byMac.insert(mac, i);
    }
    rows.clear();
    for (const TBulkCsvRow &line : csv.Rows) {
        const auto found = byMac.constFind(line.Mac);
        if (found == byMac.cend()) {
            // A MAC with no answering device clears the plan, so the caller never gets a partial
            // plan.
            rows.clear();
            return TBulkCsvError{
                line.Line, line.MacColumn,
                u"no device with MAC %1 answered"_s.arg(MacToText(u":"_s, line.Mac))};
        }
        TBulkRow row;
        row.Device = devices.Devices().at(*found);
        row.Changes = line.Changes;
        row.Line = line.Line;
        rows.append(row);
    }
    return std::nullopt;
}

QString FormatBulkCsvError(const QString &file, const TBulkCsvError &error)
{
    return FormatCsvError(file, error);
}
