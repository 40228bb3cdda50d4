#pragma once

#include "core/config/bulkjob.h"
#include "core/config/devicereplacement.h"
#include "core/locator/locatorcommand.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QMap>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

class QTimer;
class TLocatorSession;

// Where a replacement stands. The first three are on the way; the others are outcomes.
enum class TReplacementState
{
    Ready,        // checked, nothing sent yet
    Sending,      // the settings request is out
    Confirming,   // the rescans look for the new device at the old address
    Replaced,     // a rescan found it there with the old device's settings
    NotConfirmed, // no rescan within the wait did; Reason says what was seen instead
    Failed,       // the request could not be sent; Reason says why
};

// "Replaced", "Not confirmed", "Failed", "Sending", "Confirming", or "" while ready.
QString ReplacementStateText(TReplacementState state);

struct TReplacementRunOptions
{
    int ConfirmWaitMs = 30000; // how long the new device may take to answer at the old address
    int ScanGapMs = 500;       // the pause between two rescans
};

// Sends a checked replacement plan to the new device by MAC from the adapter it answered on,
// then rescans until it answers at the old address with the old device's settings or the wait
// ends. Once it does, the site records the replacement (the new MAC takes over the old entry's
// note and history) with two events: the Replacement, and the Settings the new device was sent;
// the outcome of that write is SiteError. The window's dialog and the
// command line drive it; neither repeats its steps.
class TReplacementRun final : public QObject
{
    Q_OBJECT

public:
    // `sitePath` empty: nothing is recorded.
    TReplacementRun(TReplacementPlan plan, QString sitePath, TBulkCommandFactory createCommand,
                    TReplacementRunOptions options = {}, QObject *parent = nullptr);
    ~TReplacementRun() override;

    // The name the site's events of the replacement carry; empty: none.
    void SetTechnician(const QString &name) { m_technician = name; }
    // Refused (false) unless Ready.
    bool Start();
    TReplacementState State() const { return m_state; }
    bool IsRunning() const
    {
        return m_state == TReplacementState::Sending || m_state == TReplacementState::Confirming;
    }
    const TReplacementPlan &Plan() const { return m_plan; }
    // Of Not confirmed and Failed: why, and what the rescans saw of the new device instead.
    const QString &Reason() const { return m_reason; }
    // Replaced, but the site could not be written: the message to show.
    const std::optional<QString> &SiteError() const { return m_siteError; }
    // When it was Replaced, as the site records it.
    const QDateTime &ReplacedOn() const { return m_replacedOn; }
    int Scans() const { return m_scans; }

Q_SIGNALS:
    // The state changed, or a rescan began.
    void Progressed();
    void Finished();

private:
    bool SetState(TReplacementState state, const QString &reason = {});
    ILocatorCommand *CreateCommand();
    void WriteEnded(const TCommandOutcome &outcome);
    void StartScan();
    void ScanAnswers(const TAnswerList &answers);
    void ScanEnded(const TCommandOutcome &outcome);
    void Record(const TInfo &seen);
    void Finish();

    TReplacementPlan m_plan;
    QString m_sitePath;
    QString m_technician;
    TBulkCommandFactory m_createCommand;
    TReplacementRunOptions m_options;
    std::shared_ptr<TLocatorSession> m_session;
    QPointer<ILocatorCommand> m_command; // the request or rescan under way
    QTimer *m_scanTimer;
    QElapsedTimer m_clock;
    qint64 m_deadlineMs = 0;
    bool m_acknowledged = false;
    int m_scans = 0;
    QString m_seen; // what the last rescan that heard the new device saw of it
    // Of the rescan under way: the new device as it showed the plan, and another device that
    // answered from the old address too.
    std::optional<TInfo> m_shown;
    QString m_sharedWith;
    // The adapters the request went out from, by local address: the site names them.
    QMap<QString, QString> m_adapters;
    TReplacementState m_state = TReplacementState::Ready;
    QString m_reason;
    std::optional<QString> m_siteError;
    QDateTime m_replacedOn;
};
