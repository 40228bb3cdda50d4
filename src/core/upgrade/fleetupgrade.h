#pragma once

#include "core/devices/deviceinfo.h"
#include "core/devices/hiddenprocess.h"
#include "core/locator/commandoutcome.h"
#include "core/locator/locatorcommand.h"
#include "core/locator/locatortransport.h"
#include "core/transfer/ftplogins.h"
#include "core/upgrade/upgradefilecheck.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class TLocatorSession;

// Where one device of an upgrade run stands. The first five are on the way; the rest are
// outcomes, of which only Verified (and Sent, when nothing is verified) is a success.
enum class TFleetState
{
    Waiting,      // in the queue
    Sending,      // its files are going out (Percent)
    Programming,  // the transfer is over; the device writes what it received
    Restarting,   // programmed; scans look for it until it answers or the wait ends
    Skipped,      // the upgrade rules refused the file for it, or it cannot be reached alone
    Verified,     // seen again with another firmware text
    Unchanged,    // seen again with the same firmware text
    NotSeenAgain, // no answer from it within the restart wait
    Failed,       // no acknowledgement, or the transfer's error
    Sent,         // programmed, and the run was told not to look for it again
    NotStarted,   // the run was stopped before its turn
};

// The text the window and the command line show for a state ("Waiting end of programming").
QString FleetStateText(TFleetState state);
// The name of a state in reports and JSON ("not-seen-again").
QString FleetStateKey(TFleetState state);
// Whether the state is an outcome: the device's part of the run is over.
bool IsFleetOutcome(TFleetState state);
// Whether the outcome counts as success: Verified, or Sent when nothing is verified.
bool IsFleetSuccess(TFleetState state);

// One device of the run and what became of it.
struct TFleetRow
{
    TInfo Device; // as the scan that chose it listed it
    TFleetState State = TFleetState::Waiting;
    int Percent = 0;        // of the file being sent, while Sending
    QString Step;           // while Sending: the file going out, or "Deleting a.cfg"
    QString FirmwareBefore; // the device's firmware text when the run started
    QString FirmwareAfter;  // the firmware text it answered with after its restart
    QString AddressAfter;   // the address it answered from after its restart
    QString Note;           // the reason of a skip or failure, "2.4.1 -> 2.5.0", a new address
    QDateTime SentAt;       // when its closing exchange ended
    TCommandOutcome Upload; // how its upload command ended, once it has

    QString Name() const;
    QString TypeName() const;
    QString MacText() const; // "00:11:22:33:44:55", empty for a device without a MAC
};

struct TFleetOptions
{
    int Parallel = 4;              // uploads at once
    int RestartWaitMs = 5 * 60000; // how long a programmed device may stay silent
    bool Verify = true;            // look for each device after its restart
    int SendWait = 1000;           // each command's wait after a request
    int FinishWait = 10000;        // each upload's wait after its done report
    int ScanGapMs = 2000;          // the pause between two scans that look for restarted devices
    // The FTP logins of the uploads; empty: the window program's settings.
    std::optional<TFtpLogins> FtpLogins;
    // The ARP flush before the first connection; empty: the platform's command.
    TProcessRunner RunProcess;
    // Creates the commands of the run onto the run's shared locator port; empty: the locator
    // worker. Tests hand in fakes.
    std::function<ILocatorCommand *(const TLocatorTransportFactory &)> CreateCommand;
};

// An upgrade of many devices with one file: the queue, up to Parallel uploads at once, each
// device's state, and after its upload the scans that look for it by MAC (its address may
// change on restart) until it answers or the restart wait ends. The window's "Upgrade devices"
// dialog and the command line drive it and only display it; one device is a run of one.
//
// All commands of a run share one locator port (TLocatorSession). Lives on the thread that
// creates it and reports there.
class TFleetUpgrade final : public QObject
{
    Q_OBJECT
public:
    explicit TFleetUpgrade(TFleetOptions options = {}, QObject *parent = nullptr);
    ~TFleetUpgrade() override;

    // Sets the devices and the file, and applies the upgrade rules to each device: a device
    // whose type refuses the file, or that shares its address with another listed device, is
    // Skipped with the reason. The file is made absolute. Rows start Waiting otherwise.
    // Only while nothing runs.
    void SetRun(const QList<TInfo> &devices, const QString &fileName);
    // The file as made absolute, and its SHA-256 in hex (empty while the file is unreadable).
    QString FileName() const { return m_fileName; }
    QString FileSha256() const { return m_sha256; }

    const QList<TFleetRow> &Rows() const { return m_rows; }
    // Whether any row would be sent: the firmware warning is asked once before Start then.
    bool HasWork() const;

    // Flushes the ARP cache, then runs the Waiting rows. Returns the reason when the run could
    // not start (the flush refused); nothing has been sent then.
    std::optional<QString> Start();
    // No further upload starts; uploads under way finish, and their devices are still looked
    // for. Waiting rows become NotStarted. Finished follows once nothing runs.
    void Stop();
    // Stops at once: no upload starts, the uploads under way are abandoned (the transfer tells
    // its server so), no device is looked for any more, and every row gets an outcome that says
    // so. Finished follows once the abandoned uploads have ended.
    void Cancel();
    // Puts the Failed and NotSeenAgain rows back in the queue and starts them. Returns what
    // Start returns, or nothing when there was nothing to retry.
    std::optional<QString> RetryFailed();
    bool IsRunning() const { return m_running; }

    // Whether every row ended in success (Skipped rows are no success).
    bool AllSucceeded() const;

Q_SIGNALS:
    void RowChanged(int row);
    // Nothing runs any more: every row that was started has its outcome.
    void Finished();

private:
    void Pump();
    void StartUpload(int row);
    void UploadProgress(int row, const QString &step, int percent, bool done);
    void UploadEnded(int row, const TCommandOutcome &outcome);
    void ScheduleScan();
    void StartScan();
    void ScanAnswers(const TAnswerList &answers);
    void ScanEnded(const TCommandOutcome &outcome);
    void Seen(int row, const TInfo &device);
    void Conclude(int row, TFleetState state, const QString &note);
    void FinishIfIdle();
    ILocatorCommand *CreateCommand();
    void SetState(int row, TFleetState state);

    // What the run keeps of a row beyond what it shows.
    struct TRowRun
    {
        TUpgradeCheck Check;
        qint64 SentAtMs = 0;     // run clock at the end of its closing exchange
        bool WentSilent = false; // a whole scan begun after its upload did not see it
    };

    TFleetOptions m_options;
    QList<TFleetRow> m_rows;
    QList<TRowRun> m_run;
    QString m_fileName;
    QString m_sha256;
    bool m_running = false;
    bool m_stopping = false;
    bool m_arpToolMissingSaid = false;
    std::shared_ptr<TLocatorSession> m_session;
    QHash<int, QPointer<ILocatorCommand>> m_uploads; // row -> its upload under way
    QPointer<ILocatorCommand> m_scan;
    int m_cancelledUnderWay = 0; // commands abandoned by Cancel that have not ended yet
    QTimer *m_scanTimer;
    QElapsedTimer m_clock;
    qint64 m_scanStartedMs = 0;
    QHash<quint64, TInfo> m_seen; // device key -> its answer, of the scan under way
    QString m_scanError;          // the last scan's failure, for rows it leaves unseen
};
