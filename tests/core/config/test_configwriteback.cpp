/*
 * Checks the helpers that read and write bits, addresses and integers in a device's option table.
 * It also checks ApplyConfigChanges, which writes onto those options only the settings a
 * TConfigChanges holds, and PrepareConfigCommand, which picks the write command, its target and
 * its send address for a scanned device. A command that only records what it is given lets that
 * choice be checked without sending anything.
 */
#include "core/config/configcommand.h"
#include "core/config/configwriteback.h"
#include "core/locator/commandparameters.h"
#include "core/locator/locatordatagram.h"
#include "core/locator/optionaccess.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Fills the network settings and takes the flags byte from each test; both DNS slots stay unset.
TOptions deviceSettings(quint8 flags)
{
    TOptions options;
    options[OptionSlot::SubnetMask] = TOptionValue::fromU32(0xFFFF0000);
    options[OptionSlot::IPAddress] = TOptionValue::fromU32(0x0A4D0102);
    options[OptionSlot::Gateway] = TOptionValue::fromU32(0x0A4D0001);
    options[OptionSlot::HttpPort] = TOptionValue::fromU16(80);
    options[OptionSlot::Flags] = TOptionValue::fromU8(flags);
    options[OptionSlot::DeviceType] = TOptionValue::fromU32(0x04030200);
    return options;
}

} // namespace

TEST(OptionAccess, BitsAddressesAndIntegers)
{
    // 0x91 is 1001 0001 in binary, so bits 0, 4 and 7 read as set and bit 1 reads as clear.
    TOptionValue flags = TOptionValue::fromU8(0x91);
    EXPECT_TRUE(GetOptionBit(flags, 0));
    EXPECT_TRUE(GetOptionBit(flags, 4));
    EXPECT_TRUE(GetOptionBit(flags, 7));
    EXPECT_FALSE(GetOptionBit(flags, 1));
    EXPECT_FALSE(GetOptionBit(TOptionValue(), 31));

    SetOptionBit(flags, 7, false);
    EXPECT_EQ(flags, TOptionValue::fromU8(0x11)); // keeps the width the device sent

    TOptionValue empty;
    EXPECT_EQ(GetOptionAddress(empty), u"0.0.0.0"_s);
    EXPECT_EQ(GetOptionInteger(empty), 0);
    SetOptionAddress(empty, u"192.168.1.10"_s);
    EXPECT_EQ(empty, TOptionValue::fromU32(0xC0A8010A));
    SetOptionAddress(empty, QString());
    EXPECT_EQ(empty, TOptionValue::fromU32(0));
    // Unlike SetOptionBit, this writes a signed 32-bit value whatever width was there before.
    SetOptionInteger(empty, 8080);
    EXPECT_EQ(empty, TOptionValue::fromI32(8080));
}

TEST(ApplyConfigChanges, ChangesOnlyWhatIsGiven)
{
    TOptions options = deviceSettings(0x6E); // bits 1-3, 5, 6 set; DHCP, authorized, HTTPS clear
    const TOptions before = options;
    TConfigChanges changes;
    changes.Dhcp = true;
    changes.Dns2 = QString();
    // Setting DHCP turns 0x6E into 0x7E, which ORs in 0x10 (bit 4). Dns2 holds a value, though an
    // empty one, so it is written as 0.
    ApplyConfigChanges(options, changes);

    EXPECT_EQ(options[OptionSlot::Flags], TOptionValue::fromU8(0x7E));
    EXPECT_EQ(options[OptionSlot::Dns2], TOptionValue::fromU32(0));
    // Slots the changes do not name must equal the copy taken before.
    for (int slot : {0, 1, 2, 3, 4, 6, 12, 13})
        EXPECT_EQ(options[slot], before[slot]) << "slot " << slot;
}

TEST(ApplyConfigChanges, DialogWritesEverySetting)
{
    TOptions options = deviceSettings(0x91);
    TConfigChanges changes{false,        u"10.0.0.9"_s, u"255.0.0.0"_s, u"10.0.0.1"_s, u"8.8.8.8"_s,
                           u"1.1.1.1"_s, false,         false,          8080};
    // The three false flags clear bits 0, 4 and 7 of 0x91, leaving 0x00. The port was stored as 16
    // bits and comes back at 32-bit width.
    ApplyConfigChanges(options, changes);
    EXPECT_EQ(options[OptionSlot::Flags], TOptionValue::fromU8(0x00));
    EXPECT_EQ(options[OptionSlot::IPAddress], TOptionValue::fromU32(0x0A000009));
    EXPECT_EQ(options[OptionSlot::SubnetMask], TOptionValue::fromU32(0xFF000000));
    EXPECT_EQ(options[OptionSlot::Gateway], TOptionValue::fromU32(0x0A000001));
    EXPECT_EQ(options[OptionSlot::Dns1], TOptionValue::fromU32(0x08080808));
    EXPECT_EQ(options[OptionSlot::Dns2], TOptionValue::fromU32(0x01010101));
    EXPECT_EQ(options[OptionSlot::HttpPort], TOptionValue::fromI32(8080));
}

namespace {

// Records which settings write a device record was prepared for, and from where.
class TRecordingCommand final : public ILocatorCommand
{
public:
    ~TRecordingCommand() override = default;
    // Keeps only the command code and target and drops both callbacks; Start does nothing, so no
    // traffic is sent.
    void Prepare(const TCommandParameters &parameters, TAnswersCallback, TProgressCallback) override
    {
        Prepared = parameters.Command;
        Target = parameters.Target;
    }
    void SetSendAddresses(const QStringList &addresses) override { SendAddresses = addresses; }
    void Start() override {}

    std::optional<LocatorCommandCode> Prepared;
    quint64 Target = 0;
    QStringList SendAddresses;
};

} // namespace

TEST(PrepareConfigCommand, PortGoesWithWebDevicesOnlyFromTheAddressTheDeviceAnsweredOn)
{
    struct TCase
    {
        quint32 TypeCode;
        LocatorCommandCode Expected;
    };
    // Code 0 leaves the DeviceType option missing. That case and code 257 both get plain Config,
    // and only 0x08050200 gets ConfigWithPort here.
    for (const TCase c :
         {TCase{0, LocatorCommandCode::Config}, TCase{257, LocatorCommandCode::Config},
          TCase{0x08050200, LocatorCommandCode::ConfigWithPort}}) {
        TInfo device;
        device.Source = 0x0001'0011'2233'4455ULL;
        device.LocalIP = QStringLiteral("10.78.0.1");
        if (c.TypeCode != 0)
            device.Options[OptionSlot::DeviceType] = TOptionValue::fromU32(c.TypeCode);
        TRecordingCommand command;
        PrepareConfigCommand(command, device);
        EXPECT_EQ(command.Prepared, c.Expected) << c.TypeCode;
        EXPECT_EQ(command.Target, device.Source);
        // Whatever the type, the target is the device's Source as is, and the only send address is
        // its LocalIP.
        EXPECT_EQ(command.SendAddresses, QStringList{QStringLiteral("10.78.0.1")});
    }
}
