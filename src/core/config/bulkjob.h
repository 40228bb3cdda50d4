#pragma once

#include "core/config/bulkplan.h"
#include "core/locator/locatorcommand.h"
#include "core/locator/locatortransport.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QTimer;
class TLocatorSession;

// Creates a command of the run onto the run's shared locator port.
using TBulkCommandFactory = std::function<ILocatorCommand *(const TLocatorTransportFactory &)>;

struct TBulkJobOptions
{
    int Parallel = 4;          // settings requests out at once
    int ConfirmWaitMs = 30000; // how long an acknowledged device may take to show its settings
    int ScanGapMs = 500;       // the pause between two rescans
};

// Sends a checked plan of settings to its devices, up to Parallel at once through one shared
// locator port, each by MAC from the adapter its device answered on; a row that waits for
// another (After) goes only once that one is Applied. Rescans run while any device is to
// be confirmed, and one is cut short once every row has its outcome: a row is Applied once a
// rescan begun after its acknowledgement finds its device with the new settings, Not confirmed when
// none has within the wait, Failed when the request failed or was not acknowledged. The window's
// dialog and the command line drive it and show its rows; neither repeats its steps.
class TBulkConfigureJob final : public QObject
{
    Q_OBJECT

public:
    TBulkConfigureJob(QList<TBulkRow> rows, TBulkCommandFactory createCommand,
                      TBulkJobOptions options = {}, QObject *parent = nullptr);
    ~TBulkConfigureJob() override;

    // Refused (false) unless the plan is ready; the job then does nothing.
    bool Start();
    // No further request goes out: the Planned rows become Not started, requests under way
    // end, and one more rescan confirms the rows sent. Finished follows.
    void Stop();
    bool IsRunning() const { return m_running; }
    bool IsStopping() const { return m_stopping; }
    const QList<TBulkRow> &Rows() const { return m_rows; }
    // Every row Applied.
    bool AllApplied() const;
    // From Start to the end of the last rescan.
    qint64 ElapsedMs() const { return m_running ? m_clock.elapsed() : m_elapsed; }

Q_SIGNALS:
    // A row's state changed; `row` is -1 when a rescan starts.
    void Progressed(int row);
    void Finished();

private:
    void Pump();
    void StartWrite(int row);
    void WriteEnded(int row, const TCommandOutcome &outcome);
    void ScheduleScan();
    void StartScan();
    void ScanAnswers(const TAnswerList &answers);
    void ScanEnded(const TCommandOutcome &outcome);
    void Conclude(int row, TBulkOutcome outcome, const QString &reason);
    void FinishIfIdle();
    ILocatorCommand *CreateCommand();

    // What the run keeps of a row beyond what it shows.
    struct TRowRun
    {
        bool Acknowledged = false;
        int FirstScan = 0;        // the first rescan begun after its request ended
        qint64 DeadlineMs = 0;    // run clock: the end of its wait to be confirmed
        bool Answered = false;    // a rescan that counts heard its device
        QString StillAt;          // it showed its new address but answered from this one
        bool StillOnDhcp = false; // and said it takes its address from a DHCP server
    };

    QList<TBulkRow> m_rows;
    QList<TRowRun> m_run;
    TBulkCommandFactory m_createCommand;
    TBulkJobOptions m_options;
    std::shared_ptr<TLocatorSession> m_session;
    QHash<int, QPointer<ILocatorCommand>> m_writes; // row -> its request under way
    QPointer<ILocatorCommand> m_scan;
    QTimer *m_scanTimer;
    int m_scans = 0; // rescans begun
    bool m_running = false;
    bool m_stopping = false;
    QElapsedTimer m_clock;
    qint64 m_elapsed = 0;
};
