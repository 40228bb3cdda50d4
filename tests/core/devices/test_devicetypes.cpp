/*
 * Checks, code by code, that the four device-type lookups agree with the expected table and answer
 * false or zero for any code they do not know. A second test counts the entries returned by
 * DeviceTypes and requires exactly one of them to have both web access and dropbear.
 */
#include "core/devices/devicetypes.h"

#include <gtest/gtest.h>

struct TypeCase
{
    quint32 code;
    bool known;
    qint32 webAccess;
    qint32 upgradeMethod;
    bool dropbear;
};

class DeviceTypeLookups : public testing::TestWithParam<TypeCase>
{
};

TEST_P(DeviceTypeLookups, AnswerFromTheTable)
{
    const TypeCase &c = GetParam();
    EXPECT_EQ(IsKnownDeviceType(c.code), c.known);
    EXPECT_EQ(DeviceWebAccess(c.code), c.webAccess);
    EXPECT_EQ(DeviceUpgradeMethod(c.code), c.upgradeMethod);
    EXPECT_EQ(DeviceHasDropbear(c.code), c.dropbear);
}

// Code 257 is the only row with dropbear and no web access, and 0x11000400 is the row with both.
// 0x04030201 differs from a known code only in its lowest byte, so the lookups match the whole
// code.
INSTANTIATE_TEST_SUITE_P(Table, DeviceTypeLookups,
                         testing::Values(TypeCase{0x08050200, true, 2, 2, false},
                                         TypeCase{0x08050300, true, 2, 2, false},
                                         TypeCase{0x04030200, true, 3, 3, false},
                                         TypeCase{0x08030200, true, 3, 4, false},
                                         TypeCase{0x10030300, true, 3, 5, false},
                                         TypeCase{257, true, 0, 7, true},
                                         TypeCase{0x11000400, true, 3, 6, true},
                                         // Unknown codes, including an unreported one (0).
                                         TypeCase{0, false, 0, 0, false},
                                         TypeCase{0x04030201, false, 0, 0, false},
                                         TypeCase{0xFFFFFFFF, false, 0, 0, false}));

TEST(DeviceTypes, OnlyOneTypeHasWebAndDropbear)
{
    int both = 0;
    for (const auto &t : DeviceTypes())
        both += t.WebAccess != 0 && t.Dropbear;
    EXPECT_EQ(DeviceTypes().size(), 7u);
    EXPECT_EQ(both, 1);
}
