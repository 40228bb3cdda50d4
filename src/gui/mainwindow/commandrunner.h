#pragma once

#include "core/locator/locatorcommand.h"

#include <QObject>
#include <QPointer>

class QWidget;

// Runs the window's locator commands, one at a time, and holds the busy state around each: the
// hourglass, and the window's title-bar Close greyed. Whoever starts a command enters the busy
// state first, so that the actions are off before anything can reach them.
class TCommandRunner final : public QObject
{
    Q_OBJECT

public:
    TCommandRunner(TLocatorCommandFactory create, QWidget *window);
    ~TCommandRunner() override;

    bool IsBusy() const { return !m_worker.isNull(); }

    // The start of every command: busy, then a command created and bound, or null when none
    // could be made. Return() ends the round either way.
    ILocatorCommand *Begin();
    // After a command was started (or could not be made): back to idle when none runs.
    void Return();

Q_SIGNALS:
    // Busy on Begin(); idle when the last command has ended.
    void BusyChanged(bool busy);
    // The command ended; the window is still busy, so an error shown now is shown as such.
    void CommandEnding(const TCommandOutcome &outcome);
    // Then the command is gone; the idle state follows at once.
    void CommandEnded(const TCommandOutcome &outcome);

private:
    void EnterBusy();
    void Terminated(const TCommandOutcome &outcome);

    TLocatorCommandFactory m_create;
    QWidget *m_window;
    QPointer<ILocatorCommand> m_worker;
    bool m_hourglass = false;
};
