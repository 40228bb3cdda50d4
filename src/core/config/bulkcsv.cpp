#include "core/config/bulkcsv.h"

#include "core/config/ipaddresstext.h"
#include "core/locator/locatordatagram.h"
#include "core/text/mactext.h"

#include <QHash>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// A fault found while reading; carries its place to the one catch in ReadBulkCsv.
struct TCsvFault
{
    TBulkCsvError Error;
};

[[noreturn]] void Fail(int line, int column, const QString &message)
{
    throw TCsvFault{{line, column, message}};
}

struct TRecord
{
    int Line = 0;
    QStringList Fields;
};

// Splits the text into records; a quoted field may hold commas, quotes and line breaks.
QList<TRecord> SplitRecords(const QString &text)
{
    QList<TRecord> records;
    TRecord record;
    QString field;
    int line = 1;
    record.Line = line;
    bool quoted = false;
    bool fieldStarted = false;
    bool afterQuote = false;
    const auto endRecord = [&] {
        record.Fields << field;
        const bool blank =
            record.Fields.size() == 1 && record.Fields.first().isEmpty() && !fieldStarted;
        if (!blank)
            records.append(record);
        record = TRecord{};
        field.clear();
        fieldStarted = false;
        afterQuote = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                    afterQuote = true;
                }
            } else {
                if (c == u'\n')
                    ++line;
                field += c;
            }
            continue;
        }
        if (c == u',') {
            record.Fields << field;
            field.clear();
            fieldStarted = false;
            afterQuote = false;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            endRecord();
            record.Line = ++line;
        } else if (c == u'"' && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
        } else if (afterQuote) {
            Fail(line, int(record.Fields.size()) + 1, u"text after a closing quote"_s);
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (quoted)
        Fail(record.Line, int(record.Fields.size()) + 1, u"a quote is not closed"_s);
    if (fieldStarted || !record.Fields.isEmpty())
        endRecord();
    return records;
}

const QStringList Columns = {u"mac"_s,  u"ip"_s,   u"mask"_s, u"gateway"_s, u"dns1"_s,
                             u"dns2"_s, u"dhcp"_s, u"port"_s, u"http"_s,    u"https"_s};

std::optional<bool> ReadSwitch(const QString &text)
{
    const QString t = text.toLower();
    if (t == u"on" || t == u"true" || t == u"yes" || t == u"1")
        return true;
    if (t == u"off" || t == u"false" || t == u"no" || t == u"0")
        return false;
    return std::nullopt;
}

TBulkCsvRow ReadRow(const TRecord &record, const QStringList &header)
{
    if (record.Fields.size() > header.size())
        Fail(record.Line, int(header.size()) + 1,
             u"%1 fields where the header names %2"_s.arg(record.Fields.size()).arg(header.size()));
    TBulkCsvRow row;
    row.Line = record.Line;
    for (qsizetype i = 0; i < record.Fields.size(); ++i) {
        const QString value = record.Fields.at(i).trimmed();
        const QString &name = header.at(i);
        const int column = int(i) + 1;
        if (name == u"mac")
            row.MacColumn = column;
        if (value.isEmpty()) {
            if (name == u"mac")
                Fail(record.Line, column, u"the MAC address is missing"_s);
            continue;
        }
        const auto address = [&](std::optional<QString> &into) {
            try {
                CheckIPAddress(value);
            } catch (const TIPAddressError &e) {
                Fail(record.Line, column, u"%1: %2"_s.arg(name, e.message()));
            }
            into = value;
        };
        const auto flag = [&]() {
            const auto on = ReadSwitch(value);
            if (!on)
                Fail(record.Line, column,
                     u"%1 takes on or off, not \"%2\""_s.arg(name, value.left(40)));
            return *on;
        };
        if (name == u"mac") {
            const auto mac = MacFromText(value);
            if (!mac)
                Fail(record.Line, column, u"\"%1\" is not a MAC address"_s.arg(value.left(40)));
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
                Fail(record.Line, column,
                     u"port takes a number from 1 to 65535, not \"%1\""_s.arg(value.left(40)));
            row.Changes.Port = port;
        } else {
            const bool https = name == u"https" ? flag() : !flag();
            if (row.Changes.HttpsAccess && *row.Changes.HttpsAccess != https)
                Fail(record.Line, column, u"http and https contradict each other"_s);
            row.Changes.HttpsAccess = https;
        }
    }
    if (row.MacColumn == 0)
        Fail(record.Line, int(header.indexOf(u"mac"_s)) + 1, u"the MAC address is missing"_s);
    return row;
}

} // namespace

TBulkCsv ReadBulkCsv(QByteArrayView data)
{
    TBulkCsv result;
    try {
        QString text = QString::fromUtf8(data);
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        const QList<TRecord> records = SplitRecords(text);
        if (records.isEmpty())
            Fail(1, 1, u"the file is empty; its first line names the columns"_s);
        QStringList header;
        for (qsizetype i = 0; i < records.first().Fields.size(); ++i) {
            const QString name = records.first().Fields.at(i).trimmed().toLower();
            const int column = int(i) + 1;
            if (!Columns.contains(name))
                Fail(records.first().Line, column,
                     u"unknown column \"%1\"; the columns are %2"_s.arg(
                         records.first().Fields.at(i).trimmed().left(40), Columns.join(u", "_s)));
            if (header.contains(name))
                Fail(records.first().Line, column, u"column \"%1\" given twice"_s.arg(name));
            header << name;
        }
        if (!header.contains(u"mac"_s))
            Fail(records.first().Line, 1, u"no column \"mac\""_s);
        QHash<quint64, int> seen;
        for (qsizetype r = 1; r < records.size(); ++r) {
            TBulkCsvRow row = ReadRow(records.at(r), header);
            if (const int earlier = seen.value(row.Mac); earlier != 0)
                Fail(row.Line, row.MacColumn,
                     u"%1 is given on line %2 already"_s.arg(MacToText(u":"_s, row.Mac))
                         .arg(earlier));
            seen.insert(row.Mac, row.Line);
            result.Rows.append(row);
        }
        if (result.Rows.isEmpty())
            Fail(records.first().Line + 1, 1, u"no device line follows the header"_s);
    } catch (const TCsvFault &fault) {
        result.Rows.clear();
        result.Error = fault.Error;
    }
    return result;
}

std::optional<TBulkCsvError> PlanFromBulkCsv(const TBulkCsv &csv, const TDeviceList &devices,
                                             QList<TBulkRow> &rows)
{
    QHash<quint64, qsizetype> byMac;
    for (qsizetype i = 0; i < devices.size(); ++i) {
        if (const quint64 mac = devices.Devices().at(i).MAC)
            byMac.insert(mac, i);
    }
    rows.clear();
    for (const TBulkCsvRow &line : csv.Rows) {
        const auto found = byMac.constFind(line.Mac);
        if (found == byMac.cend()) {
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
    return u"%1:%2:%3: %4"_s.arg(file).arg(error.Line).arg(error.Column).arg(error.Message);
}
