/*
 * Tests ReadBulkCsv, FormatBulkCsvError and PlanFromBulkCsv. ReadBulkCsv turns CSV text into rows
 * of per-device changes keyed by MAC, or into one error with its line and column.
 * FormatBulkCsvError puts a file name in front of that error. PlanFromBulkCsv matches the parsed
 * rows to the devices that answered a scan. Any fault leaves no rows at all, so a bad file never
 * yields part of a plan.
 */
#include "core/config/bulkcsv.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(BulkCsv, ReadsColumnsInAnyOrderEmptyCellsUnchanged)
{
    const TBulkCsv csv =
        ReadBulkCsv("\xEF\xBB\xBFIP,MAC,mask,gateway,dns1,dns2,dhcp,port,http,https\r\n"
                    "192.168.0.101,00:50:C2:30:00:01,255.255.255.0,192.168.0.1,,,off,8080,,on\r\n"
                    "\r\n"
                    "\"192.168.0.102\",00-50-c2-30-00-02,,,10.0.0.53,10.0.0.54,,,on\n"
                    ",0050C2300003");
    // The streamed message is evaluated only when the assertion fails, which is when Error holds a
    // value.
    ASSERT_FALSE(csv.Error) << csv.Error->Message.toStdString();
    ASSERT_EQ(csv.Rows.size(), 3);
    const TBulkCsvRow &first = csv.Rows[0];
    EXPECT_EQ(first.Line, 2);
    EXPECT_EQ(first.Mac, 0x0050C2300001ULL);
    EXPECT_EQ(first.MacColumn, 2);
    EXPECT_EQ(first.Changes.IPAddress, u"192.168.0.101"_s);
    EXPECT_EQ(first.Changes.Gateway, u"192.168.0.1"_s);
    // An empty cell leaves the setting unset rather than clearing it.
    EXPECT_EQ(first.Changes.Dns1, std::nullopt);
    EXPECT_EQ(first.Changes.Dhcp, false);
    EXPECT_EQ(first.Changes.Port, 8080);
    EXPECT_EQ(first.Changes.HttpsAccess, true);
    EXPECT_EQ(csv.Rows[1].Line, 4);
    // The second row gives http on and leaves https empty, and that alone sets HttpsAccess to
    // false.
    EXPECT_EQ(csv.Rows[1].Changes.HttpsAccess, false);
    EXPECT_EQ(csv.Rows[1].Changes.Dns2, u"10.0.0.54"_s);
    EXPECT_EQ(csv.Rows[2].Line, 5);
    EXPECT_EQ(csv.Rows[2].Changes.IPAddress, std::nullopt);
}

// One refused input: where the error must be reported, with lines and columns counted from 1, and
// the start of its message. The message is matched as a prefix, so the rest may add details.
struct BadFile
{
    const char *name;
    const char *text;
    int line;
    int column;
    const char *message;
};

class BulkCsvRefused : public testing::TestWithParam<BadFile>
{
};

// Every refusal drops all rows and formats as file:line:column: message, e.g. error_bad_address
// gives "site.csv:3:2: ip: ...".
TEST_P(BulkCsvRefused, AtItsLineAndColumn)
{
    const BadFile &bad = GetParam();
    const TBulkCsv csv = ReadBulkCsv(bad.text);
    ASSERT_TRUE(csv.Error);
    EXPECT_TRUE(csv.Rows.isEmpty());
    EXPECT_EQ(csv.Error->Line, bad.line);
    EXPECT_EQ(csv.Error->Column, bad.column);
    EXPECT_TRUE(csv.Error->Message.startsWith(QString::fromUtf8(bad.message)))
        << csv.Error->Message.toStdString();
    EXPECT_EQ(FormatBulkCsvError(u"site.csv"_s, *csv.Error),
              u"site.csv:%1:%2: "_s.arg(bad.line).arg(bad.column) + csv.Error->Message);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BulkCsvRefused,
    testing::Values(
        BadFile{"error_bad_address",
                "mac,ip\n00:50:C2:30:00:01,10.0.0.1\n00:50:C2:30:00:02,10.0.0.256\n", 3, 2, "ip: "},
        BadFile{"error_unknown_column", "mac,ip,colour\n00:50:C2:30:00:01,10.0.0.1,red\n", 1, 3,
                "unknown column \"colour\""},
        BadFile{"error_column_twice", "mac,ip,IP\n", 1, 3, "column \"ip\" given twice"},
        BadFile{"error_no_mac_column", "ip,mask\n10.0.0.1,255.0.0.0\n", 1, 1, "no column \"mac\""},
        BadFile{"error_bad_mac", "ip,mac\n10.0.0.1,00:50:C2:30:00\n", 2, 2,
                "\"00:50:C2:30:00\" is not"},
        BadFile{"error_mac_missing", "mac,ip\n,10.0.0.1\n", 2, 1, "the MAC address is missing"},
        BadFile{"error_mac_twice", "mac\n00:50:C2:30:00:01\n0050c2300001\n", 3, 1,
                "00:50:C2:30:00:01 is given on line 2"},
        BadFile{"error_bad_switch", "mac,dhcp\n00:50:C2:30:00:01,maybe\n", 2, 2,
                "dhcp takes on or off"},
        BadFile{"error_port_zero", "mac,port\n00:50:C2:30:00:01,0\n", 2, 2, "port takes a number"},
        BadFile{"error_http_https_contradict", "mac,http,https\n00:50:C2:30:00:01,on,on\n", 2, 3,
                "http and https contradict"},
        BadFile{"error_too_many_fields", "mac,ip\n00:50:C2:30:00:01,10.0.0.1,x\n", 2, 3,
                "3 fields"},
        BadFile{"error_open_quote", "mac,ip\n00:50:C2:30:00:01,\"10.0.0.1\n", 2, 2,
                "a quoted field is not closed"},
        BadFile{"error_text_after_closing_quote", "mac,ip\n00:50:C2:30:00:01,\"10.0.0.1\"x\n", 2, 2,
                "text after the closing quote"},
        BadFile{"error_value_under_unnamed_column", "mac,,ip\n00:50:C2:30:00:01,x,10.0.0.1\n", 2, 2,
                "a value under a column without a name"},
        BadFile{"error_typo_beside_export_columns", "name,mac,ipp\nA,00:50:C2:30:00:01,1\n", 1, 3,
                "unknown column \"ipp\""},
        BadFile{"error_read_only_column_twice", "name,mac,Name\n", 1, 3,
                "column \"name\" given twice"},
        BadFile{"error_not_utf8", "mac,ip\n00:50:C2:30:00:01,10.0.0.1\xA0\n", 2, 2,
                "the text is not UTF-8"},
        BadFile{"error_header_only", "mac,ip\n", 2, 1, "no device line"},
        BadFile{"error_empty", "", 1, 1, "the file is empty"}),
    [](const testing::TestParamInfo<BadFile> &param) { return std::string(param.param.name); });

// A MAC that did not answer the scan is refused at its own line, before anything is planned.
TEST(BulkCsv, MacThatDidNotAnswerIsRefusedAtItsLine)
{
    TAnswerList answers;
    auto a = std::make_unique<TLocatorAnswer>();
    a->PeerIP = u"192.168.0.100"_s;
    a->MAC = 0x0050C2300001ULL;
    a->Source = MakeMacForm(a->MAC);
    a->Options[OptionSlot::DeviceType] = TOptionValue::fromU32(0x04030200);
    answers.push_back(std::move(a));
    TDeviceList devices;
    devices.AnswersArrived(answers);

    // The same list serves both plans, so the final check shows that a refused plan empties rows
    // an earlier call filled.
    QList<TBulkRow> rows;
    const TBulkCsv good = ReadBulkCsv("mac,ip\n00:50:C2:30:00:01,192.168.0.101\n");
    EXPECT_EQ(PlanFromBulkCsv(good, devices, rows), std::nullopt);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].Line, 2);
    EXPECT_EQ(rows[0].Device.IPAddress, u"192.168.0.100"_s);

    const TBulkCsv csv =
        ReadBulkCsv("ip,mac\n192.168.0.101,00:50:C2:30:00:01\n192.168.0.102,00:50:C2:30:00:09\n");
    const auto error = PlanFromBulkCsv(csv, devices, rows);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Line, 3);
    // Column 2 is where mac sits in this header, so the error points at the MAC cell itself.
    EXPECT_EQ(error->Column, 2);
    EXPECT_EQ(error->Message, u"no device with MAC 00:50:C2:30:00:09 answered"_s);
    EXPECT_TRUE(rows.isEmpty());
}

// A list exported by `scan --csv`, edited and read back: the columns a device reports about
// itself are passed over and named, so that the file needs no cutting down first.
TEST(BulkCsv, ReadsOwnExportIgnoringItsReadOnlyColumns)
{
    // The name cell starts with an apostrophe and the quoted type name holds a comma; neither
    // becomes a change, and true/false read like on/off.
    const TBulkCsv csv = ReadBulkCsv(
        "name,typeName,typeCode,ip,mac,firmware,mask,gateway,dns1,dns2,port,dhcp,https,"
        "localAddress,interface\r\n"
        "'=cmd,\"Camera, outdoor\",0x04030200,10.77.0.10,00:1A:2B:3C:4D:5E,-4.0.2,255.255.0.0,"
        "10.77.0.1,,,8080,false,true,10.77.0.1,veth0\r\n");
    ASSERT_FALSE(csv.Error) << csv.Error->Message.toStdString();
    ASSERT_EQ(csv.Rows.size(), 1);
    EXPECT_EQ(csv.Rows[0].Mac, 0x001A2B3C4D5EULL);
    EXPECT_EQ(csv.Rows[0].MacColumn, 5);
    EXPECT_EQ(csv.Rows[0].Changes.IPAddress, u"10.77.0.10"_s);
    EXPECT_EQ(csv.Rows[0].Changes.Port, 8080);
    EXPECT_EQ(csv.Rows[0].Changes.HttpsAccess, true);
    // Ignored columns come back in header order, so a caller can name them to the user.
    EXPECT_EQ(csv.IgnoredColumns, (QStringList{u"name"_s, u"typeName"_s, u"typeCode"_s,
                                               u"firmware"_s, u"localAddress"_s, u"interface"_s}));
}

// A spreadsheet in a locale whose decimal mark is the comma saves with ';', and often leaves
// an empty column or an empty row behind.
TEST(BulkCsv, ReadsSemicolonsAndEmptyTrailingColumns)
{
    // Four spellings of one row: semicolons; a trailing empty column plus a separators-only row,
    // which is skipped; upper-case names with two empty trailing columns; and two empty fields
    // past the header, accepted because only a non-empty extra field is refused.
    for (const char *text : {"mac;ip;mask\r\n00:50:C2:30:00:01;10.0.0.1;255.0.0.0\r\n",
                             "mac,ip,mask,\r\n00:50:C2:30:00:01,10.0.0.1,255.0.0.0,\r\n,,,\r\n",
                             "MAC;IP;Mask;;\n00:50:C2:30:00:01;10.0.0.1;255.0.0.0;;\n",
                             "mac,ip,mask\n00:50:C2:30:00:01,10.0.0.1,255.0.0.0,,\n"}) {
        const TBulkCsv csv = ReadBulkCsv(text);
        ASSERT_FALSE(csv.Error) << text << ": " << csv.Error->Message.toStdString();
        ASSERT_EQ(csv.Rows.size(), 1) << text;
        EXPECT_EQ(csv.Rows[0].Changes.IPAddress, u"10.0.0.1"_s) << text;
        EXPECT_EQ(csv.Rows[0].Changes.SubnetMask, u"255.0.0.0"_s) << text;
        EXPECT_TRUE(csv.IgnoredColumns.isEmpty()) << text;
    }
}
