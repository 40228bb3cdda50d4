/*
 * Tests writing device lists. FormatDeviceCsv's header and lines are checked, along with how a
 * file's extension picks CSV or JSON. SaveDeviceList is checked for its JSON with the scan summary
 * and for its errors. The helper builds a device whose local address maps to an adapter in the
 * tests.
 */
#include "core/devices/devicecsv.h"
#include "core/devices/devicelistfile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

TInfo device(const QString &name, const QString &type, const QString &ip, quint64 mac)
{
    TInfo d;
    d.MAC = mac;
    d.IPAddress = ip;
    d.LocalIP = u"10.77.0.1"_s;
    d.Options[OptionSlot::DeviceName] = TOptionValue::fromText(name);
    d.Options[OptionSlot::TypeName] = TOptionValue::fromText(type);
    d.Options[OptionSlot::DeviceType] = TOptionValue::fromU32(0x04030200);
    d.Options[OptionSlot::HttpPort] = TOptionValue::fromU16(8080);
    d.Options[OptionSlot::Flags] = TOptionValue::fromU8(0x10); // DHCP on, HTTPS off
    return d;
}

} // namespace

// Each line ends in CRLF and has fields in header order. A name starting with '=' gets a leading
// quote so a spreadsheet does not read it as a formula, and a field holding a comma is
// double-quoted. The local address is mapped to its adapter. A device with nothing set still gives
// all 15 fields, with a zero type code and an empty MAC.
TEST(DeviceCsv, HeaderThenOneLinePerDevice)
{
    TInfo unnamed;
    unnamed.IPAddress = u"10.77.1.2"_s;
    const QByteArray csv = FormatDeviceCsv(
        {device(u"=cmd|' /C calc'!A0"_s, u"Camera, outdoor"_s, u"10.77.0.10"_s, 0x001A2B3C4D5E),
         unnamed},
        {{u"10.77.0.1"_s, u"veth0"_s}});
    EXPECT_EQ(
        csv.toStdString(),
        std::string(
            "name,typeName,typeCode,ip,mac,firmware,mask,gateway,dns1,dns2,port,dhcp,https,"
            "localAddress,interface\r\n"
            "'=cmd|' /C calc'!A0,\"Camera, outdoor\",0x04030200,10.77.0.10,00:1A:2B:3C:4D:5E,,,,"
            ",,8080,true,false,10.77.0.1,veth0\r\n"
            ",,0x00000000,10.77.1.2,,,,,,,,,,,\r\n"));
}

TEST(DeviceCsv, NoDeviceGivesTheHeaderOnly)
{
    // An empty list still writes the header, so exactly one CRLF.
    EXPECT_EQ(FormatDeviceCsv({}).count("\r\n"), 1);
}

TEST(DeviceListFile, FormatFollowsTheExtension)
{
    EXPECT_EQ(DeviceListFormatOf(u"list.csv"_s), TDeviceListFormat::Csv);
    EXPECT_EQ(DeviceListFormatOf(u"LIST.CSV"_s), TDeviceListFormat::Csv);
    EXPECT_EQ(DeviceListFormatOf(u"a.b/list.Json"_s), TDeviceListFormat::Json);
    // An unknown extension, or a name that is only the extension text without a dot, gives no
    // format; letter case does not matter.
    EXPECT_FALSE(DeviceListFormatOf(u"list.txt"_s));
    EXPECT_FALSE(DeviceListFormatOf(u"csv"_s));
}

TEST(DeviceListFile, WritesJsonWithTheSummary)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"list.json"_s);
    TScanSummary scan;
    scan.Devices = 1;
    scan.Received = 1;
    scan.SentFrom = {{u"10.77.0.1"_s, u"veth0"_s}};
    ASSERT_FALSE(SaveDeviceList(path, {device(u"A"_s, u"T"_s, u"10.77.0.10"_s, 1)}, scan));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject list = QJsonDocument::fromJson(file.readAll()).object();
    EXPECT_EQ(list[u"devices"_s].toArray()[0].toObject()[u"interface"_s].toString(), u"veth0"_s);
    EXPECT_EQ(list[u"summary"_s].toObject()[u"devices"_s].toInt(), 1);
}

TEST(DeviceListFile, FailureNamesTheCauseAndLeavesNoFile)
{
    QTemporaryDir dir;
    // An unknown extension is refused with a message naming .csv, and a missing folder is reported
    // by its native path; neither case leaves a file in the directory.
    const auto unknown = SaveDeviceList(dir.filePath(u"list.txt"_s), {}, std::nullopt);
    ASSERT_TRUE(unknown);
    EXPECT_TRUE(unknown->contains(u".csv"_s));
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    const QString missing = dir.filePath(u"no/such/folder/list.csv"_s);
    const auto error = SaveDeviceList(missing, {}, std::nullopt);
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->contains(QDir::toNativeSeparators(missing)));
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}
