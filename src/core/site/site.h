#pragma once

#include "core/devices/deviceinfo.h"
#include "core/devices/remembereddevice.h"
#include "core/site/siteevent.h"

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
    // yet is added, a known one gets its current name, address, firmware, adapter and every
    // setting it reported, and keeps its first sighting, its note, the settings it did not
    // report and its replacement record. `adapters` names local addresses, as in the scan
    // summary.
    void Record(const QList<TInfo> &devices, const QDateTime &seen,
                const QMap<QString, QString> &adapters = {});
    // Adds the devices not known yet, as a list read from a file gives them; known devices,
    // their notes and times stay as they are. Returns how many were added.
    qsizetype Remember(const QList<TSiteDevice> &devices);
    // Returns false when no device of that MAC is remembered.
    bool SetNote(quint64 mac, const QString &note);
    void Insert(const TSiteDevice &device) { m_devices.insert(device.MAC, device); }
    // Forgets a remembered device; false when none of that MAC is remembered.
    bool Forget(quint64 mac);
    // Records that `newDevice` took the place of the device `oldMac` at `when`: the new MAC
    // takes over the old entry's note and first sighting, its note gains the line
    // "replaced 00:50:C2:7A:10:11 on 2026-12-17", and the old entry stays, marked as replaced,
    // so that it is never reported missing. False, changing nothing, when `oldMac` is not
    // remembered or the two MACs are the same or none.
    bool RecordReplacement(quint64 oldMac, const TSiteDevice &newDevice, const QDateTime &when);

    // What was done at the site, oldest first. Events are only ever added: a forgotten device
    // keeps its history.
    const QList<TSiteEvent> &Events() const { return m_events; }
    void AddEvent(const TSiteEvent &event) { m_events.append(event); }

    bool operator==(const TSite &) const = default;

private:
    QMap<quint64, TSiteDevice> m_devices;
    QList<TSiteEvent> m_events;
};

// What a site remembers of a device of a scan, its times and note left empty; a setting the
// device did not report is left empty (a port of 0).
TSiteDevice SiteDeviceOf(const TInfo &device, const QMap<QString, QString> &adapters = {});
QList<TSiteDevice> SiteDevicesOf(const QList<TInfo> &devices,
                                 const QMap<QString, QString> &adapters = {});
