/*
 * Tests TFirmwareCatalogue, which reads a CSV of type, file and version columns into entries,
 * resolves each file against the catalogue's folder and reports the first fault with its line.
 * FileFor then picks a device's row by type code, else by type name, and CheckDevices refuses a
 * device set before anything is sent. SetUp builds a tree of one-byte files in a temporary folder,
 * and Read and Path anchor every expected path in it.
 */
#include "core/locator/locatordatagram.h"
#include "core/upgrade/firmwarecatalogue.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// In decimal, 0x08050200 is 134545920 and 0x04030200 is 67305984, the forms some rows below use.
constexpr quint32 TftpType = 0x08050200;    // takes *.bin
constexpr quint32 FtpType = 0x04030200;     // takes *image.bin or *rom.bin
constexpr quint32 ArchiveType = 0x11000400; // takes *.zip or *.gz

// The folder the catalogue lies in, and one beside it that ".." reaches.
const QStringList Files = {u"site/fw/tftp.bin"_s,  u"site/fw/ftp-image.bin"_s,
                           u"site/fw/pack.zip"_s,  u"site/fw/notes.txt"_s,
                           u"shared/common.bin"_s, u"site/folder.bin/keep"_s};

// Leaves TypeName unset when no name is given, so a case can test the lookup and the skip reason
// for a device without one.
TInfo Device(quint32 type, const QString &typeName = {}, const QString &ip = u"10.0.0.1"_s)
{
    TInfo device;
    device.IPAddress = ip;
    device.Options[OptionSlot::DeviceType] = TOptionValue::fromU32(type);
    if (!typeName.isEmpty())
        device.Options[OptionSlot::TypeName] = TOptionValue::fromText(typeName);
    return device;
}

class FirmwareCatalogueTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        for (const QString &name : Files) {
            // Creates each parent folder first; the entry under folder.bin makes that name a
            // directory, so a row naming it fails as not a file.
            ASSERT_TRUE(QDir(m_dir.path()).mkpath(QFileInfo(name).path()));
            QFile file(m_dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("x");
        }
    }

    TFirmwareCatalogue Read(const QByteArray &csv) const
    {
        // Relative files resolve against site, so ../shared/common.bin reaches the folder beside
        // it.
        return TFirmwareCatalogue::Read(csv, m_dir.filePath(u"site"_s));
    }
    // Cleaned so an expected path compares equal to the absolute, normalised file the catalogue
    // stores.
    QString Path(const QString &name) const { return QDir::cleanPath(m_dir.filePath(name)); }

    QTemporaryDir m_dir;
};

TEST_F(FirmwareCatalogueTest, ReadsEachTypeWithItsAbsoluteFileVersionAndLine)
{
    // A spreadsheet's save: byte order mark, ';' in a comma-decimal locale, a remark column,
    // columns in another order and case, a blank line, trailing empty columns, a quoted field.
    const TFirmwareCatalogue catalogue =
        Read("\xEF\xBB\xBFVersion;TYPE;remark;File;;\r\n"
             "2.5.0;0x08050200;main line;fw/tftp.bin;;\r\n"
             "\r\n"
             "3.1.0 ;  67305984  ;;fw\\ftp-image.bin;;\r\n"
             "1.2.0;\"Archive Box\";\"a; b\";../shared/common.bin;;\r\n");
    ASSERT_FALSE(catalogue.Error()) << catalogue.Error()->Message.toStdString();
    // Three entries: the blank line and the remark column contribute nothing.
    ASSERT_EQ(catalogue.Entries().size(), 3);
    const TCatalogueEntry &tftp = catalogue.Entries()[0];
    EXPECT_EQ(tftp.Code, TftpType);
    EXPECT_EQ(tftp.File, Path(u"site/fw/tftp.bin"_s));
    EXPECT_EQ(tftp.Version, u"2.5.0"_s);
    EXPECT_EQ(tftp.Line, 2);
    // Decimal code, a backslash between folders, spaces trimmed.
    const TCatalogueEntry &ftp = catalogue.Entries()[1];
    EXPECT_EQ(ftp.Code, FtpType);
    EXPECT_EQ(ftp.File, Path(u"site/fw/ftp-image.bin"_s));
    EXPECT_EQ(ftp.Version, u"3.1.0"_s);
    EXPECT_EQ(ftp.Line, 4);
    // A type name, and a file beside the catalogue's folder.
    const TCatalogueEntry &named = catalogue.Entries()[2];
    // A type column that is no number leaves Code at 0 and fills TypeName, without its quotes.
    EXPECT_EQ(named.Code, 0u);
    EXPECT_EQ(named.TypeName, u"Archive Box"_s);
    EXPECT_EQ(named.File, Path(u"shared/common.bin"_s));
    EXPECT_EQ(named.Line, 5);
}

TEST_F(FirmwareCatalogueTest, RefusesAFaultyCatalogueAtItsLine)
{
    struct Case
    {
        const char *name;
        QByteArray csv;
        int line;
        QString message; // a part of it
    };
    const QByteArray head = "type,file,version\n";
    const std::vector<Case> cases = {
        {"blank file", "", 1, u"header line"_s},
        {"header only", head, 1, u"lists no firmware"_s},
        {"missing column", "type,file\n0x08050200,fw/tftp.bin\n", 1,
         u"column \"version\" is missing"_s},
        {"column twice", "type,file,version,File\n", 1, u"\"file\" is given twice"_s},
        {"csv fault", head + "0x08050200,fw/tftp.bin,\"2.5\"x\n", 2, u"column 3"_s},
        {"missing file", head + "0x08050200,fw/none.bin,2.5.0\n", 2, u"does not exist"_s},
        {"folder for a file", head + "0x08050200,folder.bin,2.5.0\n", 2, u"is not a file"_s},
        {"empty file", head + "0x08050200,,2.5.0\n", 2, u"file is missing"_s},
        {"absolute path", head + "0x08050200," + Path(u"site/fw/tftp.bin"_s).toUtf8() + ",2.5\n", 2,
         u"absolute path"_s},
        {"drive letter", head + "0x08050200,C:\\fw\\tftp.bin,2.5\n", 2, u"absolute path"_s},
        {"leaves the folder to nothing", head + "0x08050200,../../tftp.bin,2.5\n", 2,
         u"does not exist"_s},
        {"type twice", head + "0x08050200,fw/tftp.bin,2.5\n134545920,fw/tftp.bin,2.6\n", 3,
         u"already given in line 2"_s},
        {"name twice", head + "Box,fw/tftp.bin,2.5\n\nBOX ,fw/tftp.bin,2.6\n", 4,
         u"already given in line 2"_s},
        {"unknown code", head + "0x12345678,fw/tftp.bin,2.5\n", 2, u"unknown type 0x12345678"_s},
        {"code out of range", head + "0x1234567890,fw/tftp.bin,2.5\n", 2, u"not a type code"_s},
        {"empty type", head + ",fw/tftp.bin,2.5\n", 2, u"type is missing"_s},
        {"empty version", head + "0x08050200,fw/tftp.bin,  \n", 2, u"version is missing"_s},
        {"short row", head + "0x08050200,fw/tftp.bin\n", 2, u"version is missing"_s},
        {"file the rules refuse", head + "0x08050200,fw/tftp.bin,2.5\n0x04030200,fw/tftp.bin,3\n",
         3, u"type 0x04030200 does not take fw/tftp.bin"_s},
        {"archive type given firmware", head + "0x11000400,fw/tftp.bin,1\n", 2, u"*.zip"_s},
    };
    // Each faulty catalogue must report its line and a part of the message and keep no entries,
    // not even rows read before the fault.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TFirmwareCatalogue catalogue = Read(c.csv);
        ASSERT_TRUE(catalogue.Error());
        EXPECT_EQ(catalogue.Error()->Line, c.line);
        EXPECT_TRUE(catalogue.Error()->Message.contains(c.message))
            << catalogue.Error()->Message.toStdString();
        EXPECT_TRUE(catalogue.Entries().isEmpty());
    }
}

TEST_F(FirmwareCatalogueTest, ErrorsNameTheFileAndLine)
{
    const QString name = m_dir.filePath(u"site/catalogue.csv"_s);
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("type,file,version\n0x08050200,fw/tftp.bin,\n");
    file.close();
    // Load puts the native-separator file name and the line number before the message; when the
    // file cannot be read no line number appears.
    EXPECT_EQ(TFirmwareCatalogue::Load(name).ErrorText(),
              QDir::toNativeSeparators(name) +
                  u":2: the version is missing: it is the firmware text the device reports "
                  u"after the upgrade"_s);

    const QString missing = m_dir.filePath(u"none.csv"_s);
    EXPECT_TRUE(TFirmwareCatalogue::Load(missing).ErrorText().startsWith(
        QDir::toNativeSeparators(missing) + u": cannot be read: "_s));

    // Relative to the catalogue's own folder, not to the working folder.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Truncate replaces the faulty content, so the same file now loads without error.
    file.write("type,file,version\n0x08050200,fw/tftp.bin,2.5.0\n");
    file.close();
    const TFirmwareCatalogue loaded = TFirmwareCatalogue::Load(name);
    ASSERT_FALSE(loaded.Error());
    EXPECT_EQ(loaded.Entries().constFirst().File, Path(u"site/fw/tftp.bin"_s));
}

TEST_F(FirmwareCatalogueTest, GivesADeviceTheRowOfItsCodeElseOfItsTypeName)
{
    const TFirmwareCatalogue catalogue = Read("type,file,version\n"
                                              "0x08050200,fw/tftp.bin,2.5.0\n"
                                              "Big Box,fw/ftp-image.bin,3.1.0\n");
    ASSERT_FALSE(catalogue.Error());
    struct Case
    {
        const char *name;
        TInfo device;
        int line; // 0: skipped
        QString reason;
    };
    // A code row wins over a name row even when the device's name matches the other row, name
    // matching ignores case, and a skip reason shows the type name when known, else the code in
    // hex.
    const std::vector<Case> cases = {
        {"by code", Device(TftpType, u"Big Box"_s), 2, {}},
        {"by name, any case", Device(FtpType, u"big box"_s), 3, {}},
        {"no row, named", Device(ArchiveType, u"Small Box"_s), 0,
         u"no firmware for Small Box in the catalogue"_s},
        {"no row, no name", Device(FtpType), 0, u"no firmware for 0x04030200 in the catalogue"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = catalogue.FileFor(c.device);
        if (c.line == 0) {
            EXPECT_EQ(found.Entry, nullptr);
            EXPECT_EQ(found.SkipReason, c.reason);
        } else {
            ASSERT_NE(found.Entry, nullptr);
            EXPECT_EQ(found.Entry->Line, c.line);
            EXPECT_TRUE(found.SkipReason.isEmpty());
        }
    }
}

TEST_F(FirmwareCatalogueTest, RefusesBeforeSendingWhatOnlyTheDevicesShow)
{
    const TFirmwareCatalogue catalogue = Read("type,file,version\n"
                                              "0x08050200,fw/tftp.bin,2.5.0\n"
                                              "Big Box,fw/ftp-image.bin,3.1.0\n"
                                              "Packer,fw/tftp.bin,1.0\n");
    ASSERT_FALSE(catalogue.Error());
    // A device with no matching row, the one named Other, does not make the set fail.
    EXPECT_FALSE(catalogue.CheckDevices(
        {Device(TftpType), Device(FtpType, u"Big Box"_s), Device(ArchiveType, u"Other"_s)}));

    // A name row whose file the device's own type refuses.
    const auto refused = catalogue.CheckDevices(
        {Device(FtpType, u"Big Box"_s), Device(ArchiveType, u"packer"_s, u"10.0.0.9"_s)});
    ASSERT_TRUE(refused);
    // packer matches the Packer row by name regardless of case, but the archive type takes only
    // *.zip or *.gz and so refuses its tftp.bin; the message leads with that device's address.
    EXPECT_EQ(refused->Line, 4);
    EXPECT_TRUE(refused->Message.startsWith(u"the device at 10.0.0.9"_s))
        << refused->Message.toStdString();

    // A device that a code row and a name row both claim.
    const auto twice = catalogue.CheckDevices({Device(TftpType, u"Big Box"_s)});
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->Line, 3);
    EXPECT_TRUE(twice->Message.contains(u"line 2"_s)) << twice->Message.toStdString();
}

} // namespace
