/*
 * Follows devices by MAC across scans in m_present, each with a count of scans missed in a row.
 * ScanEnded merges one scan's devices into that map, reports new and changed devices, counts
 * misses for absent ones and drops them once they reach MissesUntilGone. Seed, or an unreported
 * first scan, only sets the starting state. WatchEventJson turns one event into a JSON object.
 */
#include "core/site/sitewatch.h"

using namespace Qt::StringLiterals;

void TSiteWatch::Seed(const QList<TSiteDevice> &devices)
{
    for (const TSiteDevice &device : devices) {
        if (device.MAC != 0)
            m_present.insert(device.MAC, {device, 0});
    }
    m_started = true;
}

QList<TWatchEvent> TSiteWatch::ScanEnded(const QList<TSiteDevice> &seen, const QDateTime &time)
{
    // Decided before m_started is set, so only an unseeded first scan can go unreported; a scan
    // after Seed is always reported.
    const bool report = m_started || m_reportFirstScan;
    m_started = true;
    QList<TWatchEvent> appeared;
    QList<TWatchEvent> changed;
    QList<TWatchEvent> gone;

    QMap<quint64, TSiteDevice> now;
    for (const TSiteDevice &device : seen) {
        // MAC 0 is ignored, and of duplicates the first in the scan is kept.
        if (device.MAC != 0 && !now.contains(device.MAC))
            now.insert(device.MAC, device);
    }
    for (const TSiteDevice &device : now) {
        const auto tracked = m_present.find(device.MAC);
        if (tracked == m_present.end()) {
            appeared.append({TWatchEvent::Kind::Appeared, time, device, {}});
            m_present.insert(device.MAC, {device, 0});
            continue;
        }
        // Compared with the stored device, which is then replaced and its misses reset because it
        // answered.
        if (QList<TFieldChange> fields = ChangedFields(tracked->Device, device); !fields.isEmpty())
            changed.append({TWatchEvent::Kind::Changed, time, device, std::move(fields)});
        *tracked = {device, 0};
    }
    for (auto it = m_present.begin(); it != m_present.end();) {
        // Present devices skip the increment. An absent device with 0 misses reaches 1 and stays
        // (1 < 2); a second absence reaches 2 and it is erased, so a later answer reports it as
        // appeared.
        if (now.contains(it.key()) || ++it->Missed < MissesUntilGone) {
            ++it;
            continue;
        }
        gone.append({TWatchEvent::Kind::Gone, time, it->Device, {}});
        it = m_present.erase(it);
    }
    // The map is updated even when nothing is reported.
    if (!report)
        return {};
    // QMap iterates in key order, so each group comes in MAC order.
    return appeared + changed + gone;
}

bool TSiteWatch::IsMissing(quint64 mac) const
{
    const auto it = m_present.constFind(mac);
    return it != m_present.cend() && it->Missed > 0;
}

QJsonObject WatchEventJson(const TWatchEvent &event)
{
    QJsonObject object = SiteDeviceJson(event.Device);
    // Only the event's own "time" is kept.
    object.remove(u"lastSeen"_s);
    object.remove(u"note"_s);
    switch (event.What) {
    case TWatchEvent::Kind::Appeared:
        object.insert(u"event"_s, u"appeared"_s);
        break;
    case TWatchEvent::Kind::Gone:
        object.insert(u"event"_s, u"gone"_s);
        break;
    case TWatchEvent::Kind::Changed:
        object.insert(u"event"_s, u"changed"_s);
        object.insert(u"changes"_s, ChangesJson(event.Changes));
        break;
    }
    object.insert(u"time"_s, event.Time.toUTC().toString(Qt::ISODateWithMs));
    return object;
}
