/*
 * Tests the reader for version-information blocks. Blocks built with EncodeVersionBlock or written
 * by the mkversionblock tool are parsed with ParseVersionBlock. TVersionInfo::GetInfoFromBlock
 * turns them into fourteen texts, each falling back to VersionInfoNotAvailable. Round trips check
 * the strings, the fixed version words and the translations. Other tests feed truncated, corrupted
 * and mislabelled blocks and check that no text is read from outside the block or kept from an
 * earlier read. Two tests run the block writer, the re-stamp script and objcopy as external
 * processes.
 */
#include "core/branding/versionblock.h"
#include "core/branding/versioninfo.h"
#include "printers.h"
#include "versionblockwriter.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Ten keys in the order the block must keep them. The empty LegalTradeMarks and the non-ASCII
// Comments check that empty values and UTF-16 text survive the round trip.
const QList<std::pair<QString, QString>> AllKeys = {
    {u"CompanyName"_s, u"Marivolen Project"_s}, {u"FileDescription"_s, u"Locator"_s},
    {u"FileVersion"_s, u"2.2.0.1"_s},           {u"InternalName"_s, u"marivolen"_s},
    {u"LegalCopyright"_s, u"(C) 2026"_s},       {u"LegalTradeMarks"_s, QString()},
    {u"OriginalFilename"_s, u"marivolen"_s},    {u"ProductName"_s, u"Marivolen"_s},
    {u"ProductVersion"_s, u"2.2.0"_s},          {u"Comments"_s, u"Caf\u00e9 \u20ac"_s},
};

// Fails the current test when the writer rejects the contents, but still returns an empty array so
// the caller can go on.
QByteArray encode(const TVersionBlockContents &contents)
{
    const std::optional<QByteArray> block = EncodeVersionBlock(contents);
    EXPECT_TRUE(block.has_value());
    return block.value_or(QByteArray());
}

QByteArray fullBlock()
{
    TVersionBlockContents contents;
    contents.Strings = AllKeys;
    contents.FixedInfo.FileVersionMS = 0x00020002;
    contents.FixedInfo.FileVersionLS = 0x00000001;
    return encode(contents);
}

TVersionInfo infoFrom(QByteArrayView block)
{
    // Unread starts the info without reading any file, so only the given block fills it.
    TVersionInfo info{TVersionInfo::Unread{}};
    info.GetInfoFromBlock(block);
    return info;
}

void expectAllUnavailable(const TVersionInfo &info)
{
    for (const QString &text :
         {info.CompanyName, info.FileDescription, info.FileVersion, info.Internalname,
          info.LegalCopyright, info.LegalTradeMarks, info.OriginalFilename, info.ProductName,
          info.ProductVersion, info.Comments, info.MajorVersion, info.MinorVersion, info.Release,
          info.Build})
        EXPECT_EQ(text, VersionInfoNotAvailable);
}

} // namespace

TEST(VersionBlock, RoundTripThroughWriter)
{
    const std::optional<TVersionBlock> block = ParseVersionBlock(fullBlock());
    ASSERT_TRUE(block);
    ASSERT_TRUE(block->FixedInfo);
    EXPECT_EQ(block->FixedInfo->FileVersionMS, 0x00020002u);
    EXPECT_EQ(block->FixedInfo->FileVersionLS, 0x00000001u);
    // The contents never set Translations, so the writer supplied the single entry 0x0409 with
    // 0x04B0.
    ASSERT_EQ(block->Translations, (QList<TTranslation>{{0x0409, 0x04B0}}));
    ASSERT_EQ(block->StringTables.size(), 1);
    EXPECT_EQ(block->StringTables[0].Entries, AllKeys);
    // Lookups ignore case, as the platform's do, and the translation's key is lower-case hex.
    EXPECT_EQ(block->Value(u"companyname"), u"Marivolen Project"_s);
    // A present but empty value gives an empty string, while a missing key gives no value at all.
    EXPECT_EQ(block->Value(u"LegalTradeMarks"), QString());
    EXPECT_FALSE(block->Value(u"PrivateBuild"));

    const TVersionInfo info = infoFrom(fullBlock());
    EXPECT_EQ(info.Internalname, u"marivolen"_s);
    EXPECT_EQ(info.Comments, u"Caf\u00e9 \u20ac"_s);
    EXPECT_EQ(info.Build, u"1"_s);
}

TEST(VersionBlock, BlockWrittenByTheTool)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString first = dir.filePath(u"first"_s);
    const QString second = dir.filePath(u"second"_s);
    // "CompanyName=Acme = Co" checks that the tool splits at the first equals sign only, and
    // "LegalTradeMarks=" sets an empty value.
    ASSERT_EQ(QProcess::execute(QStringLiteral(MKVERSIONBLOCK_PATH),
                                {u"--output"_s, first, u"--file-version"_s, u"3.4.5"_s,
                                 u"--build"_s, u"17"_s, u"--set"_s, u"CompanyName=Acme = Co"_s,
                                 u"--set"_s, u"LegalTradeMarks="_s}),
              0);
    // Re-stamping keeps the strings and replaces only the build.
    ASSERT_EQ(QProcess::execute(QStringLiteral(MKVERSIONBLOCK_PATH),
                                {u"--output"_s, second, u"--from"_s, first, u"--build"_s, u" 1"_s}),
              0);

    QFile firstFile(first), secondFile(second);
    ASSERT_TRUE(firstFile.open(QIODevice::ReadOnly) && secondFile.open(QIODevice::ReadOnly));
    const auto stamped = ParseVersionBlock(firstFile.readAll());
    const auto restamped = ParseVersionBlock(secondFile.readAll());
    ASSERT_TRUE(stamped && restamped && stamped->FixedInfo && restamped->FixedInfo);
    EXPECT_EQ(stamped->Value(u"FileVersion"), u"3.4.5.17"_s);
    EXPECT_EQ(stamped->Value(u"CompanyName"), u"Acme = Co"_s);
    // 0x00050011 holds release 5 in the high half and build 17 (0x11) in the low half.
    EXPECT_EQ(stamped->FixedInfo->FileVersionLS, 0x00050011u);
    // The string keeps " 1" as given, so the FileVersion text and the fixed words can disagree.
    EXPECT_EQ(restamped->Value(u"FileVersion"), u"3.4.5. 1"_s);
    EXPECT_EQ(restamped->Value(u"CompanyName"), u"Acme = Co"_s);
    EXPECT_EQ(restamped->FixedInfo->FileVersionLS, 0x00050000u); // " 1" is not a number
    EXPECT_EQ(restamped->StringTables[0].Entries.size(), stamped->StringTables[0].Entries.size());
}

// The re-stamp script run as the README shows it, on a program inside a build folder, finds
// that build's block writer by itself: no MKVERSIONBLOCK, and none on PATH.
TEST(VersionBlock, RestampFindsTheBlockWriterOfItsBuild)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString build = dir.filePath(u"build"_s);
    // Mimics a build folder, with CMakeCache.txt at its root and the writer under tools, holding a
    // program two levels down.
    const QString program = build + u"/src/app/program"_s;
    const QString block = dir.filePath(u"block"_s);
    ASSERT_TRUE(QDir().mkpath(build + u"/src/app"_s) && QDir().mkpath(build + u"/tools"_s));
    ASSERT_TRUE(QFile(build + u"/CMakeCache.txt"_s).open(QIODevice::WriteOnly));
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(MKVERSIONBLOCK_PATH), build + u"/tools/mkversionblock"_s));
    // Any executable will do as the stamped program; the block writer is one at hand.
    ASSERT_EQ(QProcess::execute(
                  QStringLiteral(MKVERSIONBLOCK_PATH),
                  {u"--output"_s, block, u"--file-version"_s, u"3.4.5"_s, u"--build"_s, u"17"_s}),
              0);
    // Stores the block as a .mvversion section in a copy written to program, giving the script an
    // already-stamped file to re-stamp.
    ASSERT_EQ(QProcess::execute(u"objcopy"_s, {u"--add-section"_s, u".mvversion="_s + block,
                                               QStringLiteral(MKVERSIONBLOCK_PATH), program}),
              0);

    QProcess restamp;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(u"MKVERSIONBLOCK"_s);
    // A minimal PATH keeps any block writer installed elsewhere out of reach.
    env.insert(u"PATH"_s, u"/usr/bin:/bin"_s);
    restamp.setProcessEnvironment(env);
    restamp.setWorkingDirectory(dir.path());
    // The relative path is resolved from the temporary folder set as the working directory, as a
    // user would type it.
    restamp.start(QStringLiteral(RESTAMP_SCRIPT), {u"build/src/app/program"_s, u"1"_s});
    ASSERT_TRUE(restamp.waitForFinished());
    ASSERT_EQ(restamp.exitCode(), 0) << restamp.readAllStandardError().toStdString();

    // Dumps the section back into block. objcopy also writes an output file, which goes to scratch
    // and is not used.
    ASSERT_EQ(QProcess::execute(u"objcopy"_s, {u"--dump-section"_s, u".mvversion="_s + block,
                                               program, dir.filePath(u"scratch"_s)}),
              0);
    QFile restamped(block);
    ASSERT_TRUE(restamped.open(QIODevice::ReadOnly));
    const auto parsed = ParseVersionBlock(restamped.readAll());
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->Value(u"FileVersion"), u"3.4.5.1"_s);
}

TEST(VersionBlock, MissingKeyNeverReusesEarlierText)
{
    TVersionBlockContents sparse;
    sparse.Strings = {{u"FileVersion"_s, u"1,2,3,4"_s}};
    TVersionInfo info = infoFrom(fullBlock());
    // The second block holds only FileVersion, so every other text must revert to the fallback
    // rather than keep what the full block gave. Build follows from "1,2,3,4".
    info.GetInfoFromBlock(encode(sparse));
    EXPECT_EQ(info.CompanyName, VersionInfoNotAvailable);
    EXPECT_EQ(info.Comments, VersionInfoNotAvailable);
    EXPECT_EQ(info.FileVersion, u"1,2,3,4"_s);
    EXPECT_EQ(info.Build, u"4"_s);
}

TEST(VersionBlock, TranslationSelectsTheTable)
{
    TVersionBlockContents noTranslation;
    noTranslation.Strings = AllKeys;
    noTranslation.Translations.clear();
    // Without any translation, no string table is looked up, so every text is the fallback.
    expectAllUnavailable(infoFrom(encode(noTranslation)));

    TVersionBlockContents otherTable;
    otherTable.Strings = AllKeys;
    otherTable.Translations = {{0x0407, 0x04E4}};
    // The first translation names a table the block does not hold under that key, so nothing is
    // found.
    expectAllUnavailable(infoFrom(encode(otherTable)));

    TVersionBlockContents german = otherTable;
    // TableKey renames the stored table to match the German translation, in lower-case hex.
    german.TableKey = u"040704e4"_s;
    german.Translations.append({0x0409, 0x04B0}); // only the first entry counts
    EXPECT_EQ(infoFrom(encode(german)).FileVersion, u"2.2.0.1"_s);
}

TEST(VersionBlock, EveryTruncationGivesNothing)
{
    const QByteArray block = fullBlock();
    // Every strict prefix, the empty one included, must be rejected by the parser and must give
    // all fallbacks.
    for (qsizetype size = 0; size < block.size(); ++size) {
        SCOPED_TRACE(size);
        EXPECT_FALSE(ParseVersionBlock(block.first(size)));
        expectAllUnavailable(infoFrom(block.first(size)));
    }
    // Room after the root node, as the platform's own reader leaves, is ignored.
    EXPECT_EQ(infoFrom(QByteArray(block + QByteArray(64, char(0xff)))).Build, u"1"_s);
}

TEST(VersionBlock, CorruptFieldsStayInsideTheBlock)
{
    const QByteArray block = fullBlock();
    // Where each string's value area lies: after its node's key and padding, up to the node's end.
    struct TValueArea
    {
        qsizetype Begin;
        qsizetype End;
    };
    QMap<QString, TValueArea> areas;
    for (const auto &[key, value] : AllKeys) {
        // The key as raw UTF-16 bytes, the form in which the block stores keys.
        const QByteArrayView keyBytes(reinterpret_cast<const char *>(key.utf16()), key.size() * 2);
        const qsizetype keyAt = block.indexOf(keyBytes);
        ASSERT_GT(keyAt, 6);
        // The node starts six bytes before its key, and its first little-endian word is the node's
        // length.
        const qsizetype nodeAt = keyAt - 6;
        // Begin skips the key and its two-byte terminator, then rounds up to a multiple of four.
        // End is the node start plus the length word. Example: a 22-byte key at 102 ends at 124,
        // plus 2 gives 126, and rounding gives 128.
        const TValueArea area{(keyAt + keyBytes.size() + 2 + 3) & ~qsizetype(3),
                              nodeAt + qFromLittleEndian<quint16>(block.data() + nodeAt)};
        // Confirms that the measured area holds the value followed by a terminator before the
        // corruption loop relies on it.
        ASSERT_TRUE(
            QString::fromUtf16(reinterpret_cast<const char16_t *>(block.data() + area.Begin),
                               (area.End - area.Begin) / 2)
                .startsWith(value + QChar(0)));
        areas[key] = area;
    }
    // The block sits between guard bytes that no field holds, so that text read from outside it
    // shows in a plain build too (and the read itself in the sanitizer build).
    const QByteArray guard(64, char(0xA5));
    // Every 16-bit field set to values that point before, at and past the ends of nodes.
    for (qsizetype at = 0; at + 1 < block.size(); at += 2) {
        // Small values and the largest lengths are written into every even offset in turn.
        for (quint16 value : {0, 1, 5, 6, 7, 0x7FFF, 0xFFFF}) {
            // A fresh copy for each write, so only one word is corrupt at a time.
            QByteArray guarded = guard + block + guard;
            qToLittleEndian(value, guarded.data() + guard.size() + at);
            // The view covers just the block, so the guard bytes are reached only by reading past
            // its ends.
            const QByteArrayView corrupt =
                QByteArrayView(guarded).sliced(guard.size(), block.size());
            const TVersionInfo info = infoFrom(corrupt);
            const std::pair<QString, QString> texts[] = {
                {u"CompanyName"_s, info.CompanyName},
                {u"FileDescription"_s, info.FileDescription},
                {u"FileVersion"_s, info.FileVersion},
                {u"InternalName"_s, info.Internalname},
                {u"LegalCopyright"_s, info.LegalCopyright},
                {u"LegalTradeMarks"_s, info.LegalTradeMarks},
                {u"OriginalFilename"_s, info.OriginalFilename},
                {u"ProductName"_s, info.ProductName},
                {u"ProductVersion"_s, info.ProductVersion},
                {u"Comments"_s, info.Comments}};
            // Each text is the fallback, or its own value as far as it reads from the corrupt
            // block: a length or a zero may cut it short, nothing makes it come from elsewhere.
            for (const auto &[key, text] : texts) {
                // The areas were measured on the intact block, and the text is compared with what
                // now lies at those offsets of the corrupt copy.
                const TValueArea area = areas.value(key);
                const QString stored = QString::fromUtf16(
                    reinterpret_cast<const char16_t *>(corrupt.data() + area.Begin),
                    (area.End - area.Begin) / 2);
                // A text may be cut short by a corrupt length or a zero, but it must never hold
                // bytes from outside its own area.
                EXPECT_TRUE(text == VersionInfoNotAvailable || stored.startsWith(text))
                    << "word " << at << " = " << value << ", " << key.toStdString() << ": "
                    << text.toStdString();
            }
        }
    }
}

TEST(VersionBlock, NodeThatOverrunsItsTableEndsTheTable)
{
    QByteArray block = fullBlock();
    // The CompanyName entry is the first child of the table; claim it runs past the table.
    const qsizetype entry =
        block.indexOf(QByteArrayView(reinterpret_cast<const char *>(u"CompanyName"), 22)) - 6;
    ASSERT_GT(entry, 0);
    // 0x7000 is far beyond the table's size, so the node claims to run past the table.
    qToLittleEndian(quint16(0x7000), block.data() + entry);
    const TVersionInfo info = infoFrom(block);
    // ProductName, stored later in the table, is lost too, so reading stops at the bad node
    // instead of skipping over it.
    EXPECT_EQ(info.CompanyName, VersionInfoNotAvailable);
    EXPECT_EQ(info.ProductName, VersionInfoNotAvailable);
}

TEST(VersionBlock, ForeignRootIsRejected)
{
    QByteArray block = fullBlock();
    // Offset 6 holds the first character of the root key, so changing it gives the root a foreign
    // name.
    block[6] = 'X'; // first key character
    EXPECT_FALSE(ParseVersionBlock(block));
}
