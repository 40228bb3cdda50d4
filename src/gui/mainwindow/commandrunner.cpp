/*
 * Holds one busy round around each locator command: Begin() signals busy, shows the wait cursor,
 * greys the window's Close, creates the command and binds its end. Return() goes back to idle only
 * once no command runs. A command's end signals CommandEnding while still busy, drops the worker,
 * signals CommandEnded, then returns to idle.
 */
#include "gui/mainwindow/commandrunner.h"

#include "gui/mainwindow/closebox.h"

#include <QGuiApplication>
#include <QWidget>

TCommandRunner::TCommandRunner(TLocatorCommandFactory create, QWidget *window)
    : QObject(window), m_create(std::move(create)), m_window(window)
{
}

TCommandRunner::~TCommandRunner()
{
    // A command still running outlives the window: it must no longer call back into it.
    if (m_worker)
        disconnect(m_worker, nullptr, this, nullptr);
    if (m_hourglass)
        QGuiApplication::restoreOverrideCursor();
}

void TCommandRunner::EnterBusy()
{
    Q_EMIT BusyChanged(true);
    if (!m_hourglass) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_hourglass = true;
    }
}

ILocatorCommand *TCommandRunner::Begin()
{
    EnterBusy();
    m_worker = m_create();
    if (!m_worker)
        return nullptr;
    SetCloseBoxEnabled(m_window, false);
    connect(m_worker, &ILocatorCommand::Terminated, this, &TCommandRunner::Terminated);
    return m_worker;
}

void TCommandRunner::Terminated(const TCommandOutcome &outcome)
{
    Q_EMIT CommandEnding(outcome);
    // Cleared before CommandEnded so that Return() below sees no command and goes idle.
    m_worker = nullptr;
    Q_EMIT CommandEnded(outcome);
    Return();
}

void TCommandRunner::Return()
{
    if (IsBusy())
        return;
    SetCloseBoxEnabled(m_window, true);
    Q_EMIT BusyChanged(false);
    if (m_hourglass) {
        QGuiApplication::restoreOverrideCursor();
        m_hourglass = false;
    }
}
