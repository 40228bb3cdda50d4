/*
 * Reads a firmware catalogue from CSV bytes into rows, each tying a device type code or a reported
 * type name to a file in the catalogue's folder and the firmware text expected after the upgrade.
 * Read checks the header, then each record, and resolves and rule-checks each file. The first
 * fault is thrown as a TFault and caught once in Read, which then keeps only the error and no
 * entries. Load adds a size limit and the file name that FormatError puts in front of messages.
 * FileFor and CheckDevices then work on the finished entries against the devices of a run.
 */
#include "core/upgrade/firmwarecatalogue.h"

#include "core/devices/devicetypes.h"
#include "core/files/csvreader.h"
#include "core/upgrade/upgradefilecheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// Larger than any catalogue a site needs; a firmware image named by mistake stops here.
constexpr qint64 MaxCatalogueBytes = 1 << 20;

// The three columns the header must name. Each header field is trimmed and lowercased before the
// match, so " Type " and "TYPE" both count.
const QStringList Columns = {u"type"_s, u"file"_s, u"version"_s};

// Carries the first fault out of the nested checks. It is thrown only by Fail and caught in Read.
struct TFault
{
    TCatalogueError Error;
};

// Throws the fault for Read to catch and never returns, so a failed check needs no code after it.
[[noreturn]] void Fail(int line, const QString &message)
{
    throw TFault{{line, message}};
}

// Long enough to recognise, short enough for one line.
QString Shown(const QString &text)
{
    // Example: a 75-character text becomes its first 57 characters plus "...", 60 in all. A text
    // of 60 characters or fewer is shown whole.
    return text.size() > 60 ? text.left(57) + u"..."_s : text;
}

QString KnownCodes()
{
    // Lists every code of the device-type table, for the message about an unknown type code.
    QStringList codes;
    for (const TDeviceTypeInfo &type : DeviceTypes())
        codes << TypeCodeText(type.Code);
    return codes.join(u", "_s);
}

// A code when the text is written as a number (hex with 0x, or decimal), else nothing: the
// text is a type name then.
std::optional<quint32> ReadTypeCode(const QString &text, int line)
{
    // Decimal means digits only. Text such as "12a" or "-5" falls through to the name case instead
    // of failing as a number.
    static const QRegularExpression decimal(u"^[0-9]+$"_s);
    bool ok = false;
    quint32 code = 0;
    // Example: for "0x08050200" the text after the prefix is parsed as hex. "0x" alone, "0xZZ", or
    // a decimal too large for 32 bits sets ok false and fails below.
    if (text.startsWith(u"0x"_s, Qt::CaseInsensitive))
        code = text.mid(2).toUInt(&ok, 16);
    else if (decimal.match(text).hasMatch())
        code = text.toUInt(&ok, 10);
    else
        return std::nullopt;
    if (!ok)
        Fail(line, u"\"%1\" is not a type code"_s.arg(Shown(text)));
    // A numeric type must be in the device-type table, so a mistyped code is refused here rather
    // than silently matching no device.
    if (!IsKnownDeviceType(code))
        Fail(line,
             u"unknown type %1; the known types are %2"_s.arg(TypeCodeText(code), KnownCodes()));
    return code;
}

QString ResolveFile(const QString &written, const QString &folder, int line)
{
    // Backslashes become slashes, so "fw\a.bin" resolves on any platform.
    QString relative = written;
    relative.replace(u'\\', u'/');
    // A drive letter counts as absolute even where QDir would not treat it so, such as "C:fw.bin"
    // or "D:\x" on a non-Windows machine.
    static const QRegularExpression drive(u"^[A-Za-z]:"_s);
    if (QDir::isAbsolutePath(relative) || drive.match(relative).hasMatch())
        Fail(line,
             u"%1 is an absolute path; name the file relative to the catalogue's folder"_s.arg(
                 Shown(written)));
    // ".." stays allowed: cleanPath folds "sub/../a.bin" to the folder's "a.bin". The result is
    // absolute and cleaned, as TCatalogueEntry::File requires.
    const QString path = QDir::cleanPath(QDir(folder).absoluteFilePath(relative));
    const QFileInfo info(path);
    if (!info.exists())
        Fail(line, u"the file %1 does not exist (looked for %2)"_s.arg(
                       Shown(written), QDir::toNativeSeparators(path)));
    // A folder named in the file column exists, but it is refused here.
    if (!info.isFile())
        Fail(line, u"%1 is not a file"_s.arg(Shown(written)));
    return path;
}

const TCatalogueEntry *ByCode(const QList<TCatalogueEntry> &entries, quint32 code)
{
    for (const TCatalogueEntry &entry : entries) {
        // Name rows carry Code 0. Skipping them keeps a device that reports code 0 from taking a
        // name row.
        if (entry.Code != 0 && entry.Code == code)
            return &entry;
    }
    return nullptr;
}

const TCatalogueEntry *ByName(const QList<TCatalogueEntry> &entries, const QString &name)
{
    // A device reporting no type name matches no row. Read refuses an empty type, so no name row
    // is empty anyway.
    if (name.isEmpty())
        return nullptr;
    for (const TCatalogueEntry &entry : entries) {
        // Only name rows are compared, without regard to case, matching the lowercased duplicate
        // check in Read.
        if (entry.Code == 0 && entry.TypeName.compare(name, Qt::CaseInsensitive) == 0)
            return &entry;
    }
    return nullptr;
}

QString ReportedTypeName(const TInfo &device)
{
    // Trimmed, so surrounding spaces in the reported name do not prevent a match with the trimmed
    // catalogue text.
    return device.Options[OptionSlot::TypeName].toText().trimmed();
}

} // namespace

QString TypeCodeText(quint32 code)
{
    // Eight hex digits, zero-padded: code 0x8050200 gives "0x08050200".
    return u"0x%1"_s.arg(code, 8, 16, QChar(u'0'));
}

TFirmwareCatalogue TFirmwareCatalogue::Read(QByteArrayView data, const QString &folder)
{
    TFirmwareCatalogue catalogue;
    // Every check below either appends a valid entry or throws. The catch drops the entries
    // already appended, so a catalogue is either whole or empty.
    try {
        const TCsvTable table = ReadCsv(data);
        // A CSV syntax fault is reported at its line, with its column in the message.
        if (table.Error)
            Fail(table.Error->Line, u"column %1: %2"_s.arg(QString::number(table.Error->Column),
                                                           table.Error->Message));
        if (table.Records.isEmpty())
            Fail(1, u"the header line naming the columns type, file and version is missing"_s);

        // The first record is the header. Its fields fill `at`, which maps each known column name
        // to its field index.
        const TCsvRecord &header = table.Records.constFirst();
        QHash<QString, qsizetype> at;
        for (qsizetype i = 0; i < header.Fields.size(); ++i) {
            const QString name = header.Fields.at(i).trimmed().toLower();
            if (!Columns.contains(name))
                continue; // a remark column, or an empty one a spreadsheet keeps
            // A known column named twice is refused at the line of its second field.
            if (at.contains(name))
                Fail(header.Lines.at(i), u"the column \"%1\" is given twice"_s.arg(name));
            at.insert(name, i);
        }
        for (const QString &name : Columns) {
            if (!at.contains(name))
                Fail(header.Line(), u"the column \"%1\" is missing"_s.arg(name));
        }

        // These hold the first line of each type code and each lowercased name, for the duplicate
        // message. A lookup that finds nothing yields 0, which no data record's line takes.
        QHash<quint32, int> codeLines;
        QHash<QString, int> nameLines;
        for (qsizetype r = 1; r < table.Records.size(); ++r) {
            const TCsvRecord &record = table.Records.at(r);
            const int line = record.Line();
            const auto field = [&](const QString &name) {
                // A record shorter than the header gives an empty text for the missing field,
                // which the checks below then report as missing.
                return record.Fields.value(at.value(name)).trimmed();
            };
            TCatalogueEntry entry;
            entry.Line = line;
            const QString type = field(u"type"_s);
            const QString file = field(u"file"_s);
            entry.Version = field(u"version"_s);
            if (type.isEmpty())
                Fail(line, u"the type is missing"_s);
            // Numeric text makes a code row; any other text makes a name row with Code 0.
            if (const auto code = ReadTypeCode(type, line)) {
                entry.Code = *code;
                if (const int first = codeLines.value(entry.Code))
                    Fail(line, u"the type %1 is already given in line %2"_s.arg(
                                   TypeCodeText(entry.Code), QString::number(first)));
                codeLines.insert(entry.Code, line);
            } else {
                entry.TypeName = type;
                // Names are compared lowercased: "Cam" after "cam" is a duplicate.
                if (const int first = nameLines.value(type.toLower()))
                    Fail(line, u"the type \"%1\" is already given in line %2"_s.arg(
                                   Shown(type), QString::number(first)));
                nameLines.insert(type.toLower(), line);
            }
            if (file.isEmpty())
                Fail(line, u"the file is missing"_s);
            if (entry.Version.isEmpty())
                Fail(line, u"the version is missing: it is the firmware text the device reports "
                           u"after the upgrade"_s);
            // The file is resolved only after type, file and version have passed, so the first
            // fault of a line is the one reported.
            entry.File = ResolveFile(file, folder, line);
            // Only code rows can be rule-checked here. A name row's code is known only once
            // devices report it, in CheckDevices.
            if (entry.Code != 0) {
                const TUpgradeCheck check = CheckUpgradeFile(entry.Code, entry.File);
                if (!check.Accepted())
                    Fail(line, u"type %1 does not take %2: %3"_s.arg(TypeCodeText(entry.Code),
                                                                     Shown(file), check.Message));
            }
            catalogue.m_entries.append(entry);
        }
        // A header with no data records is a fault too.
        if (catalogue.m_entries.isEmpty())
            Fail(header.Line(), u"the catalogue lists no firmware"_s);
    } catch (const TFault &fault) {
        // Entries appended before the fault are dropped.
        catalogue.m_entries.clear();
        catalogue.m_error = fault.Error;
    }
    return catalogue;
}

TFirmwareCatalogue TFirmwareCatalogue::Load(const QString &fileName)
{
    TFirmwareCatalogue catalogue;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        catalogue.m_error = TCatalogueError{0, u"cannot be read: "_s + file.errorString()};
    } else if (file.size() > MaxCatalogueBytes) {
        catalogue.m_error = TCatalogueError{0, u"is larger than %1 bytes: not a catalogue"_s.arg(
                                                   QString::number(MaxCatalogueBytes))};
    } else {
        // Relative paths start at the folder that holds the catalogue file.
        catalogue = Read(file.readAll(), QFileInfo(fileName).absolutePath());
    }
    // Set on every path, including after Read (which leaves it empty), so ErrorText always names
    // the file.
    catalogue.m_fileName = fileName;
    return catalogue;
}

QString TFirmwareCatalogue::ErrorText() const
{
    return m_error ? FormatError(*m_error) : QString();
}

QString TFirmwareCatalogue::FormatError(const TCatalogueError &error) const
{
    const QString file = QDir::toNativeSeparators(m_fileName);
    if (error.Line == 0)
        return u"%1: %2"_s.arg(file, error.Message);
    return u"%1:%2: %3"_s.arg(file, QString::number(error.Line), error.Message);
}

TFirmwareCatalogue::TLookup TFirmwareCatalogue::FileFor(const TInfo &device) const
{
    const QString name = ReportedTypeName(device);
    // The code row wins over a name row. CheckDevices refuses a device that both would claim.
    if (const TCatalogueEntry *entry = ByCode(m_entries, device.TypeCode()))
        return {entry, {}};
    if (const TCatalogueEntry *entry = ByName(m_entries, name))
        return {entry, {}};
    // The skip reason names the reported type name, or the code text when the device reports no
    // name.
    const QString type = name.isEmpty() ? TypeCodeText(device.TypeCode()) : name;
    return {nullptr, u"no firmware for %1 in the catalogue"_s.arg(type)};
}

std::optional<TCatalogueError> TFirmwareCatalogue::CheckDevices(const QList<TInfo> &devices) const
{
    // Only devices that a name row claims need checks here, because code rows were already checked
    // against their files in Read.
    for (const TInfo &device : devices) {
        const TCatalogueEntry *named = ByName(m_entries, ReportedTypeName(device));
        if (!named)
            continue;
        if (const TCatalogueEntry *coded = ByCode(m_entries, device.TypeCode())) {
            // Reported at the later of the two lines, the one that adds the second claim.
            return TCatalogueError{
                std::max(named->Line, coded->Line),
                u"the device at %1 is of type %2 (line %3) and of type \"%4\" (line %5): give "
                u"its firmware once"_s.arg(device.IPAddress, TypeCodeText(coded->Code),
                                           QString::number(coded->Line), Shown(named->TypeName),
                                           QString::number(named->Line))};
        }
        // The name row's file is judged by the rules of this device's type code. The first refusal
        // ends the check.
        const TUpgradeCheck check = CheckUpgradeFile(device.TypeCode(), named->File);
        if (!check.Accepted()) {
            return TCatalogueError{named->Line,
                                   u"the device at %1 (type \"%2\", %3) does not take %4: %5"_s.arg(
                                       device.IPAddress, Shown(named->TypeName),
                                       TypeCodeText(device.TypeCode()),
                                       QDir::toNativeSeparators(named->File), check.Message)};
        }
    }
    return std::nullopt;
}
