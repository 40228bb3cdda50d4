/*
 * Keeps one device's part of an upgrade run: the row shown for it, its state, and what its upload
 * and the scans after it saw. IsFleetTransition is the single table of allowed state changes, and
 * MoveTo consults it, so Progress, Skip and the run's own moves are refused when out of order.
 * Sent starts a restart watch, Scanned counts silent scans and old-firmware answers after silence,
 * and Judge hands these facts to JudgeRestart. ClearAttempt removes one attempt's traces for a
 * retry.
 */
#include "core/upgrade/fleetdevice.h"

#include "core/logging/logcategories.h"

using namespace Qt::StringLiterals;

namespace {

QString FirmwareOf(const TInfo &device)
{
    return device.Options[OptionSlot::FirmwareVersion].toText();
}

// The verdicts a restart watch can end in. They apply after Restarting and also when a retry's
// scan judges a Failed or Not seen again device.
bool IsRestartOutcome(TFleetState state)
{
    switch (state) {
    case TFleetState::Verified:
    case TFleetState::UnexpectedVersion:
    case TFleetState::Back:
    case TFleetState::Unchanged:
        return true;
    default:
        return false;
    }
}

} // namespace

bool IsFleetTransition(TFleetState from, TFleetState to)
{
    switch (from) {
    case TFleetState::Waiting:
        // From the queue a device starts, fails to start, is stopped, or is skipped.
        return to == TFleetState::Sending || to == TFleetState::Failed ||
               to == TFleetState::NotStarted || to == TFleetState::Skipped;
    case TFleetState::Sending:
    case TFleetState::Programming:
        // Sending to Sending is allowed, so every progress report passes MoveTo.
        return to == TFleetState::Sending || to == TFleetState::Programming ||
               to == TFleetState::Restarting || to == TFleetState::Failed ||
               to == TFleetState::Sent;
    case TFleetState::Restarting:
        // Sent: the run was cancelled, or its window closed, before the device was seen again.
        return IsRestartOutcome(to) || to == TFleetState::NotSeenAgain ||
               to == TFleetState::Failed || to == TFleetState::Sent;
    case TFleetState::Failed:
    case TFleetState::NotSeenAgain:
        // A retry: sent again, waited for again, or judged from what its scan saw.
        return to == TFleetState::Waiting || to == TFleetState::Restarting ||
               to == TFleetState::Skipped || IsRestartOutcome(to);
    // Final states: nothing leaves them, so a late callback cannot overwrite an outcome.
    case TFleetState::Skipped:
    case TFleetState::Verified:
    case TFleetState::UnexpectedVersion:
    case TFleetState::Back:
    case TFleetState::Unchanged:
    case TFleetState::Sent:
    case TFleetState::NotStarted:
        return false;
    }
    // Reached only for a value outside the enum.
    return false;
}

TFleetDevice::TFleetDevice(const TInfo &device)
{
    m_row.Device = device;
    // Taken once, before any upload. Scanned and Judge compare later answers with it.
    m_row.FirmwareBefore = FirmwareOf(device);
}

bool TFleetDevice::MoveTo(TFleetState to, const std::optional<QString> &note)
{
    if (!IsFleetTransition(m_row.State, to)) {
        // A refused change is logged and leaves state and note untouched.
        qCWarning(lcUpgrade).noquote() << u"%1: refused the change from %2 to %3"_s.arg(
            m_row.Device.IPAddress, FleetStateKey(m_row.State), FleetStateKey(to));
        return false;
    }
    m_row.State = to;
    // An empty note, unlike no note, clears the existing one.
    if (note)
        m_row.Note = *note;
    if (IsFleetOutcome(to)) {
        m_row.Percent = 0;
        qCDebug(lcUpgrade).noquote()
            << u"%1: %2 %3"_s.arg(m_row.Device.IPAddress, FleetStateText(to), m_row.Note);
    }
    return true;
}

void TFleetDevice::Skip(const QString &reason, bool fileRefused)
{
    // fileRefused is kept only when the skip was accepted, so FileRefusedByAll counts only devices
    // actually skipped for their file.
    if (MoveTo(TFleetState::Skipped, reason))
        m_fileRefused = fileRefused;
}

void TFleetDevice::Relocate(const TInfo &now)
{
    m_row.Device = now;
}

quint64 TFleetDevice::Key() const
{
    const TInfo &device = m_row.Device;
    // The same key the run uses to look up scan answers: the MAC, or the locator address when the
    // MAC is 0.
    return device.MAC != 0 ? device.MAC : device.Source;
}

void TFleetDevice::Progress(const QString &step, int percent, bool done)
{
    // The last report marks bytes as out even without a percent and moves to Programming. The step
    // text stays as it was.
    if (done) {
        m_bytesOut = true;
        m_row.Percent = 100;
        m_lastPercent = 100;
        MoveTo(TFleetState::Programming);
        return;
    }
    // A report at 0% does not count as bytes sent.
    if (percent > 0)
        m_bytesOut = true;
    m_row.Percent = percent;
    m_lastPercent = percent;
    m_row.Step = step;
    MoveTo(TFleetState::Sending);
}

void TFleetDevice::Sent(qint64 nowMs)
{
    // The counters start over, so only scans after this upload count.
    m_sentAtMs = nowMs;
    m_silentScans = 0;
    m_oldAnswersSinceSilence = 0;
}

void TFleetDevice::Scanned(const std::optional<TInfo> &seen)
{
    if (!seen) {
        ++m_silentScans;
        m_oldAnswersSinceSilence = 0;
    } else if (FirmwareOf(*seen) == m_row.FirmwareBefore && m_silentScans > 0) {
        ++m_oldAnswersSinceSilence;
    }
}

TRestartVerdict TFleetDevice::Judge(const std::optional<TInfo> &seen, bool waitOver) const
{
    TRestartFacts facts;
    facts.FirmwareBefore = m_row.FirmwareBefore;
    if (seen)
        facts.Sighting =
            TRestartSighting{FirmwareOf(*seen), seen->IPAddress != m_row.Device.IPAddress};
    facts.SilentScans = m_silentScans;
    facts.OldAnswersSinceSilence = m_oldAnswersSinceSilence;
    facts.WaitOver = waitOver;
    facts.Expected = Expected;
    facts.ConfigurationOnly = Check.Command == LocatorCommandCode::FtpConfig ||
                              Check.Command == LocatorCommandCode::FtpArchive;
    return JudgeRestart(facts);
}

void TFleetDevice::CameBack(const TInfo &seen)
{
    m_row.FirmwareAfter = FirmwareOf(seen);
    m_row.AddressAfter = seen.IPAddress;
}

void TFleetDevice::ClearAttempt()
{
    m_row.Percent = 0;
    m_row.Note.clear();
    m_row.Step.clear();
    m_row.Upload = {};
    m_row.FirmwareAfter.clear();
    m_row.AddressAfter.clear();
    m_bytesOut = false;
    m_lastPercent = 0;
    m_transferBroke.clear();
    m_silentScans = 0;
    m_oldAnswersSinceSilence = 0;
}
