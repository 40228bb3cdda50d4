/*
 * Copies each change that is set into the matching option slot of a device's settings and leaves
 * every unset one as it was. The two helpers skip an empty optional, so each setting needs one
 * line.
 */
#include "core/config/configwriteback.h"

#include "core/devices/devicetypes.h"
#include "core/locator/optionaccess.h"

namespace {

void applyAddress(TOptionValue &slot, const std::optional<QString> &address)
{
    if (address)
        SetOptionAddress(slot, *address);
}

void applyBit(TOptionValue &slot, int bit, const std::optional<bool> &value)
{
    if (value)
        SetOptionBit(slot, bit, *value);
}

} // namespace

void ApplyConfigChanges(TOptions &options, const TConfigChanges &changes)
{
    // DHCP is edited first and the two other flag bits last, all in the same Flags slot. Keep this
    // order of calls when adding a setting.
    applyBit(options[OptionSlot::Flags], OptionFlag::Dhcp, changes.Dhcp);
    applyAddress(options[OptionSlot::IPAddress], changes.IPAddress);
    applyAddress(options[OptionSlot::SubnetMask], changes.SubnetMask);
    applyAddress(options[OptionSlot::Gateway], changes.Gateway);
    applyAddress(options[OptionSlot::Dns1], changes.Dns1);
    applyAddress(options[OptionSlot::Dns2], changes.Dns2);
    applyBit(options[OptionSlot::Flags], OptionFlag::LumiroAuthorized, changes.LumiroAuthorized);
    applyBit(options[OptionSlot::Flags], OptionFlag::HttpsAccess, changes.HttpsAccess);
    // The port is the one setting stored as an integer; the address slots take the dotted text.
    if (changes.Port)
        SetOptionInteger(options[OptionSlot::HttpPort], *changes.Port);
}
