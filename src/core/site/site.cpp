/*
 * Keeps a site's devices keyed by MAC and builds them from scan answers. Record merges a scan into
 * the map: what a device reports now overrides what was remembered, and KeepUnreported carries
 * forward the settings the device left out. Remember only adds MACs that are not known yet.
 * RecordReplacement moves an old entry's note and first sighting onto the new MAC and marks the
 * old entry as replaced. SiteDeviceOf turns one scan answer into a remembered device, and
 * SiteDevicesOf does the same for a list.
 */
#include "core/site/site.h"

#include "core/locator/optionaccess.h"
#include "core/text/mactext.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// The settings a scan left unreported keep what an earlier visit learnt.
void KeepUnreported(TSiteDevice &device, const TSiteDevice &known, const TInfo &info)
{
    // Member pointers let one loop cover the four address texts. SiteDeviceOf leaves each of them
    // empty when its option slot was empty, so an empty text keeps the known value.
    for (QString TSiteDevice::*text :
         {&TSiteDevice::Mask, &TSiteDevice::Gateway, &TSiteDevice::DNS1, &TSiteDevice::DNS2}) {
        if ((device.*text).isEmpty())
            device.*text = known.*text;
    }
    // The port and the two flag bits are tested on the raw option slot, not on the device.
    // SiteDeviceOf turns a missing slot into 0 or false, which could not otherwise be told apart
    // from a reported 0 or false.
    if (info.Options[OptionSlot::HttpPort].isEmpty())
        device.HttpPort = known.HttpPort;
    if (info.Options[OptionSlot::Flags].isEmpty()) {
        device.Https = known.Https;
        device.Dhcp = known.Dhcp;
    }
}

QString AddressOf(const TOptionValue &slot)
{
    // An empty slot is never handed to GetOptionAddress. It gives an empty text, which
    // KeepUnreported reads as not reported.
    return slot.isEmpty() ? QString() : GetOptionAddress(slot);
}

} // namespace

const TSiteDevice *TSite::Find(quint64 mac) const
{
    const auto it = m_devices.constFind(mac);
    return it == m_devices.cend() ? nullptr : &*it;
}

void TSite::Record(const QList<TInfo> &devices, const QDateTime &seen,
                   const QMap<QString, QString> &adapters)
{
    for (const TInfo &info : devices) {
        // A device without a MAC has no key to be found by on a later visit, so it is skipped.
        if (info.MAC == 0)
            continue;
        TSiteDevice device = SiteDeviceOf(info, adapters);
        if (const TSiteDevice *known = Find(info.MAC)) {
            // An entry with no valid first sighting, such as one added by Remember without times,
            // takes this scan's time.
            device.FirstSeen = known->FirstSeen.isValid() ? known->FirstSeen : seen;
            device.Note = known->Note;
            device.ReplacedBy = known->ReplacedBy;
            device.ReplacedOn = known->ReplacedOn;
            KeepUnreported(device, *known, info);
        } else {
            device.FirstSeen = seen;
        }
        device.LastSeen = seen;
        // insert replaces the old entry whole, so every field that must survive has to be copied
        // into `device` above.
        m_devices.insert(device.MAC, device);
    }
}

qsizetype TSite::Remember(const QList<TSiteDevice> &devices)
{
    qsizetype added = 0;
    for (const TSiteDevice &device : devices) {
        // Known MACs are skipped, so when the same MAC appears twice in `devices`, only its first
        // entry is added.
        if (device.MAC == 0 || m_devices.contains(device.MAC))
            continue;
        m_devices.insert(device.MAC, device);
        ++added;
    }
    return added;
}

bool TSite::SetNote(quint64 mac, const QString &note)
{
    const auto it = m_devices.find(mac);
    if (it == m_devices.end())
        return false;
    it->Note = note;
    return true;
}

bool TSite::Forget(quint64 mac)
{
    return m_devices.remove(mac) > 0;
}

bool TSite::RecordReplacement(quint64 oldMac, const TSiteDevice &newDevice, const QDateTime &when)
{
    const auto old = m_devices.find(oldMac);
    // All checks run before anything is written, so a false return leaves the site unchanged.
    if (old == m_devices.end() || newDevice.MAC == 0 || newDevice.MAC == oldMac)
        return false;
    TSiteDevice taken = newDevice;
    // The new device may have been seen already, at its factory address: what was noted of it
    // then is kept below the note it takes over.
    QStringList note;
    if (!old->Note.isEmpty())
        note << old->Note;
    if (const TSiteDevice *known = Find(newDevice.MAC); known && !known->Note.isEmpty())
        note << known->Note;
    // Example: an old note "rack 3" and the new device's own note "spare" give "rack
    // 3\nspare\nreplaced <old MAC> on <local date>".
    note << u"replaced %1 on %2"_s.arg(MacToText(u":"_s, oldMac),
                                       when.toLocalTime().toString(u"yyyy-MM-dd"_s));
    taken.Note = note.join(u'\n');
    // The new entry takes the old entry's first sighting; when the old entry has none, the new
    // device's own is kept.
    taken.FirstSeen = old->FirstSeen.isValid() ? old->FirstSeen : newDevice.FirstSeen;
    if (!taken.LastSeen.isValid())
        taken.LastSeen = when;
    // The taken entry loses any replacement mark it carried, since it is now the live device.
    taken.ReplacedBy = 0;
    taken.ReplacedOn = {};
    // The old entry is marked through its iterator before the insert. The two MACs differ, so the
    // insert below cannot overwrite this entry.
    old->ReplacedBy = newDevice.MAC;
    old->ReplacedOn = when;
    m_devices.insert(taken.MAC, taken);
    return true;
}

TSiteDevice SiteDeviceOf(const TInfo &device, const QMap<QString, QString> &adapters)
{
    const TOptions &o = device.Options;
    TSiteDevice site;
    site.MAC = device.MAC;
    site.Name = o[OptionSlot::DeviceName].toText();
    site.TypeName = o[OptionSlot::TypeName].toText();
    site.TypeCode = device.TypeCode();
    site.IP = device.IPAddress;
    site.Firmware = o[OptionSlot::FirmwareVersion].toText();
    // The adapter is named from `adapters` by the local address the answer came in on; an address
    // with no name is kept as it is.
    site.Adapter = adapters.value(device.LocalIP, device.LocalIP);
    site.Mask = AddressOf(o[OptionSlot::SubnetMask]);
    site.Gateway = AddressOf(o[OptionSlot::Gateway]);
    site.DNS1 = AddressOf(o[OptionSlot::Dns1]);
    site.DNS2 = AddressOf(o[OptionSlot::Dns2]);
    // The port stays 0 when it was not reported, which is the empty value KeepUnreported and the
    // header expect.
    if (!o[OptionSlot::HttpPort].isEmpty())
        site.HttpPort = quint16(GetOptionInteger(o[OptionSlot::HttpPort]));
    site.Https = GetOptionBit(o[OptionSlot::Flags], OptionFlag::HttpsAccess);
    site.Dhcp = GetOptionBit(o[OptionSlot::Flags], OptionFlag::Dhcp);
    return site;
}

QList<TSiteDevice> SiteDevicesOf(const QList<TInfo> &devices,
                                 const QMap<QString, QString> &adapters)
{
    QList<TSiteDevice> site;
    // No device is dropped here, not even one with MAC 0; CompareWithSite and ScanEvents skip
    // those themselves.
    site.reserve(devices.size());
    for (const TInfo &device : devices)
        site.append(SiteDeviceOf(device, adapters));
    return site;
}
