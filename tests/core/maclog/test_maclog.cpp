/*
 * Checks what AddMacToLog leaves in a text log of device addresses, byte for byte, along with the
 * helpers it builds on. A table of layouts starts from no file, an empty file or given content,
 * logs devices one after another, and compares each outcome and then the whole file. Smaller tests
 * pin the Windows-1252 encoding, the header's column positions, the date format and line
 * splitting. The failure cases are an empty path, a folder at the path and a write cut short by a
 * file size limit, and each must leave the old log as it was.
 */
#include "core/maclog/maclog.h"
#include "core/maclog/windows1252.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Every layout case logs with this locale and moment, so each expected line carries the date
// 05.03.24 14:07:09.
const QLocale German(QLocale::German, QLocale::Germany);
const QDateTime When(QDate(2024, 3, 5), QTime(14, 7, 9));

// The column header and the hyphen rule, each ending in CR LF, which a new or empty log receives
// before its first device line.
constexpr char Header[] =
    "Adresse MAC       | Date                | Type                             | FirmWare \r\n"
    "--------------------------------------------------------------------------------------\r\n";
// The line for BoxDevice: its separators sit at the header's columns 18, 40 and 75, and the
// firmware is written with a leading 'v'.
constexpr char Box[] =
    "00-11-22-AB-CD-EF | 05.03.24 14:07:09   | Marivolen Box 200                | v1.2.3    \r\n";

// Only the MAC, the type name and the firmware are set, which are the three values a log line
// shows.
TInfo Device(quint64 mac, const QString &type, const QString &firmware)
{
    TInfo device;
    device.MAC = mac;
    device.Options[OptionSlot::TypeName] = TOptionValue::fromText(type);
    device.Options[OptionSlot::FirmwareVersion] = TOptionValue::fromText(firmware);
    return device;
}

TInfo BoxDevice()
{
    return Device(0x001122ABCDEF, u"Marivolen Box 200"_s, u"1.2.3"_s);
}

// An unopenable file reads as "<missing>", so a file that was never created cannot match an
// expected empty log.
QByteArray Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The outcomes are read by the same index as devices, so both vectors must have the same length.
struct LayoutCase
{
    const char *name;
    std::optional<QByteArray> before; // the file before, none: no file
    std::vector<TInfo> devices;       // logged one after the other
    std::vector<TMacLogOutcome> outcomes;
    QByteArray after;
};

// Lets gtest name a failing case by its name rather than by the struct's bytes.
void PrintTo(const LayoutCase &c, std::ostream *os)
{
    *os << c.name;
}

class MacLogLayout : public ::testing::TestWithParam<LayoutCase>
{
};

// Each device is logged to the same path in turn, and a wrong outcome prints its index and the
// returned error.
TEST_P(MacLogLayout, FileByteForByte)
{
    const LayoutCase &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"macs.txt"_s);
    // With no before value no file exists, while an empty QByteArray creates an empty one; the
    // first two cases tell these apart.
    if (c.before)
        Write(path, *c.before);
    for (size_t i = 0; i < c.devices.size(); ++i) {
        const TMacLogResult result = AddMacToLog(path, c.devices[i], When, German);
        EXPECT_EQ(result.Outcome, c.outcomes[i])
            << "device " << i << ": " << result.Error.toStdString();
    }
    EXPECT_EQ(Read(path), c.after);
    // Nothing is left beside the log: the temporary file was renamed or removed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"macs.txt"_s});
}

using O = TMacLogOutcome;

// Duplicates go by the address alone: the second device with MAC 0 is refused though its type
// differs. A type running past column 75 is overwritten there by the firmware field and keeps its
// tail, so " eight" becomes "| v7.1" and " serial ports" stays.
INSTANTIATE_TEST_SUITE_P(
    Table, MacLogLayout,
    ::testing::Values(
        LayoutCase{"first_label_creates_three_lines",
                   std::nullopt,
                   {BoxDevice()},
                   {O::Added},
                   QByteArray(Header) + Box},
        LayoutCase{"empty_file_gets_header",
                   QByteArray(),
                   {BoxDevice()},
                   {O::Added},
                   QByteArray(Header) + Box},
        LayoutCase{"same_device_twice_keeps_one_line",
                   std::nullopt,
                   {BoxDevice(), BoxDevice()},
                   {O::Added, O::AlreadyLogged},
                   QByteArray(Header) + Box},
        LayoutCase{
            "two_devices_without_mac",
            std::nullopt,
            {Device(0, u"Relay 4"_s, u"2.0"_s), Device(0, u"Relay 8"_s, u"2.1"_s)},
            {O::Added, O::AlreadyLogged},
            QByteArray(Header) +
                "00-00-00-00-00-00 | 05.03.24 14:07:09   | Relay 4                          | "
                "v2.0      \r\n"},
        LayoutCase{"long_firmware_lengthens_line",
                   std::nullopt,
                   {Device(0x001122ABCDEF, u"Marivolen Box 200"_s, u"1.2.3-beta.build.4711"_s)},
                   {O::Added},
                   QByteArray(Header) +
                       "00-11-22-AB-CD-EF | 05.03.24 14:07:09   | Marivolen Box 200              "
                       "  | v1.2.3-beta.build.4711\r\n"},
        LayoutCase{"type_past_column_75_overwritten_by_firmware",
                   std::nullopt,
                   {Device(0x001122ABCDEF,
                           u"Marivolen industrial gateway with eight serial ports"_s, u"7.1"_s)},
                   {O::Added},
                   QByteArray(Header) +
                       "00-11-22-AB-CD-EF | 05.03.24 14:07:09   | Marivolen industrial gateway "
                       "with| v7.1 serial ports\r\n"},
        // Control characters of a device text would split the line or hide in it.
        LayoutCase{"control_characters_replaced",
                   std::nullopt,
                   {Device(0x001122ABCDEF, u"Bad\r\nType"_s, u"1.0\t\x7f"_s)},
                   {O::Added},
                   QByteArray(Header) +
                       "00-11-22-AB-CD-EF | 05.03.24 14:07:09   | Bad??Type                      "
                       "  | v1.0??    \r\n"},
        // Written in the Windows Latin-1 code page; what it cannot hold becomes '?', one per
        // character, also for a character of two UTF-16 units.
        LayoutCase{"windows_1252_text",
                   std::nullopt,
                   {Device(0x001122ABCDEF, u"Caf\u00e9 \u20ac \u65e5\U0001F600"_s, u"1"_s)},
                   {O::Added},
                   QByteArray(Header) +
                       "00-11-22-AB-CD-EF | 05.03.24 14:07:09   | Caf\xe9 \x80 ??                  "
                       "      | v1        \r\n"},
        // Lines written elsewhere keep their bytes; only the line ends become CR LF.
        LayoutCase{"old_lines_kept_byte_for_byte",
                   QByteArray("own header \x80\xe9\x81\nsecond\rthird\r\nlast without end"),
                   {BoxDevice()},
                   {O::Added},
                   QByteArray("own header \x80\xe9\x81\r\nsecond\r\nthird\r\nlast without "
                              "end\r\n") +
                       Box},
        // The address counts only at the very start of a line.
        LayoutCase{"address_inside_a_line_is_no_duplicate",
                   QByteArray(Header) + " 00-11-22-AB-CD-EF moved\r\n",
                   {BoxDevice()},
                   {O::Added},
                   QByteArray(Header) + " 00-11-22-AB-CD-EF moved\r\n" + Box},
        LayoutCase{"line_of_only_a_break_counts_as_content",
                   QByteArray("\r\n"),
                   {BoxDevice()},
                   {O::Added},
                   QByteArray("\r\n") + Box},
        // An editor's UTF-8 mark is kept as it is, before the header.
        LayoutCase{"utf8_mark_kept",
                   QByteArray("\xEF\xBB\xBF") + Header,
                   {BoxDevice()},
                   {O::Added},
                   QByteArray("\xEF\xBB\xBF") + Header + Box},
        LayoutCase{"utf8_mark_alone_is_an_empty_log",
                   QByteArray("\xEF\xBB\xBF"),
                   {BoxDevice()},
                   {O::Added},
                   QByteArray("\xEF\xBB\xBF") + Header + Box}));

// The edges of the code page: DEL and the C1 block are control characters, the no-break space
// and the Latin-1 letters are bytes of their own, and the 27 characters of 0x80..0x9F are
// mapped back to those bytes.
TEST(MacLog, Windows1252Boundaries)
{
    // Each pair is a code point and the byte expected from LogSafeText followed by ToWindows1252;
    // the values sit on both sides of each boundary, and a '?' may come from either step.
    const std::pair<char32_t, char> table[] = {
        {U'\u007E', '\x7E'}, {U'\u007F', '?'},    {U'\u0080', '?'},
        {U'\u009F', '?'},    {U'\u00A0', '\xA0'}, {U'\u00FF', '\xFF'},
        {U'\u20AC', '\x80'}, {U'\u0178', '\x9F'}, {U'\u0100', '?'},
    };
    for (const auto &[unicode, byte] : table) {
        // A one-character string is built from the code point, and a failure prints that code
        // point in hex.
        const QString text = QString::fromUcs4(&unicode, 1);
        EXPECT_EQ(ToWindows1252(LogSafeText(text)), QByteArray(1, byte))
            << "U+" << std::hex << unsigned(unicode);
    }
}

TEST(MacLog, HeaderColumns)
{
    // The header is checked without a line end; 86 characters, and '|' at 18, 40 and 75 are the
    // columns every device line must match.
    const QByteArray header(MacLogHeader);
    EXPECT_EQ(header.size(), 86);
    EXPECT_EQ(header.indexOf('|'), 18);
    EXPECT_EQ(header.indexOf('|', 19), 40);
    EXPECT_EQ(header.indexOf('|', 41), 75);
    EXPECT_TRUE(header.endsWith("FirmWare "));
}

struct DateCase
{
    const char *name;
    QLocale locale;
    QDateTime when;
    const char *text;
};

void PrintTo(const DateCase &c, std::ostream *os)
{
    *os << c.name;
}

class MacLogDate : public ::testing::TestWithParam<DateCase>
{
};

TEST_P(MacLogDate, ShortDateAndTimeWithSeconds)
{
    const DateCase &c = GetParam();
    EXPECT_EQ(MacLogDateTime(c.when, c.locale), QString::fromUtf8(c.text));
}

// At exactly 00:00:00 only the date is written, while one second later the time appears as
// 00:00:01; a UTC time is printed as its own clock time, with no zone.
INSTANTIATE_TEST_SUITE_P(
    Table, MacLogDate,
    ::testing::Values(DateCase{"german", German, When, "05.03.24 14:07:09"},
                      DateCase{"german_midnight_without_time", German,
                               QDateTime(QDate(2024, 3, 5), QTime(0, 0)), "05.03.24"},
                      DateCase{"german_second_after_midnight", German,
                               QDateTime(QDate(2024, 3, 5), QTime(0, 0, 1)), "05.03.24 00:00:01"},
                      // The locale's long time names the time zone; the log does not.
                      DateCase{"us_without_zone", QLocale(QLocale::English, QLocale::UnitedStates),
                               When, "3/5/24 2:07:09 PM"},
                      DateCase{"utc_time_without_zone", German,
                               QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9), Qt::UTC),
                               "05.03.24 14:07:09"}));

TEST(MacLog, NoFileNameSet)
{
    // An empty path fails with a message containing "no file", before any file is touched.
    const TMacLogResult result = AddMacToLog(QString(), BoxDevice(), When, German);
    EXPECT_EQ(result.Outcome, TMacLogOutcome::Failed);
    EXPECT_TRUE(result.Error.contains(u"no file"_s)) << result.Error.toStdString();
}

TEST(MacLog, FolderOfThatNameFailsWithReason)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A folder at the log's path must fail with a message naming it and must still be a folder
    // afterwards.
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"macs.txt"_s));
    const TMacLogResult result =
        AddMacToLog(dir.filePath(u"macs.txt"_s), BoxDevice(), When, German);
    EXPECT_EQ(result.Outcome, TMacLogOutcome::Failed);
    EXPECT_TRUE(result.Error.contains(u"macs.txt"_s)) << result.Error.toStdString();
    EXPECT_TRUE(QFileInfo(dir.filePath(u"macs.txt"_s)).isDir());
}

// A disk that fills up while the new log is written: the write of the temporary file fails
// (a file size limit gives the same EFBIG as a full disk, without one). The old log stays as
// it was, byte for byte, and no temporary file is left behind.
TEST(MacLog, FailedSaveLeavesOldFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"macs.txt"_s);
    const QByteArray before = QByteArray(Header) + Box;
    Write(path, before);

    // The current limit is saved to be restored, and SIGXFSZ is ignored so that crossing the limit
    // makes the write fail instead of ending the test process.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // The limit equals the old log's size: the existing bytes fit, but the new log, one line
    // longer, cannot be written in full.
    small.rlim_cur = rlim_t(before.size());
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const TMacLogResult result =
        AddMacToLog(path, Device(0x00AABBCCDDEE, u"Relay 4"_s, u"2.0"_s), When, German);
    // Restored straight after the call, before any check, so nothing later runs under the small
    // limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(result.Outcome, TMacLogOutcome::Failed);
    // The message starts with the path in quotes and must not end on ": ", so a reason follows the
    // prefix.
    EXPECT_TRUE(result.Error.startsWith(u"The MAC log \""_s + path + u"\" cannot be written: "_s))
        << result.Error.toStdString();
    EXPECT_FALSE(result.Error.endsWith(u": "_s));
    EXPECT_EQ(Read(path), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"macs.txt"_s});
}

TEST(MacLog, SplitLines)
{
    // CR LF, LF and a lone CR each end a line; "\n\r" is two breaks with an empty line between
    // them, and a final break adds no empty line, so "\r" yields one empty line and empty input
    // yields none.
    EXPECT_TRUE(SplitMacLogLines(QByteArray()).isEmpty());
    EXPECT_EQ(SplitMacLogLines("a\r\n\r\nb\n\rc"), (QList<QByteArray>{"a", "", "b", "", "c"}));
    EXPECT_EQ(SplitMacLogLines("\r"), QList<QByteArray>{""});
}

} // namespace
