/*
 * Tests `CheckUpgradeFile`, which takes an upgrade type code and a chosen file. It either accepts,
 * giving the command code and the full paths of the files to send, or refuses, giving a message
 * built from a table code and argument or a free-text message. A fixture builds an "upload" folder
 * of common files in a temporary directory, with one file beside it that a list must not reach.
 * One suite covers the file-name rules per type, the other the lines of configuration lists. The
 * last test feeds hand-built checks to `PrepareUpgradeCommand` through a recording command to show
 * that only accepted upload codes prepare anything.
 */
#include "core/branding/messagetable.h"
#include "core/upgrade/upgradecommand.h"
#include "core/upgrade/upgradefilecheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The trailing comments pair each code with its upgrade method. A code outside these is refused
// with a free-text message that holds it in hex, as `error_unknown_type` expects "12345678".
constexpr quint32 TftpType = 0x08050200;     // upgrade method 2
constexpr quint32 FtpType = 0x04030200;      // 3
constexpr quint32 FtpType5 = 0x10030300;     // 5
constexpr quint32 ArchiveType = 257;         // 7
constexpr quint32 ArchiveType6 = 0x11000400; // 6
constexpr quint32 UnknownType = 0x12345678;

// The folder every case starts from: files a list may name, one beside the list's folder that
// no list may reach, and a subfolder.
const std::vector<std::pair<QString, QByteArray>> CommonFiles = {
    {u"one.bin"_s, "1"},     {u"two.txt"_s, "2"},       {u"sub/three.bin"_s, "3"},
    {u"dir.bin/keep"_s, ""}, {u"caf\u00e9.cfg"_s, "4"}, {u"\u0444\u0430\u0439\u043b.cfg"_s, "5"},
    {u"a\rb.cfg"_s, "6"},
};

// One case: an accepted one sets `command` and `files`; a refused one leaves `command` empty and
// sets `code` and `argument`.
struct CheckCase
{
    const char *name;
    quint32 type;
    // The file chosen, inside the case's folder.
    QString file;
    // Written as this file's content before the check; empty name for none.
    QByteArray content;
    // Compared directly with the check's command, so an empty value expects a refusal.
    std::optional<LocatorCommandCode> command;
    // Expected refusal: a table code, or -1 with a text that must appear in the message.
    int code = -1;
    // With a table code, the exact argument; with -1, text that the message must contain.
    QString argument = {};
    // Accepted: the files sent, relative to the case's folder.
    QStringList files = {};
};

// Unless given, the files sent default to the chosen file itself. A configuration list
// (`FtpConfig`) instead expects exactly the files named, so an empty list expects none. The
// default content "x" makes the chosen file exist.
CheckCase Accept(const char *name, quint32 type, const QString &file, LocatorCommandCode command,
                 QStringList files = {}, QByteArray content = "x")
{
    if (files.isEmpty() && command != LocatorCommandCode::FtpConfig)
        files = {file};
    return {name, type, file, std::move(content), command, -1, {}, std::move(files)};
}

// Passing `{}` as content leaves the file unwritten, for the missing-file and folder cases.
CheckCase Refuse(const char *name, quint32 type, const QString &file, int code,
                 const QString &argument, QByteArray content = "x")
{
    return {name, type, file, std::move(content), std::nullopt, code, argument};
}

class CheckUpgradeFileTest : public testing::TestWithParam<CheckCase>
{
protected:
    // Files go under "upload" and secret.bin one level up, so "../secret.bin" in a list names a
    // file that really exists and must still be refused.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_folder = m_dir.filePath(u"upload"_s);
        for (const auto &[name, content] : CommonFiles)
            write(m_folder + u'/' + name, content);
        write(m_dir.filePath(u"secret.bin"_s), "not for the device");
    }

    // Parent folders are made first, so "sub/three.bin" works and "dir.bin/keep" turns dir.bin
    // into a folder.
    static void write(const QString &path, const QByteArray &content)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(content), content.size());
    }

    // Removed with its contents when the fixture ends, so each case starts from a fresh folder.
    QTemporaryDir m_dir;
    QString m_folder;
};

TEST_P(CheckUpgradeFileTest, CommandOrMessage)
{
    const CheckCase &c = GetParam();
    const QString chosen = m_folder + u'/' + c.file;
    // A null content skips the write, leaving either nothing or the fixture's own folder at that
    // path.
    if (!c.content.isNull())
        write(chosen, c.content);

    const TUpgradeCheck check = CheckUpgradeFile(c.type, chosen);

    EXPECT_EQ(check.Command, c.command) << check.Message.toStdString();
    EXPECT_EQ(check.Accepted(), c.command.has_value());
    // Accepted files are compared as full paths in order, so a list's order is kept as written
    // (`ok_no_final_end` expects two.txt before one.bin).
    if (check.Accepted()) {
        QStringList expected;
        for (const QString &file : c.files)
            expected << m_folder + u'/' + file;
        EXPECT_EQ(check.Files, expected);
        EXPECT_TRUE(check.Message.isEmpty());
        return;
    }
    EXPECT_TRUE(check.Files.isEmpty());
    EXPECT_EQ(check.MessageCode, c.code);
    // A table code must reproduce the exact text of `FormatDeviceError`; a free-text refusal is
    // checked only for the fragment.
    if (c.code >= 0) {
        EXPECT_EQ(check.MessageArgument, c.argument);
        EXPECT_EQ(check.Message, FormatDeviceError(c.code, c.argument));
    } else {
        EXPECT_TRUE(check.Message.contains(c.argument)) << check.Message.toStdString();
    }
}

using enum LocatorCommandCode;
using namespace DeviceError;

// TFTP needs a name ending in .bin, in any case of A-Z. FTP takes a .bin only with "image" or
// "rom" somewhere in the name, and refuses any extension but .bin or .cfg. An archive must end in
// .zip or .tar.gz, so .tgz is refused. A missing file or a folder gives `FileNotFound` with just
// the name. An archive name must fit Latin-1 and hold no control character; the line feed shows in
// the message as U+FFFD.
INSTANTIATE_TEST_SUITE_P(
    NameRules, CheckUpgradeFileTest,
    testing::Values(
        Accept("ok_tftp_upper_case", TftpType, u"FIRMWARE.BIN"_s, TftpUpgrade),
        Accept("ok_tftp_any_bin", TftpType, u"firmware.bin"_s, TftpUpgrade),
        Refuse("error_tftp_no_extension", TftpType, u"firmware"_s, NeedBin, u"firmware"_s),
        Refuse("error_tftp_bin_bak", TftpType, u"image.bin.bak"_s, NeedBin, u"image.bin.bak"_s),
        Refuse("error_tftp_cfg", TftpType, u"set.cfg"_s, NeedBin, u"set.cfg"_s),
        Accept("ok_ftp_image_substring", FtpType, u"my-image.bin"_s, FtpUpgrade),
        Accept("ok_ftp_rom_substring", FtpType5, u"xrom.bin"_s, FtpUpgrade),
        Accept("ok_ftp_mixed_case", FtpType, u"Device.Image.BIN"_s, FtpUpgrade),
        Refuse("error_ftp_plain_bin", FtpType, u"firmware.bin"_s, NeedImageOrRomBin,
               u"firmware.bin"_s),
        // Only A-Z fold: a dotted capital I is not an i.
        Refuse("error_ftp_non_ascii_fold", FtpType, u"\u0130MAGE.bin"_s, NeedImageOrRomBin,
               u"\u0130MAGE.bin"_s),
        Refuse("error_ftp_other_extension", FtpType5, u"notes.txt"_s, NeedBinOrCfg, u"notes.txt"_s),
        Refuse("error_ftp_no_extension", FtpType, u"image"_s, NeedBinOrCfg, u"image"_s),
        Accept("ok_archive_zip", ArchiveType, u"backup.ZIP"_s, FtpArchive),
        Accept("ok_archive_tar_gz", ArchiveType6, u"backup.tar.gz"_s, FtpArchive),
        Refuse("error_archive_tgz", ArchiveType, u"backup.tgz"_s, NeedZipOrGz, u"backup.tgz"_s),
        Refuse("error_archive_bin", ArchiveType6, u"rom.bin"_s, NeedZipOrGz, u"rom.bin"_s),
        Refuse("error_unknown_type", UnknownType, u"rom.bin"_s, -1, u"12345678"_s),
        Refuse("error_missing_file", TftpType, u"gone.bin"_s, FileNotFound, u"gone.bin"_s, {}),
        // A folder is no file to send, whatever its name.
        Refuse("error_folder_chosen", TftpType, u"dir.bin"_s, FileNotFound, u"dir.bin"_s, {}),
        // A firmware image goes out under a fixed name; only an archive's own name is sent.
        Accept("ok_tftp_name_never_sent", TftpType, u"\u0444.bin"_s, TftpUpgrade),
        Accept("ok_archive_latin1", ArchiveType, u"\u00e9t\u00e9.zip"_s, FtpArchive),
        Refuse("error_archive_outside_latin1", ArchiveType, u"\u0430\u0440\u0445\u0438\u0432.zip"_s,
               -1,
               u"The file name \"\u0430\u0440\u0445\u0438\u0432.zip\" cannot be sent to the "
               u"device: the device's code page (Latin-1) cannot write it."_s),
        Refuse("error_archive_line_feed", ArchiveType6, u"a\nb.zip"_s, -1,
               u"\"a\ufffdb.zip\" cannot be sent to the device: it holds a control character"_s)),
    [](const auto &row) { return std::string(row.param.name); });

INSTANTIATE_TEST_SUITE_P(
    ConfigurationLists, CheckUpgradeFileTest,
    testing::Values(
        Accept("ok_lf", FtpType, u"set.cfg"_s, FtpConfig, {u"one.bin"_s, u"two.txt"_s},
               "one.bin\ntwo.txt\n"),
        Accept("ok_crlf", FtpType, u"set.cfg"_s, FtpConfig, {u"one.bin"_s, u"two.txt"_s},
               "one.bin\r\ntwo.txt\r\n"),
        Accept("ok_no_final_end", FtpType5, u"SET.CFG"_s, FtpConfig, {u"two.txt"_s, u"one.bin"_s},
               "two.txt\none.bin"),
        Accept("ok_empty_list", FtpType, u"set.cfg"_s, FtpConfig, {}, ""),
        Refuse("error_last_line_missing", FtpType, u"set.cfg"_s, FileNotFound, u"gone.bin"_s,
               "one.bin\ngone.bin\n"),
        Refuse("error_empty_line_inside", FtpType, u"set.cfg"_s, FileNotFound, u""_s,
               "one.bin\n\ntwo.txt\n"),
        Refuse("error_blank_line_at_end", FtpType, u"set.cfg"_s, FileNotFound, u""_s,
               "one.bin\r\n\r\n"),
        Refuse("error_line_not_trimmed", FtpType, u"set.cfg"_s, FileNotFound, u"one.bin "_s,
               "one.bin \n"),
        // Lines that would send a file from outside the list's folder, even one that exists.
        Refuse("error_parent_folder", FtpType, u"set.cfg"_s, -1,
               u"Line 2 of set.cfg (\"../secret.bin\")"_s, "one.bin\n../secret.bin\n"),
        Refuse("error_subfolder", FtpType, u"set.cfg"_s, -1, u"\"sub/three.bin\""_s,
               "sub/three.bin\n"),
        Refuse("error_backslash", FtpType, u"set.cfg"_s, -1, u"\"..\\secret.bin\""_s,
               "..\\secret.bin\r\n"),
        Refuse("error_absolute", FtpType, u"set.cfg"_s, -1, u"Line 1"_s, "/etc/hostname\n"),
        Refuse("error_dot_dot", FtpType, u"set.cfg"_s, -1, u"\"..\""_s, "..\n"),
        Refuse("error_dot", FtpType, u"set.cfg"_s, -1, u"\".\""_s, ".\n"),
        // Names the device stores in Latin-1: any other character would arrive as "?", and a
        // control character would break the command that carries the name.
        Accept("ok_latin1_name", FtpType, u"set.cfg"_s, FtpConfig,
               {u"one.bin"_s, u"caf\u00e9.cfg"_s}, "one.bin\ncaf\xc3\xa9.cfg\n"),
        Refuse("error_name_outside_latin1", FtpType, u"set.cfg"_s, -1,
               u"The file name \"\u0444\u0430\u0439\u043b.cfg\" cannot be sent"_s,
               "one.bin\n\xd1\x84\xd0\xb0\xd0\xb9\xd0\xbb.cfg\n"),
        Refuse("error_carriage_return_in_name", FtpType, u"set.cfg"_s, -1,
               u"\"a\ufffdb.cfg\" cannot be sent to the device: it holds a control character"_s,
               "a\rb.cfg\n"),
        // A name with a NUL can name no file.
        Refuse("error_nul_in_line", FtpType, u"set.cfg"_s, FileNotFound, u"one.bin\0x"_s,
               QByteArray("one.bin\0x\n", 10))),
    [](const auto &row) { return std::string(row.param.name); });

// Records what the upgrade flow prepared and from where.
class TRecordingCommand final : public ILocatorCommand
{
public:
    ~TRecordingCommand() override = default;
    // Records the command as its number, the host, the file name and the joined extra files; the
    // callbacks are ignored.
    void Prepare(const TCommandParameters &parameters, TAnswersCallback, TProgressCallback) override
    {
        Calls << u"command %1 to %2: %3 [%4]"_s.arg(QString::number(int(parameters.Command)),
                                                    parameters.Host, parameters.FileName,
                                                    parameters.Files.join(u", "_s));
    }
    void SetSendAddresses(const QStringList &addresses) override
    {
        Calls << u"from "_s + addresses.join(u' ');
    }
    // No expected list below contains "start", so `PrepareUpgradeCommand` prepares but never
    // starts.
    void Start() override { Calls << u"start"_s; }

    QStringList Calls;
};

// Builds a check by hand, skipping `CheckUpgradeFile`. A missing command also gets a message so
// the check reads as a refusal.
TUpgradeCheck Checked(std::optional<LocatorCommandCode> command, QStringList files = {})
{
    TUpgradeCheck check;
    check.Command = command;
    check.Files = std::move(files);
    if (!command)
        check.Message = u"File must be *.bin"_s;
    return check;
}

// A check only ever prepares an upload: a refusal, or a code that is no upload (the scan's
// code once doubled as "refused"), prepares nothing at all.
TEST(PrepareUpgradeCommand, PreparesTheUploadTheCheckAcceptedAndNothingElse)
{
    // `LocalIP` becomes the send address and `IPAddress` the host, as the expected calls show.
    TInfo device;
    device.IPAddress = u"10.77.9.2"_s;
    device.LocalIP = u"10.77.0.1"_s;
    const struct
    {
        const char *name;
        TUpgradeCheck check;
        QString file;
        QStringList expected;
    } cases[] = {
        {"ok_tftp",
         Checked(LocatorCommandCode::TftpUpgrade, {u"/set/fw.bin"_s}),
         u"/set/fw.bin"_s,
         {u"from 10.77.0.1"_s, u"command 3 to 10.77.9.2: /set/fw.bin []"_s}},
        {"ok_ftp",
         Checked(LocatorCommandCode::FtpUpgrade, {u"/set/image.bin"_s}),
         u"/set/image.bin"_s,
         {u"from 10.77.0.1"_s, u"command 4 to 10.77.9.2: /set/image.bin []"_s}},
        {"ok_list",
         Checked(LocatorCommandCode::FtpConfig, {u"/set/b.cfg"_s, u"/set/a.cfg"_s}),
         u"/set/site.cfg"_s,
         {u"from 10.77.0.1"_s,
          u"command 5 to 10.77.9.2: /set/site.cfg [/set/b.cfg, /set/a.cfg]"_s}},
        {"ok_archive",
         Checked(LocatorCommandCode::FtpArchive, {u"/set/fw.zip"_s}),
         u"/set/fw.zip"_s,
         {u"from 10.77.0.1"_s, u"command 6 to 10.77.9.2: /set/fw.zip []"_s}},
        {"error_refused", Checked(std::nullopt), u"/set/fw.zip"_s, {}},
        {"error_scan_code", Checked(LocatorCommandCode::Scan), u"/set/fw.zip"_s, {}},
        {"error_dropbear_code", Checked(LocatorCommandCode::Dropbear), u"/set/fw.zip"_s, {}},
    };
    // A fresh recorder per case keeps calls from one case out of the next. Send addresses are set
    // before `Prepare`. The file name sent is the chosen file, not the check's list, and `Files`
    // is filled only for a list: `ok_list` sends site.cfg with b.cfg and a.cfg, while `ok_tftp`
    // sends [] although its check holds fw.bin.
    for (const auto &c : cases) {
        TRecordingCommand command;
        PrepareUpgradeCommand(command, c.check, device, c.file, {});
        EXPECT_EQ(command.Calls, c.expected)
            << c.name << ": " << command.Calls.join(u"; "_s).toStdString();
    }
}

} // namespace
