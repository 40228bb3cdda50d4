/*
 * Picks the devices of an upgrade from one scan's records, by address or by MAC. Both functions
 * keep the order in which the devices were named and list every name that no record matched.
 */
#include "cli/fleettargets.h"

#include "core/locator/locatordatagram.h"
#include "core/text/mactext.h"

#include <algorithm>

using namespace Qt::StringLiterals;

TFleetChoice ChooseFleetByAddress(const QList<TInfo> &scanned, const QStringList &addresses)
{
    TFleetChoice choice;
    for (const QString &ip : addresses) {
        bool found = false;
        // There is no break: every record at the address is taken, so a shared address yields all
        // of its devices.
        for (const TInfo &device : scanned) {
            if (device.IPAddress == ip) {
                choice.Devices.append(device);
                found = true;
            }
        }
        if (!found)
            choice.Missing.append(ip);
    }
    return choice;
}

TFleetChoice ChooseFleetByMac(const QList<TInfo> &scanned, const QList<TSiteDevice> &listed)
{
    TFleetChoice choice;
    for (const TSiteDevice &wanted : listed) {
        // Only the first scanned record with the MAC is taken.
        const auto device = std::find_if(scanned.cbegin(), scanned.cend(),
                                         [&](const TInfo &d) { return d.MAC == wanted.MAC; });
        if (device != scanned.cend()) {
            // A list may name a device twice; it is upgraded once.
            const bool chosen = std::any_of(choice.Devices.cbegin(), choice.Devices.cend(),
                                            [&](const TInfo &d) { return d.MAC == wanted.MAC; });
            if (!chosen)
                choice.Devices.append(*device);
            continue;
        }
        const QString mac = MacToText(u":"_s, wanted.MAC);
        // An unmatched entry is its MAC with colons, followed by the list's name in parentheses
        // when it has one.
        choice.Missing.append(wanted.Name.isEmpty() ? mac : u"%1 (%2)"_s.arg(mac, wanted.Name));
    }
    return choice;
}
