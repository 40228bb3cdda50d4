#pragma once

#include "core/site/sitewatch.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

// View > Watch: a scan, then a pause in which the window is idle and every action works, then
// the next scan. The window runs the scans; this decides when, and what each one showed.
class TWatchController final : public QObject
{
    Q_OBJECT

public:
    // `startScan` starts a scan of the window and says whether it did; a window busy with
    // another command is asked again a second later.
    explicit TWatchController(std::function<bool()> startScan, QObject *parent = nullptr);

    void SetInterval(std::chrono::milliseconds interval) { m_interval = interval; }
    std::chrono::milliseconds Interval() const { return m_interval; }
    bool IsWatching() const { return m_watch.has_value(); }

    // Scans at once. The devices on screen are what is there already: only what differs from
    // them is reported; with none, the first scan only sets what is there.
    void Start(const QList<TSiteDevice> &onScreen);
    void Stop();
    // True once a scan of this watch has ended well: from then on a failed scan is a moment's
    // trouble of the network, said in the status bar, not a set-up to correct.
    bool HasScanned() const { return m_scanned; }
    // Each scan that ended while watching, whoever started it; the pause begins now. A failed
    // scan saw nothing and counts as no missed scan for any device; when the watch never had a
    // scan that ended well, it ends the watch instead.
    QList<TWatchEvent> ScanEnded(const QList<TSiteDevice> &seen, bool failed);
    // Whether the device missed the last scan but is not gone yet: it may be back at the next.
    bool MayBeBack(quint64 mac) const { return m_watch && m_watch->IsMissing(mac); }
    // No scan of the watch starts while paused (a replacement holds the locator port), and
    // the pause begins anew on Resume.
    void Pause() { m_timer.stop(); }
    void Resume()
    {
        if (m_watch)
            m_timer.start(m_interval);
    }

private:
    void Tick();

    std::function<bool()> m_startScan;
    std::chrono::milliseconds m_interval{30000};
    QTimer m_timer;
    std::optional<TSiteWatch> m_watch;
    bool m_scanned = false;
};
