/*
 * Runs the watch with a single-shot timer. Start seeds a fresh TSiteWatch and ticks at once, and
 * each ended scan starts the pause again. A tick that startScan refuses retries a second later.
 * The watch is running while the optional holds a value; Stop clears it and stops the timer.
 */
#include "gui/site/watchcontroller.h"

#include <QDateTime>

using namespace std::chrono_literals;

TWatchController::TWatchController(std::function<bool()> startScan, QObject *parent)
    : QObject(parent), m_startScan(std::move(startScan))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &TWatchController::Tick);
}

void TWatchController::Start(const QList<TSiteDevice> &onScreen)
{
    m_watch.emplace(false);
    m_scanned = false;
    if (!onScreen.isEmpty())
        m_watch->Seed(onScreen);
    Tick();
}

void TWatchController::Stop()
{
    m_timer.stop();
    m_watch.reset();
}

QList<TWatchEvent> TWatchController::ScanEnded(const QList<TSiteDevice> &seen, bool failed)
{
    if (!m_watch)
        return {};
    // A failure before any good scan is taken as a set-up that cannot work.
    if (failed && !m_scanned) {
        Stop();
        return {};
    }
    m_timer.start(m_interval);
    if (failed)
        return {};
    m_scanned = true;
    return m_watch->ScanEnded(seen, QDateTime::currentDateTimeUtc());
}

void TWatchController::Tick()
{
    if (m_watch && !m_startScan())
        m_timer.start(1s);
}
