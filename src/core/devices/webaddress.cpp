#include "core/devices/webaddress.h"

#include "core/locator/optionaccess.h"

using namespace Qt::StringLiterals;

QString DeviceBaseAddress(const TInfo &device)
{
    if (GetOptionBit(device.Options[OptionSlot::Flags], OptionFlag::HttpsAccess))
        return u"https://"_s + device.IPAddress + u'/';
    // Devices report the port in a wider field than a port needs; only its low 16 bits count.
    const auto port = static_cast<quint16>(device.Options[OptionSlot::HttpPort].toInteger());
    if (port == 0 || port == 80)
        return u"http://"_s + device.IPAddress + u'/';
    return u"http://"_s + device.IPAddress + u':' + QString::number(port) + u'/';
}

QString DeviceAdminAddress(const TInfo &device)
{
    return DeviceBaseAddress(device) + u"sysadmin.htm"_s;
}
