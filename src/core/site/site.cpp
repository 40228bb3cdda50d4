#include "core/site/site.h"

const TSiteDevice *TSite::Find(quint64 mac) const
{
    const auto it = m_devices.constFind(mac);
    return it == m_devices.cend() ? nullptr : &*it;
}

void TSite::Record(const QList<TInfo> &devices, const QDateTime &seen,
                   const QMap<QString, QString> &adapters)
{
    for (const TInfo &info : devices) {
        if (info.MAC == 0)
            continue;
        TSiteDevice device = SiteDeviceOf(info, adapters);
        if (const TSiteDevice *known = Find(info.MAC)) {
            device.FirstSeen = known->FirstSeen.isValid() ? known->FirstSeen : seen;
            device.Note = known->Note;
        } else {
            device.FirstSeen = seen;
        }
        device.LastSeen = seen;
        m_devices.insert(device.MAC, device);
    }
}

qsizetype TSite::Remember(const QList<TSiteDevice> &devices)
{
    qsizetype added = 0;
    for (const TSiteDevice &device : devices) {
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

TSiteDevice SiteDeviceOf(const TInfo &device, const QMap<QString, QString> &adapters)
{
    TSiteDevice site;
    site.MAC = device.MAC;
    site.Name = device.Options[OptionSlot::DeviceName].toText();
    site.TypeName = device.Options[OptionSlot::TypeName].toText();
    site.TypeCode = device.TypeCode();
    site.IP = device.IPAddress;
    site.Firmware = device.Options[OptionSlot::FirmwareVersion].toText();
    site.Adapter = adapters.value(device.LocalIP, device.LocalIP);
    return site;
}

QList<TSiteDevice> SiteDevicesOf(const QList<TInfo> &devices,
                                 const QMap<QString, QString> &adapters)
{
    QList<TSiteDevice> site;
    site.reserve(devices.size());
    for (const TInfo &device : devices)
        site.append(SiteDeviceOf(device, adapters));
    return site;
}
