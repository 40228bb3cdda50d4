#pragma once

#include "core/upgrade/fleetupgrade.h"
#include "core/upgrade/restartverdict.h"
#include "core/upgrade/upgradefilecheck.h"
#include "core/upgrade/uploadsnapshot.h"

#include <QPointer>

#include <memory>

class ILocatorCommand;

// Whether a device may go from one state to the other: the run's order (queue, upload,
// restart, outcome) and a retry's way back from Failed and Not seen again.
bool IsFleetTransition(TFleetState from, TFleetState to);

// One device of an upgrade run: its row as shown, the file it is sent and the bytes taken of
// it, the command under way for it, and what the scans after its upload saw. Every state
// change goes through MoveTo, which refuses one from the wrong state.
class TFleetDevice
{
public:
    explicit TFleetDevice(const TInfo &device);

    const TFleetRow &Row() const { return m_row; }
    TFleetState State() const { return m_row.State; }

    // Changes the state and, when given, the note; false (nothing changed) when the change
    // is not one the run makes from the current state.
    bool MoveTo(TFleetState to, const std::optional<QString> &note = std::nullopt);
    // Before the run starts: refused with the reason. `fileRefused`: the upgrade rules refused
    // the file for this device.
    void Skip(const QString &reason, bool fileRefused = false);
    bool FileRefused() const { return m_fileRefused; }

    // The file this device is to get, its expected firmware text, and the rules' answer.
    QString FileName;
    QString Expected;
    TUpgradeCheck Check;
    // The bytes that go out, taken when the run starts.
    std::shared_ptr<const TUploadSnapshot> Data;
    QPointer<ILocatorCommand> Command;

    // The device as it answers now: a retry's scan may find it elsewhere.
    void Relocate(const TInfo &now);
    // Lookup key in the scans after its restart: its MAC, or its locator address without one.
    quint64 Key() const;

    // An upload under way reports progress.
    void Progress(const QString &step, int percent, bool done);
    // The upload ended with bytes out but no confirmation: the cause is kept and the device
    // is verified before it is called Failed.
    void TransferBroke(const QString &cause) { m_transferBroke = cause; }
    const QString &TransferBrokeCause() const { return m_transferBroke; }
    bool BytesWentOut() const { return m_bytesOut; }
    int LastPercent() const { return m_lastPercent; }
    void SetUpload(const TCommandOutcome &outcome) { m_row.Upload = outcome; }

    // The restart watch begins at `nowMs` on the run's clock.
    void Sent(qint64 nowMs);
    qint64 SentAtMs() const { return m_sentAtMs; }
    // What one whole scan begun after its upload saw of it; none: silent through it.
    void Scanned(const std::optional<TInfo> &seen);
    // The verdict from what the scans saw so far; `seen` is this scan's answer.
    TRestartVerdict Judge(const std::optional<TInfo> &seen, bool waitOver) const;
    // Records the device's answer that ended its restart watch.
    void CameBack(const TInfo &seen);

    // A retry's way back: the row is emptied of the last attempt.
    void ClearAttempt();

private:
    TFleetRow m_row;
    bool m_fileRefused = false;
    bool m_bytesOut = false;
    int m_lastPercent = 0;
    QString m_transferBroke;
    qint64 m_sentAtMs = 0;
    int m_silentScans = 0;
    int m_oldAnswersSinceSilence = 0;
};
