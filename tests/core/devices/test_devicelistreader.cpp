/*
 * Tests reading device lists back. Lists are read from bytes and from files in both CSV and JSON,
 * exactly as the program writes them, and LoadSiteOrList is checked taking either a site file or a
 * device list. Reading must give SiteDeviceOf of each device that has a MAC, in order. A
 * parameterized suite feeds malformed CSV and JSON and checks the single message each one gives.
 * That message names the line and, for CSV, the column, and no devices are returned.
 */
#include "core/devices/devicelistreader.h"
#include "core/site/siteorlist.h"

#include "core/devices/devicecsv.h"
#include "core/devices/devicejson.h"
#include "core/devices/devicelistfile.h"
#include "core/site/sitefile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

TInfo Answered(const QString &name, const QString &ip, quint64 mac)
{
    TInfo d;
    d.MAC = mac;
    d.IPAddress = ip;
    d.LocalIP = u"10.77.0.1"_s;
    d.Options[OptionSlot::DeviceName] = TOptionValue::fromText(name);
    d.Options[OptionSlot::TypeName] = TOptionValue::fromText(u"Gateway G4"_s);
    d.Options[OptionSlot::FirmwareVersion] = TOptionValue::fromText(u"-4.0.2"_s);
    d.Options[OptionSlot::DeviceType] = TOptionValue::fromU32(0x04030200);
    return d;
}

// The texts carry quotes, a comma, a line break, a leading '=', a leading tab and non-ASCII
// letters, which exercise quoting and the spreadsheet guard on the round trip.
const QList<TInfo> Devices = {
    Answered(u"=HYPERLINK(\"x\"), \"quoted\"\nsecond line"_s, u"10.77.10.21"_s, 0x0050C27A1021),
    Answered(u"\tTür Süd"_s, u"10.77.10.22"_s, 0x0050C27A1022),
    Answered(u"answered by address"_s, u"10.77.10.23"_s, 0), // no MAC: passed over
};
// Maps the devices' local address to an adapter, so the interface column is written and read back.
const QMap<QString, QString> Adapters = {{u"10.77.0.1"_s, u"veth0"_s}};

// Only the two devices with a MAC come back, in their original order.
void ExpectTheDevices(const TDeviceListRead &read)
{
    ASSERT_EQ(read.Error, std::nullopt);
    ASSERT_EQ(read.Devices.size(), 2);
    EXPECT_EQ(read.Devices[0], SiteDeviceOf(Devices[0], Adapters));
    EXPECT_EQ(read.Devices[1], SiteDeviceOf(Devices[1], Adapters));
}

} // namespace

// What the program writes it reads back, the spreadsheet guard on device texts taken off.
TEST(DeviceListReader, ReadsOwnLists)
{
    ExpectTheDevices(ParseDeviceListCsv(FormatDeviceCsv(Devices, Adapters)));
    ExpectTheDevices(ParseDeviceListJson(FormatDeviceJson(Devices, Adapters)));

    QTemporaryDir dir;
    // Each list is saved through the extension-driven writer, then loaded by path both as a list
    // and through LoadSiteOrList, which must treat it as a site of two devices.
    for (const QString &name : {u"list.csv"_s, u"list.json"_s}) {
        const QString path = dir.filePath(name);
        TScanSummary summary;
        summary.SentFrom = Adapters;
        ASSERT_EQ(SaveDeviceList(path, Devices, summary), std::nullopt);
        ExpectTheDevices(LoadDeviceListFile(path));
        const TSiteOrListLoad asSite = LoadSiteOrList(path);
        ASSERT_EQ(asSite.Error, std::nullopt);
        EXPECT_EQ(asSite.Site.size(), 2);
    }
}

TEST(DeviceListReader, ReadsASiteFileAsSite)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"site.json"_s);
    TSite site;
    // A site file written from Record must load as a site equal to the one saved.
    site.Record(Devices, QDateTime::currentDateTimeUtc());
    ASSERT_EQ(SaveSiteFile(path, site), std::nullopt);
    const TSiteOrListLoad load = LoadSiteOrList(path);
    ASSERT_EQ(load.Error, std::nullopt);
    EXPECT_EQ(load.Site, site);

    // Cut short by a crash, it is still a site, and a damaged one, not a malformed list.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Halving the file cuts its JSON off midway.
    ASSERT_TRUE(file.resize(file.size() / 2));
    file.close();
    const TSiteOrListLoad cut = LoadSiteOrList(path);
    ASSERT_TRUE(cut.Error.has_value());
    EXPECT_TRUE(cut.Error->contains(u"is damaged"_s)) << cut.Error->toStdString();
}

// name labels the generated test, csv picks the parser, and error is the exact message expected.
struct TMalformedCase
{
    const char *name;
    bool csv;
    const char *content;
    const char *error;
};

class MalformedListTest : public testing::TestWithParam<TMalformedCase>
{
};

// One message naming the line, and nothing taken from the rest of the file.
TEST_P(MalformedListTest, NamesTheLine)
{
    const TMalformedCase &c = GetParam();
    const QByteArray content(c.content);
    const TDeviceListRead read = c.csv ? ParseDeviceListCsv(content) : ParseDeviceListJson(content);
    ASSERT_TRUE(read.Error.has_value());
    EXPECT_EQ(*read.Error, QString::fromUtf8(c.error));
    EXPECT_TRUE(read.Devices.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    DeviceListReader, MalformedListTest,
    testing::Values(
        TMalformedCase{"csv_empty", true, "", "line 1: the file is empty"},
        TMalformedCase{"csv_foreign_header", true, "a,b\n1,2\n",
                       "line 1: the header names no column \"name\": this is not a device list "
                       "of Marivolen"},
        TMalformedCase{"csv_field_count", true,
                       "name,ip,mac\r\nA,10.0.0.1,00:50:C2:7A:10:21\r\nB,10.0.0.2\r\n",
                       "line 3, column 3: 2 fields where the header has 3"},
        TMalformedCase{"csv_bad_mac", true,
                       "name,ip,mac\nA,10.0.0.1,00:50:C2:7A:10:21\n\"two\nlines\",10.0.0.2,"
                       "00:50\n",
                       "line 4, column 3: \"00:50\" is not a MAC address"},
        TMalformedCase{"csv_open_quote", true, "name,ip,mac\nA,10.0.0.1,00:50:C2:7A:10:21\n\"B,",
                       "line 3, column 1: a quoted field is not closed"},
        TMalformedCase{"csv_stray_quote", true, "name,ip,mac\nA\"b,10.0.0.1,\n",
                       "line 2, column 1: a quote inside a field that is not quoted"},
        TMalformedCase{"csv_not_utf8", true, "name,ip,mac\nA,10.0.0.1,\nB\xff,10.0.0.2,\n",
                       "line 3, column 1: the text is not UTF-8"},
        TMalformedCase{"csv_bad_type_code", true,
                       "name,ip,mac,typeCode\nA,10.0.0.1,00:50:C2:7A:10:21,0xZZ\n",
                       "line 2, column 4: \"0xZZ\" is not a type code"},
        TMalformedCase{"json_syntax", false, "{\n  \"devices\": [\n    {\"mac\": null},\n  ]\n}",
                       "line 4: object is missing after a comma"},
        TMalformedCase{"json_foreign", false, "{\"format\": \"other\"}",
                       "line 1: no \"devices\" list: this is not a device list of Marivolen"},
        TMalformedCase{"json_bad_mac", false,
                       "{\"devices\": [\n  {\"mac\": \"00:50:C2:7A:10:21\"},\n"
                       "  {\"name\": \"x\",\n   \"mac\": \"nope\"}\n]}",
                       "line 3: \"nope\" is not a MAC address"},
        TMalformedCase{"json_entry_not_object", false, "[\n {\"mac\": null},\n 7\n]",
                       "line 3: a device entry that is not an object"},
        TMalformedCase{"json_field_type", false, "[{\"mac\": \"00:50:C2:7A:10:21\", \"ip\": 4}]",
                       "line 1: \"ip\" is not a text"}),
    [](const testing::TestParamInfo<TMalformedCase> &param) {
        // The case name becomes the test's suffix, so each name must be unique and made of
        // letters, digits and underscores.
        return std::string(param.param.name);
    });

TEST(DeviceListReader, FileErrorsNameTheFile)
{
    QTemporaryDir dir;
    const TDeviceListRead unknown = LoadDeviceListFile(dir.filePath(u"list.txt"_s));
    ASSERT_TRUE(unknown.Error.has_value());
    EXPECT_TRUE(unknown.Error->contains(u"neither .csv nor .json"_s));

    const QString path = dir.filePath(u"bad.csv"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("name,ip,mac\nA,1,zz\n");
    file.close();
    // A parse error from a file is wrapped with the file's name in quotes and ends with the line
    // and column message and a full stop.
    const TDeviceListRead bad = LoadDeviceListFile(path);
    ASSERT_TRUE(bad.Error.has_value());
    EXPECT_TRUE(bad.Error->startsWith(u"The list \""_s));
    EXPECT_TRUE(
        bad.Error->endsWith(u"was not opened: line 2, column 3: \"zz\" is not a MAC address."_s))
        << bad.Error->toStdString();
}

// Files saved on old Macintosh systems end their lines with a carriage return alone; a
// spreadsheet in a comma-decimal locale separates with ';'.
TEST(DeviceListReader, ReadsLoneCarriageReturnsAndSemicolons)
{
    // A lone CR ends lines just as CRLF does, and ';' is taken as the separator when the header
    // uses it.
    for (const char *text : {"name,ip,mac\rA,10.0.0.1,00:50:C2:7A:10:21\r",
                             "name;ip;mac\r\nA;10.0.0.1;00:50:C2:7A:10:21\r\n"}) {
        const TDeviceListRead read = ParseDeviceListCsv(text);
        ASSERT_EQ(read.Error, std::nullopt) << text << ": " << read.Error->toStdString();
        ASSERT_EQ(read.Devices.size(), 1);
        EXPECT_EQ(read.Devices[0].Name, u"A"_s);
        EXPECT_EQ(read.Devices[0].MAC, 0x0050C27A1021ULL);
    }
}
