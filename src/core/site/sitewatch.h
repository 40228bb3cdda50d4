#pragma once

#include "core/site/sitecompare.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>

struct TWatchEvent
{
    enum class Kind
    {
        Appeared,
        Gone,
        Changed
    };
    Kind What = Kind::Appeared;
    QDateTime Time;
    TSiteDevice Device;          // as last seen
    QList<TFieldChange> Changes; // Changed only
};

// Follows the devices through repeated scans and says what happened between them. One lost
// answer must not make a device flap: it is gone only after it missed two scans in a row, and
// then reported once; when it answers again it has appeared again.
class TSiteWatch
{
public:
    static constexpr int MissesUntilGone = 2;

    // Without a report of the first scan, that scan only sets what is there.
    explicit TSiteWatch(bool reportFirstScan = true) : m_reportFirstScan(reportFirstScan) {}

    // Takes `devices` as present without reporting them, as when watching starts from a list
    // already on screen.
    void Seed(const QList<TSiteDevice> &devices);
    // The events of one ended scan, in MAC order: appeared, changed, then gone.
    QList<TWatchEvent> ScanEnded(const QList<TSiteDevice> &seen, const QDateTime &time);

    // Devices that missed the last scan but are not gone yet.
    bool IsMissing(quint64 mac) const;

private:
    struct TTracked
    {
        TSiteDevice Device;
        int Missed = 0;
    };
    QMap<quint64, TTracked> m_present;
    bool m_reportFirstScan;
    bool m_started = false;
};

// {"event": "appeared"|"gone"|"changed", "time": "...Z", "mac": ..., "name": ..., "ip": ...,
//  "changes": {...} for changed}
QJsonObject WatchEventJson(const TWatchEvent &event);
