#pragma once

#include "core/devices/deviceinfo.h"
#include "core/devices/remembereddevice.h"

#include <QList>
#include <QMap>
#include <QString>

// The remembered devices of a site, keyed by MAC: a device that moves to another address is
// still the same device. Devices that answered without a MAC cannot be told apart across
// visits and are not remembered.
class TSite
{
public:
    const QMap<quint64, TSiteDevice> &Devices() const { return m_devices; }
    const TSiteDevice *Find(quint64 mac) const;
    bool isEmpty() const { return m_devices.isEmpty(); }
    qsizetype size() const { return m_devices.size(); }

    // Records what the devices of a scan said about themselves at `seen`: a device not known
    // yet is added, a known one gets its current name, address, firmware and adapter and keeps
    // its first sighting and its note. `adapters` names local addresses, as in the scan summary.
    void Record(const QList<TInfo> &devices, const QDateTime &seen,
                const QMap<QString, QString> &adapters = {});
    // Adds the devices not known yet, as a list read from a file gives them; known devices,
    // their notes and times stay as they are. Returns how many were added.
    qsizetype Remember(const QList<TSiteDevice> &devices);
    // Returns false when no device of that MAC is remembered.
    bool SetNote(quint64 mac, const QString &note);
    void Insert(const TSiteDevice &device) { m_devices.insert(device.MAC, device); }

    bool operator==(const TSite &) const = default;

private:
    QMap<quint64, TSiteDevice> m_devices;
};

// What a site remembers of a device of a scan, its times and note left empty.
TSiteDevice SiteDeviceOf(const TInfo &device, const QMap<QString, QString> &adapters = {});
QList<TSiteDevice> SiteDevicesOf(const QList<TInfo> &devices,
                                 const QMap<QString, QString> &adapters = {});
