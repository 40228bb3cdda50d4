/*
 * Checks the bytes that the request builders produce for scan, settings and dropbear requests, and
 * how SettingAtWireWidth brings an option value to the width its tag is written with. Expected
 * bytes are written as spaced hex so that each header field and each option (tag, length, value)
 * stands apart. A settings request is the shared header, then its options, then a closing FFFF.
 * The parameterized suite covers widening, narrowing to the low bytes, wrapping of negative values
 * and an empty value becoming zero.
 */
#include "core/locator/locatorrequests.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

constexpr quint16 kFamily = 0x1325;

// Spaces are removed before decoding, so the expected bytes can be grouped by field in the tests.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Settings as the configuration dialog leaves them: addresses u32, the port written back as
// i32, the flags still at the width the device sent them with.
TOptions dialogSettings()
{
    TOptions options;
    options[OptionSlot::SubnetMask] = TOptionValue::fromU32(0xFFFFFF00);
    options[OptionSlot::IPAddress] = TOptionValue::fromU32(0xC0A8010A);
    options[OptionSlot::Gateway] = TOptionValue::fromU32(0xC0A80101);
    options[OptionSlot::HttpPort] = TOptionValue::fromI32(8080);
    options[OptionSlot::TypeName] = TOptionValue::fromText(u"Cam"_s);
    options[OptionSlot::Flags] = TOptionValue::fromU8(0x91);
    options[OptionSlot::DeviceName] = TOptionValue::fromText(u"Door"_s);
    options[OptionSlot::DeviceType] = TOptionValue::fromU32(0x04030200);
    options[OptionSlot::Dns1] = TOptionValue::fromU32(0x08080808);
    options[OptionSlot::Dns2] = TOptionValue::fromU32(0x01010101);
    return options;
}

const quint64 kTarget = 0x0001'0011'2233'4455ULL;
// These are the twenty-five header bytes shared by every settings request built for kTarget. They
// differ from the scan header in the first eight bytes and in the last byte.
const QByteArray kSettingsHeader = hex("0001001122334455 0000000000000000 0001 2513 00000000 02");

} // namespace

TEST(LocatorRequests, ScanRequestAsksForElevenSettings)
{
    const TSendBuf request = BuildScanRequest(kFamily);
    // The scan header is followed by eleven three-byte entries, each a tag and a zero, then FFFF:
    // 25 + 11 × 3 + 2 = 60 bytes.
    EXPECT_EQ(request, hex("0001FFFFFFFFFFFF 0000000000000000 0001 2513 00000000 01"
                           "000100 000200 000300 000400 000500 000700 000600 000D00 000C00"
                           "000E00 000F00 FFFF"));
    EXPECT_EQ(request.size(), 60);
    // Bytes 18 and 19 carry the family with its low byte first, so 0x1525 comes out as 25 15, just
    // as 0x1325 gave 25 13 above.
    EXPECT_EQ(BuildScanRequest(0x1525).mid(18, 2), hex("2515"));
}

TEST(LocatorRequests, SettingsGoOutAtWireWidthWithPort)
{
    // Only tags 1, 2, 3, 4, 6, 14 and 15 are written; the type name, device name and device type
    // set by dialogSettings do not appear. The port 8080 goes out as 1F90. The size is 25 for the
    // header, plus three 7-byte addresses, plus 5 for the port, plus 4 for the flags, plus two
    // 7-byte servers, plus 2 for FFFF, which gives 71.
    const TSendBuf request = BuildSettingsRequest(dialogSettings(), kTarget, true, kFamily);
    // The i32 port must still go out as two bytes, not as an empty option.
    EXPECT_EQ(request, kSettingsHeader + hex("0001 04 FFFFFF00 0002 04 C0A8010A 0003 04 C0A80101"
                                             "0004 02 1F90 0006 01 91"
                                             "000E 04 08080808 000F 04 01010101 FFFF"));
    EXPECT_EQ(request.size(), 71);
}

TEST(LocatorRequests, SettingsWithoutPortLeaveTagFourOut)
{
    // Leaving the port out removes its five bytes: 71 - 5 = 66.
    const TSendBuf request = BuildSettingsRequest(dialogSettings(), kTarget, false, kFamily);
    EXPECT_EQ(request, kSettingsHeader + hex("0001 04 FFFFFF00 0002 04 C0A8010A 0003 04 C0A80101"
                                             "0006 01 91"
                                             "000E 04 08080808 000F 04 01010101 FFFF"));
    EXPECT_EQ(request.size(), 66);
}

TEST(LocatorRequests, UnreportedSettingsGoOutAsZero)
{
    // Empty options still produce every tag, each filled with zeros at its wire width, so the
    // request keeps the 71-byte layout.
    const TSendBuf request = BuildSettingsRequest(TOptions{}, kTarget, true, kFamily);
    EXPECT_EQ(request, kSettingsHeader + hex("0001 04 00000000 0002 04 00000000 0003 04 00000000"
                                             "0004 02 0000 0006 01 00"
                                             "000E 04 00000000 000F 04 00000000 FFFF"));
}

TEST(LocatorRequests, DropbearRequestGoesToTheIpForm)
{
    // A dropbear request carries no options: the header runs straight into FFFF.
    EXPECT_EQ(BuildDropbearRequest(u"10.77.0.10"_s, kFamily),
              hex("00020A4D000ACCA5 0000000000000000 0001 2513 00000000 09 FFFF"));
}

// Each case holds the value as stored, the kind the tag is written with, and the value expected
// back.
struct TWidthCase
{
    const char *name;
    TOptionValue in;
    TOptionValue::Kind width;
    TOptionValue out;
};

class SettingAtWireWidthTest : public testing::TestWithParam<TWidthCase>
{
};

TEST_P(SettingAtWireWidthTest, Converts)
{
    const TWidthCase &c = GetParam();
    EXPECT_EQ(SettingAtWireWidth(c.in, c.width), c.out);
}

// The name lambda makes each case's name the test name, so a failure shows which conversion broke.
// Narrowing keeps the low bytes: 0x1291 to u8 gives 0x91, and -1 as i32 to u16 gives 0xFFFF.
// Widening keeps the value, and an empty value becomes zero of the target kind.
INSTANTIATE_TEST_SUITE_P(
    LocatorRequests, SettingAtWireWidthTest,
    testing::Values(TWidthCase{"i32_port_to_u16", TOptionValue::fromI32(8080),
                               TOptionValue::Kind::U16, TOptionValue::fromU16(8080)},
                    TWidthCase{"empty_to_u32_zero", TOptionValue(), TOptionValue::Kind::U32,
                               TOptionValue::fromU32(0)},
                    TWidthCase{"u16_flags_to_u8_low_byte", TOptionValue::fromU16(0x1291),
                               TOptionValue::Kind::U8, TOptionValue::fromU8(0x91)},
                    TWidthCase{"u16_to_u32", TOptionValue::fromU16(80), TOptionValue::Kind::U32,
                               TOptionValue::fromU32(80)},
                    TWidthCase{"u32_unchanged", TOptionValue::fromU32(0xC0A8010A),
                               TOptionValue::Kind::U32, TOptionValue::fromU32(0xC0A8010A)},
                    TWidthCase{"i32_negative_wraps", TOptionValue::fromI32(-1),
                               TOptionValue::Kind::U16, TOptionValue::fromU16(0xFFFF)}),
    [](const testing::TestParamInfo<TWidthCase> &param) { return std::string(param.param.name); });
