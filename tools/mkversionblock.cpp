// Writes the version block that marivolen_stamp_version puts into every executable, or
// re-stamps the build number of an existing block (scripts/restamp-build.sh).
#include "versionblockwriter.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

// Prints the message to standard error with a "mkversionblock: " prefix and returns 1, so callers
// can hand its result straight back as main's exit status.
int fail(const QString &message)
{
    QTextStream(stderr) << "mkversionblock: " << message << Qt::endl;
    return 1;
}

// The fixed info holds the build as a number; a text that is not one (" 1", "x") counts as 0
// there while the FileVersion text keeps it as given.
quint16 buildNumber(const QString &build)
{
    bool ok = false;
    const uint n = build.toUInt(&ok);
    // The digit check rejects any text toUInt might still accept with other characters, so only
    // plain digits count: "123" gives 123, while "70000" passes both checks but exceeds 0xFFFF and
    // gives 0.
    const bool digitsOnly = !build.isEmpty() && std::all_of(build.begin(), build.end(),
                                                            [](QChar c) { return c.isDigit(); });
    return ok && digitsOnly && n <= 0xFFFF ? quint16(n) : 0;
}

std::optional<std::array<quint16, 3>> parseVersion(const QString &text)
{
    const QStringList parts = text.split(u'.');
    if (parts.size() != 3)
        return std::nullopt;
    std::array<quint16, 3> numbers{};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        numbers[size_t(i)] = parts[i].toUShort(&ok);
        if (!ok)
            return std::nullopt;
    }
    return numbers;
}

// Overwrites the first entry whose key matches ignoring case, keeping its position and its key
// spelling, so "fileversion=…" updates an existing "FileVersion"; only an unmatched key is
// appended at the end.
void setString(TVersionBlockContents &contents, const QString &key, const QString &value)
{
    for (auto &entry : contents.Strings) {
        if (entry.first.compare(key, Qt::CaseInsensitive) == 0) {
            entry.second = value;
            return;
        }
    }
    contents.Strings.append({key, value});
}

// Starts from an existing block: its strings, translations and fixed info are kept.
std::optional<TVersionBlockContents> contentsFrom(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    const std::optional<TVersionBlock> block = ParseVersionBlock(bytes);
    // A block without fixed info is refused because main reads the major, minor and patch numbers
    // from it.
    if (!block || !block->FixedInfo)
        return std::nullopt;
    TVersionBlockContents contents;
    contents.FixedInfo = *block->FixedInfo;
    contents.Translations = block->Translations;
    const TStringTable *table = block->FirstTranslationTable();
    // With no string table at all, contents keeps the default TableKey and no strings, so
    // re-encoding writes an empty table under that key.
    if (!table && !block->StringTables.isEmpty())
        table = &block->StringTables.first();
    if (table) {
        contents.TableKey = table->Key;
        contents.Strings = table->Entries;
    }
    return contents;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Writes a version block."_s);
    parser.addHelpOption();
    const QCommandLineOption outputOption(u"output"_s, u"Block file to write."_s, u"file"_s);
    const QCommandLineOption versionOption(u"file-version"_s, u"MAJOR.MINOR.PATCH"_s, u"v"_s);
    const QCommandLineOption buildOption(u"build"_s, u"Build text, the 4th FileVersion part."_s,
                                         u"text"_s);
    const QCommandLineOption setOption(u"set"_s, u"A string entry KEY=VALUE."_s, u"entry"_s);
    const QCommandLineOption fromOption(u"from"_s, u"Re-stamp this existing block."_s, u"file"_s);
    parser.addOptions({outputOption, versionOption, buildOption, setOption, fromOption});
    parser.process(app);

    // Only these two are checked here; --file-version is checked only when --from is absent.
    if (!parser.isSet(outputOption) || !parser.isSet(buildOption))
        return fail(u"--output and --build are required"_s);
    const QString build = parser.value(buildOption);

    TVersionBlockContents contents;
    std::array<quint16, 3> version{};
    // With --from, the version comes from the old fixed info, e.g. FileVersionMS 0x00020005 and
    // FileVersionLS 0x00070000 give 2.5.7, and the old product version is kept as it was.
    if (parser.isSet(fromOption)) {
        const auto old = contentsFrom(parser.value(fromOption));
        if (!old)
            return fail(u"no readable version block in "_s + parser.value(fromOption));
        contents = *old;
        const TFixedFileInfo &f = contents.FixedInfo;
        version = {quint16(f.FileVersionMS >> 16), quint16(f.FileVersionMS),
                   quint16(f.FileVersionLS >> 16)};
    } else {
        const auto parsed = parseVersion(parser.value(versionOption));
        if (!parsed)
            return fail(u"--file-version must be MAJOR.MINOR.PATCH"_s);
        version = *parsed;
        // Without --from the product version mirrors --file-version with a zero fourth part: 1.2.3
        // gives 0x00010002 and 0x00030000.
        contents.FixedInfo.ProductVersionMS = quint32(version[0]) << 16 | version[1];
        contents.FixedInfo.ProductVersionLS = quint32(version[2]) << 16;
    }
    // Entries apply in order, so a later --set for the same key wins; eq <= 0 rejects a missing
    // '=' (-1) and an empty key (0), while the value may be empty or contain further '='.
    for (const QString &entry : parser.values(setOption)) {
        const qsizetype eq = entry.indexOf(u'=');
        if (eq <= 0)
            return fail(u"--set needs KEY=VALUE: "_s + entry);
        setString(contents, entry.first(eq), entry.sliced(eq + 1));
    }

    contents.FixedInfo.FileVersionMS = quint32(version[0]) << 16 | version[1];
    contents.FixedInfo.FileVersionLS = quint32(version[2]) << 16 | buildNumber(build);
    setString(contents, u"FileVersion"_s,
              u"%1.%2.%3."_s.arg(version[0]).arg(version[1]).arg(version[2]) + build);

    const std::optional<QByteArray> block = EncodeVersionBlock(contents);
    if (!block)
        return fail(u"version texts too long for a version block"_s);
    QFile out(parser.value(outputOption));
    // Truncate keeps no old bytes after a shorter block, and a partial write counts as failure.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(*block) != block->size())
        return fail(u"cannot write "_s + out.fileName());
    return 0;
}
