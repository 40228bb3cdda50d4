/*
 * Builds a device record with a fixed address and with flags and HTTP port options, then checks
 * the home and administration addresses derived from it, one named table row per case. In every
 * row the administration address is the home address with sysadmin.htm appended.
 */
#include "core/devices/webaddress.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct AddressCase
{
    const char *name;
    TOptionValue flags;
    TOptionValue port;
    const char *home;
    const char *admin;
};

// Lets gtest print a failing row by its name instead of its raw bytes.
void PrintTo(const AddressCase &c, std::ostream *os)
{
    *os << c.name;
}

class WebAddress : public ::testing::TestWithParam<AddressCase>
{
};

TEST_P(WebAddress, HomeAndAdministration)
{
    const AddressCase &c = GetParam();
    TInfo device;
    device.IPAddress = u"10.77.0.20"_s;
    // Flags and port go in their own option slots, and a default TOptionValue leaves a slot empty.
    device.Options[OptionSlot::Flags] = c.flags;
    device.Options[OptionSlot::HttpPort] = c.port;
    EXPECT_EQ(DeviceBaseAddress(device), QString::fromLatin1(c.home));
    EXPECT_EQ(DeviceAdminAddress(device), QString::fromLatin1(c.admin));
}

// Flag bit 0x80 selects https and drops the port, also inside 0x91, while 0x7F lacks it. Ports 80
// and 0, or no port at all, are left out of the address. Only the low 16 bits of the port count:
// 0x00010050 gives 80, 0x00021F90 gives 8080 and -1 gives 65535. A text port such as "81" is read
// as a number.
INSTANTIATE_TEST_SUITE_P(
    Table, WebAddress,
    ::testing::Values(
        AddressCase{"https_ignores_port", TOptionValue::fromU8(0x80), TOptionValue::fromU16(8443),
                    "https://10.77.0.20/", "https://10.77.0.20/sysadmin.htm"},
        AddressCase{"https_among_other_flags", TOptionValue::fromU32(0x91),
                    TOptionValue::fromU16(8080), "https://10.77.0.20/",
                    "https://10.77.0.20/sysadmin.htm"},
        AddressCase{"http_port_80", TOptionValue::fromU8(0x10), TOptionValue::fromU16(80),
                    "http://10.77.0.20/", "http://10.77.0.20/sysadmin.htm"},
        AddressCase{"http_port_0", TOptionValue::fromU8(0), TOptionValue::fromU16(0),
                    "http://10.77.0.20/", "http://10.77.0.20/sysadmin.htm"},
        AddressCase{"http_no_port_no_flags", TOptionValue(), TOptionValue(), "http://10.77.0.20/",
                    "http://10.77.0.20/sysadmin.htm"},
        AddressCase{"http_port_8080", TOptionValue::fromU8(0x7F), TOptionValue::fromU16(8080),
                    "http://10.77.0.20:8080/", "http://10.77.0.20:8080/sysadmin.htm"},
        AddressCase{"http_port_cut_to_16_bits_80", TOptionValue(),
                    TOptionValue::fromU32(0x00010050), "http://10.77.0.20/",
                    "http://10.77.0.20/sysadmin.htm"},
        AddressCase{"http_port_cut_to_16_bits_8080", TOptionValue(),
                    TOptionValue::fromU32(0x00021F90), "http://10.77.0.20:8080/",
                    "http://10.77.0.20:8080/sysadmin.htm"},
        AddressCase{"http_negative_port_low_bits", TOptionValue(), TOptionValue::fromI32(-1),
                    "http://10.77.0.20:65535/", "http://10.77.0.20:65535/sysadmin.htm"},
        AddressCase{"http_port_as_text", TOptionValue(), TOptionValue::fromText(u"81"_s),
                    "http://10.77.0.20:81/", "http://10.77.0.20:81/sysadmin.htm"}),
    [](const ::testing::TestParamInfo<AddressCase> &row) { return row.param.name; });

} // namespace
