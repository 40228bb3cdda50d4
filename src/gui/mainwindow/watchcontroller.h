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
    // Each scan that ended while watching, whoever started it; the pause begins now. A failed
    // scan ends the watch.
    QList<TWatchEvent> ScanEnded(const QList<TSiteDevice> &seen, bool failed);

private:
    void Tick();

    std::function<bool()> m_startScan;
    std::chrono::milliseconds m_interval{30000};
    QTimer m_timer;
    std::optional<TSiteWatch> m_watch;
};
