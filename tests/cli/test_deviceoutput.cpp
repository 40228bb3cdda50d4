/*
 * Checks how scanned devices are shown: a text grid from FormatDeviceTable, JSON from
 * FormatDeviceJson and DeviceJsonArray, and the lines of TUpgradeProgressDisplay. Most tests feed
 * the two devices built by camera() and unnamed(). Text a device reports must reach the terminal
 * with each control character replaced by U+FFFD, one for one, and two devices sharing an IP
 * address are both marked as a conflict.
 */
#include "cli/devicetable.h"
#include "cli/upgradeprogress.h"
#include "core/devices/devicejson.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

// Options of four value types, u32, u16, u8 and text, so the JSON test can check each one.
TInfo camera()
{
    TInfo device;
    device.Source = 0x0001'001A'2B3C'4D5EULL;
    device.MAC = 0x001A'2B3C'4D5EULL;
    device.IPAddress = u"10.77.0.10"_s;
    device.Options[OptionSlot::SubnetMask] = TOptionValue::fromU32(0xFFFF0000);
    device.Options[OptionSlot::HttpPort] = TOptionValue::fromU16(80);
    device.Options[OptionSlot::TypeName] = TOptionValue::fromText(u"Camera"_s);
    device.Options[OptionSlot::Flags] = TOptionValue::fromU8(0x91);
    device.Options[OptionSlot::DeviceName] = TOptionValue::fromText(u"Front door"_s);
    device.Options[OptionSlot::DeviceType] = TOptionValue::fromU32(0x04030200);
    return device;
}

// A device named by its IP form: no MAC, and no name reported.
TInfo unnamed()
{
    TInfo device;
    device.Source = 0x0002'0A4D'0102'CCA5ULL;
    device.IPAddress = u"10.77.1.2"_s;
    device.Options[OptionSlot::TypeName] = TOptionValue::fromText(u"Relay"_s);
    // The port as i32, not u16 as in camera(), so the JSON type follows the stored value, not the
    // slot.
    device.Options[OptionSlot::HttpPort] = TOptionValue::fromI32(8080);
    return device;
}

} // namespace

TEST(DeviceTable, AlignsTheGridColumns)
{
    // Each column but the last is as wide as its longest entry plus two spaces: Name 10 ("Front
    // door") + 2 = 12, Type 6 ("Camera") + 2 = 8, IP Address 10 + 2 = 12; the unset MAC prints as
    // zeros.
    EXPECT_EQ(FormatDeviceTable({camera(), unnamed()}),
              u"Name        Type    IP Address  MAC Address\n"
              "Front door  Camera  10.77.0.10  00.1A.2B.3C.4D.5E\n"
              "            Relay   10.77.1.2   00.00.00.00.00.00\n"_s);
}

// A device that names itself with terminal escapes (retitle the window, clear the screen) must
// not reach the terminal with them.
TEST(DeviceTable, DeviceTextsLoseTheirControlCharacters)
{
    TInfo device = camera();
    device.Options[OptionSlot::DeviceName] = TOptionValue::fromText(u"\x1b]0;owned\adoor\x1b[2J"_s);
    // ESC, BEL, the C1 CSI (U+009B), CR and LF each must become one U+FFFD.
    device.Options[OptionSlot::TypeName] = TOptionValue::fromText(u"Cam\u009b2J\r\n"_s);
    const QString table = FormatDeviceTable({device});
    EXPECT_TRUE(table.contains(u"\ufffd]0;owned\ufffddoor\ufffd[2J"_s)) << table.toStdString();
    EXPECT_TRUE(table.contains(u"Cam\ufffd2J\ufffd\ufffd"_s)) << table.toStdString();
    // Only the title line and the row end in a newline; the type name's own CR LF must not add a
    // line.
    EXPECT_EQ(table.count(u'\n'), 2);
    // Allowed: newline, printable ASCII without DEL, and anything from U+00A0 up, so C1 controls
    // fail too.
    for (const QChar c : table)
        EXPECT_TRUE(c == u'\n' || (c >= u' ' && c != u'\x7f' && (c < u'\x80' || c >= u'\xa0')))
            << "control character " << int(c.unicode());
}

// The upgrade's progress and its lines carry file names from a configuration list or a reply.
TEST(UpgradeProgress, NamesLoseTheirControlCharacters)
{
    // Both terminal and plain modes must replace the escape.
    for (const bool terminal : {false, true}) {
        QString shown;
        QTextStream out(&shown);
        TUpgradeProgressDisplay display(out, terminal);
        display.Report(u"a\x1b[2Jb.bin"_s, 50, false);
        display.Close();
        EXPECT_FALSE(shown.contains(u'\x1b')) << shown.toStdString();
        EXPECT_TRUE(shown.contains(u"a\ufffd[2Jb.bin"_s)) << shown.toStdString();
    }
}

TEST(DeviceTable, NoDeviceGivesTheTitlesOnly)
{
    EXPECT_EQ(FormatDeviceTable({}), u"Name  Type  IP Address  MAC Address\n"_s);
}

TEST(DeviceJson, CarriesEveryFieldTyped)
{
    const QJsonDocument doc = QJsonDocument::fromJson(FormatDeviceJson({camera(), unnamed()}));
    ASSERT_TRUE(doc.isArray());
    const QJsonArray devices = doc.array();
    ASSERT_EQ(devices.size(), 2);

    const QJsonObject first = devices[0].toObject();
    EXPECT_EQ(first[u"Source"_s].toInteger(), qint64(0x0001'001A'2B3C'4D5EULL));
    EXPECT_EQ(first[u"MAC"_s].toInteger(), qint64(0x001A'2B3C'4D5EULL));
    EXPECT_EQ(first[u"IPAddress"_s].toString(), u"10.77.0.10"_s);
    const QJsonArray options = first[u"Options"_s].toArray();
    // One entry per slot, 15 in all, in slot order; slots never set are null, as 7 and 14 are
    // here.
    ASSERT_EQ(options.size(), 15);
    EXPECT_EQ(options[3].toObject(),
              (QJsonObject{{u"slot"_s, 3}, {u"type"_s, u"u16"_s}, {u"value"_s, 80}}));
    // 0xFFFF0000 is over the int32 range and still comes back exact.
    EXPECT_EQ(options[0].toObject()[u"value"_s].toInteger(), 0xFFFF0000LL);
    EXPECT_EQ(options[5].toObject()[u"type"_s].toString(), u"u8"_s);
    EXPECT_EQ(options[6].toObject(),
              (QJsonObject{{u"slot"_s, 6}, {u"type"_s, u"text"_s}, {u"value"_s, u"Front door"_s}}));
    EXPECT_TRUE(options[7].isNull());
    EXPECT_TRUE(options[14].isNull());

    const QJsonObject second = devices[1].toObject();
    EXPECT_EQ(second[u"MAC"_s].toInteger(), 0);
    EXPECT_EQ(second[u"Options"_s].toArray()[3].toObject()[u"type"_s].toString(), u"i32"_s);
    EXPECT_TRUE(second[u"Options"_s].toArray()[6].isNull());
}

TEST(DeviceJson, AddressWithTopBitStaysExact)
{
    TInfo device = camera();
    device.Source = 0x8001'0000'0000'0001ULL;
    const QJsonArray devices = QJsonDocument::fromJson(FormatDeviceJson({device})).array();
    // 0x8001000000000001 is 2^63 + 2^48 + 1 = 9223653511831486465, above the largest qint64, so it
    // is read back as a decimal string, digit for digit.
    EXPECT_EQ(devices[0].toObject()[u"Source"_s].toString(), u"9223653511831486465"_s);
}

TEST(DeviceJson, NoDeviceGivesAnEmptyArray)
{
    EXPECT_EQ(QJsonDocument::fromJson(FormatDeviceJson({})).array().size(), 0);
}

// Two devices on one address are both listed; the table and the JSON mark them, not the other.
TEST(DeviceOutput, MarksDevicesThatShareAnAddress)
{
    TInfo twin = camera();
    // Same IP as camera(), MAC one higher: two distinct devices on one address.
    twin.Source = 0x0001'001A'2B3C'4D5FULL;
    twin.MAC = 0x001A'2B3C'4D5FULL;
    twin.Options[OptionSlot::DeviceName] = TOptionValue::fromText(u"Back door"_s);
    const QList<TInfo> devices{camera(), unnamed(), twin};

    // Index 0 is the title line and indexes 1 to 3 are the devices in input order.
    const QStringList lines = FormatDeviceTable(devices).split(u'\n');
    EXPECT_TRUE(lines[1].endsWith(u"00.1A.2B.3C.4D.5E  Address conflict"_s))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[2].endsWith(u"00.00.00.00.00.00"_s)) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].endsWith(u"00.1A.2B.3C.4D.5F  Address conflict"_s))
        << lines[3].toStdString();

    const QJsonArray json = DeviceJsonArray(devices);
    // Every element carries conflict, false included.
    EXPECT_EQ(json[0].toObject()[u"conflict"_s], QJsonValue(true));
    EXPECT_EQ(json[1].toObject()[u"conflict"_s], QJsonValue(false));
    EXPECT_EQ(json[2].toObject()[u"conflict"_s], QJsonValue(true));
}
