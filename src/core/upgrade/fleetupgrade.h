#pragma once

#include "core/devices/deviceinfo.h"
#include "core/devices/hiddenprocess.h"
#include "core/locator/commandoutcome.h"
#include "core/locator/locatorcommand.h"
#include "core/locator/locatortransport.h"
#include "core/transfer/ftplogins.h"
#include "core/upgrade/upgradefilecheck.h"
#include "core/upgrade/uploadsnapshot.h"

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
#include <vector>

class TFirmwareCatalogue;
class TFleetDevice;
class TLocatorSession;

// Where one device of an upgrade run stands. The first five are on the way; the rest are
// outcomes, of which only Verified, Back (and Sent, when nothing is verified) are a success.
enum class TFleetState
{
    Waiting,     // in the queue
    Sending,     // its files are going out (Percent)
    Programming, // the transfer is over; the device writes what it received
    Restarting,  // programmed; scans look for it until it answers or the wait ends
    Skipped,     // the upgrade rules refused the file for it, or it cannot be reached alone
    Verified,    // restarted and back with the new firmware text (the expected one when known)
    UnexpectedVersion, // restarted and back with an empty, older or other than expected text
    Back,              // a configuration list or archive: restarted and answering again
    Unchanged,         // seen again with the same firmware text
    NotSeenAgain,      // no answer from it within the restart wait
    Failed,            // no acknowledgement, or the transfer's error
    Sent,              // programmed, and the run was told not to look for it again
    NotStarted,        // the run was stopped before its turn
};

// The text the window and the command line show for a state ("Waiting end of programming").
QString FleetStateText(TFleetState state);
// The name of a state in reports and JSON ("not-seen-again").
QString FleetStateKey(TFleetState state);
// Whether the state is an outcome: the device's part of the run is over.
bool IsFleetOutcome(TFleetState state);
// Whether the outcome counts as success: Verified, Back, or Sent when nothing is verified.
bool IsFleetSuccess(TFleetState state);

// One device of the run and what became of it.
struct TFleetRow
{
    TInfo Device; // as the scan that chose it listed it
    TFleetState State = TFleetState::Waiting;
    int Percent = 0;         // of the file being sent, while Sending
    QString Step;            // while Sending: the file going out, or "Deleting a.cfg"
    QString FirmwareBefore;  // the device's firmware text when the run started
    QString FirmwareAfter;   // the firmware text it answered with after its restart
    QString AddressAfter;    // the address it answered from after its restart
    QString Note;            // the reason of a skip or failure, "2.4.1 -> 2.5.0", a new address
    QString FileName;        // the file it is sent, made absolute
    QString Sha256;          // of that file as the run took it (before: as it is on disk)
    QString ExpectedVersion; // the firmware text it is to report afterwards; empty: not known
    QList<TSnapshotFile> SentFiles; // the files whose bytes were taken for it, with their hashes
    QDateTime SentAt;               // when its closing exchange ended
    TCommandOutcome Upload;         // how its upload command ended, once it has

    QString Name() const;
    QString TypeName() const;
    QString MacText() const; // "00:11:22:33:44:55", empty for a device without a MAC
};

struct TFleetOptions
{
    int Parallel = 4;              // uploads at once
    int RestartWaitMs = 5 * 60000; // how long a programmed device may stay silent
    bool Verify = true;            // look for each device after its restart
    // The firmware text the file brings: devices already reporting it are skipped (unless
    // Force), and Verified needs it. Empty: not known.
    QString ExpectedVersion;
    bool Force = false;
    // One device of each type first: the others of its type start only once it is Verified
    // (Back for a configuration list), and are Skipped when it is not.
    bool Staged = false;
    int SendWait = 1000;    // each command's wait after a request
    int FinishWait = 10000; // each upload's wait after its done report
    int ScanGapMs = 2000;   // the pause between two scans that look for restarted devices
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
    // whose type refuses the file, that already reports the expected version, or whose address
    // another device holds (any of `answering`, every device the run's own scan saw, or of the
    // chosen ones) is Skipped with the reason. The file is made absolute. Rows start Waiting
    // otherwise. Only while nothing runs.
    void SetRun(const QList<TInfo> &devices, const QString &fileName,
                const QList<TInfo> &answering = {});
    // As SetRun, each device with the file and version of its type's catalogue row (in place of
    // the options' expected version); a device whose type has no row is Skipped. The catalogue
    // must be free of faults, CheckDevices included.
    void SetRun(const QList<TInfo> &devices, const TFirmwareCatalogue &catalogue,
                const QList<TInfo> &answering = {});
    // The run's options; SetRun applies them anew. Only while nothing runs.
    const TFleetOptions &Options() const { return m_options; }
    void SetOptions(const TFleetOptions &options);
    // The file as made absolute, and its SHA-256 in hex: of the bytes taken at Start once the
    // run started, before that of the file as it is (empty while it is unreadable).
    QString FileName() const { return m_fileName; }
    QString FileSha256() const;
    QString ExpectedVersion() const { return m_options.ExpectedVersion; }
    // Every file the run sends (a configuration list's files too), as taken at Start.
    QList<TSnapshotFile> SentFiles() const;

    int Count() const { return int(m_devices.size()); }
    const TFleetRow &Row(int row) const;
    QList<TFleetRow> Rows() const;
    // Whether any row would be sent: the firmware warning is asked once before Start then.
    bool HasWork() const;
    // Whether the upgrade rules refused the file for every device: nothing could be sent.
    bool FileRefusedByAll() const;

    // Takes the bytes of the files, flushes the ARP cache, then runs the Waiting rows. Returns
    // the reason when the run could not start (a file unreadable, the flush refused); nothing
    // has been sent then.
    std::optional<QString> Start();
    // No further upload starts; uploads under way finish, and their devices are still looked
    // for. Waiting rows become NotStarted. Finished follows once nothing runs.
    void Stop();
    // Stops at once: no upload starts, the uploads under way are abandoned (the transfer tells
    // its server so), no device is looked for any more, and every row gets an outcome that says
    // so. Finished follows once the abandoned uploads have ended.
    void Cancel();
    // Whether the run only looks for devices after their upload: no upload is under way and
    // none waits its turn, and at least one device is still Restarting.
    bool IsOnlyVerifying() const;
    // How many devices are still looked for after their upload.
    int VerifyingCount() const;
    // Gives up looking for the devices still Restarting: each becomes Sent with `note`, and
    // Finished follows. False, and nothing changed, unless IsOnlyVerifying.
    bool AbandonVerification(const QString &note);
    // Rescans, then takes the Failed and NotSeenAgain rows again where their devices answer
    // now: one that reports another firmware text is judged from it, one whose upload went
    // out and that does not answer is waited for, the others are sent the same bytes again.
    // Returns what Start returns, or nothing when there was nothing to retry.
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
    void RetryScanEnded();
    void Judge(int row, const std::optional<TInfo> &seen, bool waitOver);
    void Move(int row, TFleetState state, const std::optional<QString> &note = std::nullopt);
    void FinishIfIdle();
    // Lets a command go without waiting for its end; the run is over only once it is gone.
    void Abandon(ILocatorCommand *command);
    ILocatorCommand *CreateCommand();
    std::optional<QString> TakeBytes();
    std::optional<QString> Begin();
    // The rules applied to one device of SetRun; `missing`: why it has no file at all.
    std::unique_ptr<TFleetDevice> Assign(const TInfo &info, const QString &fileName,
                                         const QString &expected, const QString &missing,
                                         const QList<TInfo> &holders);
    // Whether a Waiting row may start now; a staged run's holds and skips happen here.
    bool MayStart(int row);
    // Why the device's address cannot be sent to alone, or an empty text.
    static QString SharedAddressProblem(const TInfo &device, const QList<TInfo> &holders);

    TFleetOptions m_options;
    std::vector<std::unique_ptr<TFleetDevice>> m_devices;
    QString m_fileName;
    QString m_sha256;                     // of the file as chosen, until the run takes its bytes
    QHash<QString, QString> m_fileSha256; // file -> its hash as chosen, for a catalogue run
    // Staged: the type -> the row that goes first; set at Start.
    QHash<QString, int> m_firstOfType;
    bool m_running = false;
    bool m_stopping = false;
    bool m_retryScan = false; // the scan under way is a retry's rescan
    bool m_arpToolMissingSaid = false;
    std::shared_ptr<TLocatorSession> m_session;
    QPointer<ILocatorCommand> m_scan;
    int m_cancelledUnderWay = 0; // commands abandoned by Cancel that have not ended yet
    QTimer *m_scanTimer;
    QElapsedTimer m_clock;
    qint64 m_scanStartedMs = 0;
    QHash<quint64, TInfo> m_seen; // device key -> its answer, of the scan under way
    QList<TInfo> m_seenAll;       // every device the scan under way saw
    QString m_scanError;          // the last scan's failure, for rows it leaves unseen
};
