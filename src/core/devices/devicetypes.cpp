/*
 * Answers questions about a device type by its numeric code from one constant table. Each lookup
 * is a linear search, and a code not in the table gives false or 0.
 */
#include "core/devices/devicetypes.h"

#include <algorithm>
#include <array>

namespace {

// Each row holds the code, the web access, the upgrade method and the last flag; if a code were
// repeated, find would only ever return the earlier row.
constexpr std::array<TDeviceTypeInfo, 7> kDeviceTypes{{
    {0x08050200, 2, 2, false},
    {0x08050300, 2, 2, false},
    {0x04030200, 3, 3, false},
    {0x08030200, 3, 4, false},
    {0x10030300, 3, 5, false},
    {0x00000101, 0, 7, true},
    {0x11000400, 3, 6, true},
}};

const TDeviceTypeInfo *find(quint32 code)
{
    const auto it = std::find_if(kDeviceTypes.begin(), kDeviceTypes.end(),
                                 [code](const TDeviceTypeInfo &t) { return t.Code == code; });
    return it == kDeviceTypes.end() ? nullptr : &*it;
}

} // namespace

std::span<const TDeviceTypeInfo> DeviceTypes()
{
    return kDeviceTypes;
}

bool IsKnownDeviceType(quint32 code)
{
    return find(code) != nullptr;
}

bool DeviceHasDropbear(quint32 code)
{
    const auto *t = find(code);
    return t && t->Dropbear;
}

qint32 DeviceWebAccess(quint32 code)
{
    const auto *t = find(code);
    return t ? t->WebAccess : 0;
}

qint32 DeviceUpgradeMethod(quint32 code)
{
    const auto *t = find(code);
    return t ? t->UpgradeMethod : 0;
}
