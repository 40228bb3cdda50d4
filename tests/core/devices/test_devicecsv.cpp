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

struct TFieldCase
{
    const char *name;
    const char *text;
    bool deviceText;
    const char *field;
};

class CsvFieldTest : public testing::TestWithParam<TFieldCase>
{
};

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

TEST_P(CsvFieldTest, Quotes)
{
    const TFieldCase &c = GetParam();
    EXPECT_EQ(CsvField(QString::fromUtf8(c.text), c.deviceText), QString::fromUtf8(c.field));
}

INSTANTIATE_TEST_SUITE_P(
    DeviceCsv, CsvFieldTest,
    testing::Values(TFieldCase{"ok_plain", "Front door", true, "Front door"},
                    TFieldCase{"ok_empty", "", true, ""},
                    TFieldCase{"ok_utf8", "Tür Süd", true, "Tür Süd"},
                    TFieldCase{"quoted_comma", "Hall, east", true, "\"Hall, east\""},
                    TFieldCase{"quoted_quote", "5\" screen", true, "\"5\"\" screen\""},
                    TFieldCase{"quoted_line_feed", "a\nb", true, "\"a\nb\""},
                    TFieldCase{"quoted_carriage_return", "a\rb", true, "\"a\rb\""},
                    TFieldCase{"formula_equals", "=1+2", true, "'=1+2"},
                    TFieldCase{"formula_plus", "+1", true, "'+1"},
                    TFieldCase{"formula_minus", "-1", true, "'-1"},
                    TFieldCase{"formula_at", "@SUM(A1)", true, "'@SUM(A1)"},
                    TFieldCase{"formula_quoted", "=HYPERLINK(\"x\",1)", true,
                               "\"'=HYPERLINK(\"\"x\"\",1)\""},
                    TFieldCase{"formula_inside_is_text", "a=1", true, "a=1"},
                    // A spreadsheet also runs a formula after a leading tab or carriage return.
                    TFieldCase{"formula_after_tab", "\t=1+2", true, "'\t=1+2"},
                    TFieldCase{"formula_after_carriage_return", "\r=1+2", true, "\"'\r=1+2\""},
                    TFieldCase{"own_text_not_guarded", "-1", false, "-1"}),
    [](const testing::TestParamInfo<TFieldCase> &param) { return std::string(param.param.name); });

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
    EXPECT_EQ(FormatDeviceCsv({}).count("\r\n"), 1);
}

TEST(DeviceListFile, FormatFollowsTheExtension)
{
    EXPECT_EQ(DeviceListFormatOf(u"list.csv"_s), TDeviceListFormat::Csv);
    EXPECT_EQ(DeviceListFormatOf(u"LIST.CSV"_s), TDeviceListFormat::Csv);
    EXPECT_EQ(DeviceListFormatOf(u"a.b/list.Json"_s), TDeviceListFormat::Json);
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
