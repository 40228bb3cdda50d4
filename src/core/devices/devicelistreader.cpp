/*
 * Reads back device lists in the JSON or CSV form the list writers produce and turns each entry
 * that has a MAC into a TSiteDevice. The field helpers throw TListFault, and each parser catches
 * it once and returns an error with no devices, so one bad entry discards the whole read. Parsed
 * JSON keeps no positions, so a separate walk over the text finds each entry's line; CSV positions
 * come from the reader's records. LoadDeviceListFile picks the parser by extension.
 */
#include "core/devices/devicelistreader.h"

#include "core/devices/devicelistfile.h"
#include "core/files/csvfield.h"
#include "core/files/csvreader.h"
#include "core/text/mactext.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// This is what a helper throws to stop a read: the 1-based line, the reason and, for CSV, the
// 1-based column; a Column of 0 makes Fault leave the column out.
struct TListFault
{
    int Line;
    QString Reason;
    int Column = 0; // a CSV field's; a JSON entry names no column
};

int LineAt(const QByteArray &content, qsizetype offset)
{
    offset = std::clamp<qsizetype>(offset, 0, content.size());
    return int(std::count(content.cbegin(), content.cbegin() + offset, '\n')) + 1;
}

// The line on which each element of the device array starts. QJsonDocument keeps no
// positions, so the text is walked once: the device array is the root itself, or the array
// directly inside the root object.
QList<int> DeviceEntryLines(const QByteArray &content, bool rootIsArray)
{
    QList<int> lines;
    QByteArray stack;
    bool inString = false;
    bool escaped = false;
    int line = 1;
    // This is the depth of open brackets at which entries begin: 1 inside a bare root array, 2
    // inside an array held by the root object.
    const qsizetype entryDepth = rootIsArray ? 1 : 2;
    for (const char c : content) {
        if (c == '\n')
            ++line;
        // Inside a string, brackets and quotes are plain text; a backslash makes the next
        // character literal, so an escaped quote does not end the string.
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            if (stack.size() == entryDepth && stack.back() == '[')
                lines.append(line);
            inString = true;
            break;
        case '{':
        case '[':
            if (stack.size() == entryDepth && stack.back() == '[')
                lines.append(line);
            stack.append(c);
            break;
        case '}':
        case ']':
            if (!stack.isEmpty())
                stack.chop(1);
            break;
        default:
            // Numbers and the literals true, false and null start an entry at their first
            // character; the check against the last recorded line keeps the rest of a number like
            // 123 from being recorded again.
            if (stack.size() == entryDepth && stack.back() == '[' && c != ',' &&
                !QChar::isSpace(uchar(c)) && (lines.isEmpty() || lines.back() != line))
                lines.append(line);
            break;
        }
    }
    return lines;
}

// A device's MAC as either list writes it; nothing for an entry without one.
std::optional<quint64> ReadMac(const QString &text, int line, int column = 0)
{
    // An empty MAC is no fault, since the caller skips the entry. Zero is refused because a MAC of
    // 0 is how a device without one is held.
    if (text.isEmpty())
        return std::nullopt;
    const auto mac = MacFromText(text);
    if (!mac || *mac == 0)
        throw TListFault{line, u"\"%1\" is not a MAC address"_s.arg(text), column};
    return mac;
}

quint32 ReadTypeCode(const QString &text, int line, int column = 0)
{
    if (text.isEmpty())
        return 0;
    bool ok = false;
    // "0x" in either case means hex and anything else means decimal: "0x10" is 16, "10" is 10, and
    // a bare "0x" fails and is a fault.
    const quint32 code = text.startsWith(u"0x"_s, Qt::CaseInsensitive) ? text.mid(2).toUInt(&ok, 16)
                                                                       : text.toUInt(&ok, 10);
    if (!ok)
        throw TListFault{line, u"\"%1\" is not a type code"_s.arg(text), column};
    return code;
}

QString JsonText(const QJsonObject &entry, const QString &key, int line)
{
    const QJsonValue value = entry.value(key);
    // A missing key and a JSON null both read as empty, as the writer puts null for unreported
    // fields; any other non-string value is a fault.
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isString())
        throw TListFault{line, u"\"%1\" is not a text"_s.arg(key)};
    return value.toString();
}

TDeviceListRead Fault(const TListFault &fault)
{
    if (fault.Column > 0)
        return {{},
                u"line %1, column %2: %3"_s.arg(fault.Line).arg(fault.Column).arg(fault.Reason)};
    return {{}, u"line %1: %2"_s.arg(fault.Line).arg(fault.Reason)};
}

} // namespace

TDeviceListRead ParseDeviceListJson(const QByteArray &content)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(content, &error);
    // A syntax error is placed on the line that holds the parser's byte offset.
    if (document.isNull())
        return Fault({LineAt(content, error.offset), error.errorString()});
    QJsonArray entries;
    if (document.isArray())
        entries = document.array();
    else if (document.object().value(u"devices"_s).isArray())
        entries = document.object().value(u"devices"_s).toArray();
    else
        return Fault({1, u"no \"devices\" list: this is not a device list of Marivolen"_s});

    const QList<int> lines = DeviceEntryLines(content, document.isArray());
    TDeviceListRead read;
    try {
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const int line = lines.value(i, 1);
            if (!entries.at(i).isObject())
                throw TListFault{line, u"a device entry that is not an object"_s};
            const QJsonObject entry = entries.at(i).toObject();
            const auto mac = ReadMac(JsonText(entry, u"mac"_s, line), line);
            // An entry without a MAC is skipped before its other fields are checked.
            if (!mac)
                continue;
            TSiteDevice device;
            device.MAC = *mac;
            device.Name = JsonText(entry, u"name"_s, line);
            device.TypeName = JsonText(entry, u"typeName"_s, line);
            device.TypeCode = ReadTypeCode(JsonText(entry, u"typeCode"_s, line), line);
            device.IP = JsonText(entry, u"ip"_s, line);
            device.Firmware = JsonText(entry, u"firmware"_s, line);
            device.Adapter = JsonText(entry, u"interface"_s, line);
            // The adapter's name is preferred; when it is empty or missing, the local address
            // stands in for it.
            if (device.Adapter.isEmpty())
                device.Adapter = JsonText(entry, u"localAddress"_s, line);
            read.Devices.append(device);
        }
    } catch (const TListFault &fault) {
        return Fault(fault);
    }
    return read;
}

TDeviceListRead ParseDeviceListCsv(const QByteArray &content)
{
    const TCsvTable table = ReadCsv(content);
    if (table.Error)
        return Fault({table.Error->Line, table.Error->Message, table.Error->Column});
    TDeviceListRead read;
    try {
        if (table.Records.isEmpty())
            throw TListFault{1, u"the file is empty"_s};
        // Columns are found by name in the header, so their order may differ from the writer's and
        // extra columns are allowed.
        const TCsvRecord &header = table.Records.front();
        const auto column = [&header](const QString &name) { return header.Fields.indexOf(name); };
        for (const QString &needed : {u"name"_s, u"ip"_s, u"mac"_s}) {
            if (column(needed) < 0)
                throw TListFault{header.Line(), u"the header names no column \"%1\": this is not a "
                                                "device list of Marivolen"_s.arg(needed)};
        }
        const auto value = [&](const TCsvRecord &record, const QString &name) {
            const qsizetype at = column(name);
            return at < 0 ? QString() : record.Fields.at(at);
        };
        // The place of a column's field, for its error.
        const auto at = [&](const TCsvRecord &record, const QString &name) {
            const qsizetype i = column(name);
            // Returns the field's own line, taken from the record's per-field lines, and its
            // 1-based column: field index 2 is column 3.
            return std::pair{record.Lines.at(i), int(i) + 1};
        };
        for (qsizetype i = 1; i < table.Records.size(); ++i) {
            const TCsvRecord &record = table.Records.at(i);
            // A record whose field count differs from the header's is refused at the first column
            // past the shorter side: 4 fields against a 6-field header give column 5.
            if (record.Fields.size() != header.Fields.size())
                throw TListFault{record.Line(),
                                 u"%1 fields where the header has %2"_s.arg(record.Fields.size())
                                     .arg(header.Fields.size()),
                                 int(std::min(record.Fields.size(), header.Fields.size())) + 1};
            const auto [macLine, macColumn] = at(record, u"mac"_s);
            const auto mac = ReadMac(value(record, u"mac"_s), macLine, macColumn);
            if (!mac)
                continue;
            TSiteDevice device;
            device.MAC = *mac;
            // The writer guards name, typeName and firmware against spreadsheet formulas, and they
            // are unguarded here; ip and the adapter fields were never guarded.
            device.Name = UnguardedSpreadsheetText(value(record, u"name"_s));
            device.TypeName = UnguardedSpreadsheetText(value(record, u"typeName"_s));
            if (column(u"typeCode"_s) >= 0) {
                const auto [codeLine, codeColumn] = at(record, u"typeCode"_s);
                device.TypeCode = ReadTypeCode(value(record, u"typeCode"_s), codeLine, codeColumn);
            }
            device.IP = value(record, u"ip"_s);
            device.Firmware = UnguardedSpreadsheetText(value(record, u"firmware"_s));
            device.Adapter = value(record, u"interface"_s);
            if (device.Adapter.isEmpty())
                device.Adapter = value(record, u"localAddress"_s);
            read.Devices.append(device);
        }
    } catch (const TListFault &fault) {
        return Fault(fault);
    }
    return read;
}

TDeviceListRead LoadDeviceListFile(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    const auto format = DeviceListFormatOf(path);
    if (!format)
        return {{},
                u"The list \"%1\" was not opened: it ends in neither .csv nor .json, so its "
                "format is unknown."_s.arg(shown)};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, u"The list \"%1\" could not be read: %2."_s.arg(shown, file.errorString())};
    const QByteArray content = file.readAll();
    // The extension alone picks the parser, so JSON text in a .csv file is read as CSV and fails
    // there.
    TDeviceListRead read = *format == TDeviceListFormat::Csv ? ParseDeviceListCsv(content)
                                                             : ParseDeviceListJson(content);
    if (read.Error)
        read.Error = u"The list \"%1\" was not opened: %2."_s.arg(shown, *read.Error);
    return read;
}
