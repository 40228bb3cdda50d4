#pragma once

#include "core/site/site.h"

#include <QHash>
#include <QSet>
#include <QString>

// The marks of one visit to a site: what is new and what changed since the site was opened, or
// since the user last cleared the marks, whatever scans and watch ticks came between. A mark
// stays until cleared; "missing" is what the last scan did not find.
class TVisitMarks
{
public:
    // The visit starts from `site` as it is now.
    void Begin(const TSite &site);
    // The devices of a scan that ended well, and how many remembered ones it did not find.
    void ScanEnded(const QList<TSiteDevice> &seen, qsizetype missing);
    // Devices taken as there before the visit, as a list read back gives them.
    void Remember(const QList<TSiteDevice> &devices) { m_baseline.Remember(devices); }
    // How many remembered devices the last scan did not find, after the site lost some.
    void SetMissing(qsizetype missing) { m_missing = missing; }
    // The watch found the device gone: shown until it answers again or the marks are cleared.
    void MarkGone(quint64 mac) { m_gone.insert(mac); }

    // "New", "Changed: 10.0.0.5 -> 10.0.0.9", "Gone", or empty.
    QString StateOf(quint64 mac) const;
    bool HasMarks() const { return !m_new.isEmpty() || !m_changed.isEmpty() || !m_gone.isEmpty(); }
    // "since opened: 2 new, 1 changed, 1 missing"; empty before the visit's first scan.
    QString CountText() const;

private:
    TSite m_baseline;
    QSet<quint64> m_new;
    QHash<quint64, QString> m_changed;
    QSet<quint64> m_gone;
    qsizetype m_missing = 0;
    bool m_scanned = false;
};
