#pragma once

#include "core/config/bulkplan.h"
#include "core/locator/locatorcommand.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>

// Sends a checked plan of settings to its devices, one command at a time as the locator port
// allows, each by MAC from the adapter its device answered on; then scans once and marks every
// row Applied, Not confirmed or Failed. The window's dialog and the command line drive it and
// show its rows; neither repeats its steps.
class TBulkConfigureJob final : public QObject
{
    Q_OBJECT

public:
    TBulkConfigureJob(QList<TBulkRow> rows, TLocatorCommandFactory createCommand,
                      QObject *parent = nullptr);
    ~TBulkConfigureJob() override;

    // Refused (false) unless the plan is ready; the job then does nothing.
    bool Start();
    bool IsRunning() const { return m_running; }
    const QList<TBulkRow> &Rows() const { return m_rows; }
    // Every row Applied.
    bool AllApplied() const;
    // The row whose settings request is out, or -1.
    int SendingRow() const { return m_command && m_next < m_rows.size() ? int(m_next) : -1; }
    // From Start to the end of the rescan.
    qint64 ElapsedMs() const { return m_elapsed; }

Q_SIGNALS:
    // A row's outcome or the step in progress changed; `row` is -1 for the rescan.
    void Progressed(int row);
    void Finished();

private:
    void SendNext();
    void SettingsSent(const TCommandOutcome &outcome);
    void Rescan();
    void RescanEnded(const TCommandOutcome &outcome);
    void Finish();

    QList<TBulkRow> m_rows;
    TLocatorCommandFactory m_createCommand;
    QPointer<ILocatorCommand> m_command;
    QList<bool> m_acknowledged;
    qsizetype m_next = 0;
    QHash<quint64, TOptions> m_rescanned; // device key -> the settings it answered with
    bool m_running = false;
    QElapsedTimer m_clock;
    qint64 m_elapsed = 0;
};
