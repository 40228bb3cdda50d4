#pragma once

#include <QString>

#include <optional>

enum class TFleetState;

// What a device answered with in one scan after its upload.
struct TRestartSighting
{
    QString Firmware;   // its firmware text, possibly empty (a rescue loader)
    bool Moved = false; // it answered from another address than before its upload
};

// Everything the verdict on a device after its upload rests on. Kept apart from the run's
// clock and sockets so that each case is one line of a table.
struct TRestartFacts
{
    QString FirmwareBefore;
    // This scan's answer; none when the device was silent through it.
    std::optional<TRestartSighting> Sighting;
    // Whole scans begun after the upload that did not see it.
    int SilentScans = 0;
    // Answers with the old text since it was last silent, this one included.
    int OldAnswersSinceSilence = 0;
    bool WaitOver = false;
    // The firmware text the run expects after the upgrade; empty when not known.
    QString Expected;
    // A configuration list or an archive: it need not change the firmware text.
    bool ConfigurationOnly = false;
};

struct TRestartVerdict
{
    // None: no verdict yet, the device is looked for again.
    std::optional<TFleetState> Outcome;
    QString Note;
};

// The outcome of a device after its upload, from what the scans saw of it. Verified needs a
// restart seen (silent through a scan, back from another address, or another firmware text)
// and a non-empty firmware text, the expected one when it is known.
TRestartVerdict JudgeRestart(const TRestartFacts &facts);

// Whether `after` reads as an older version than `before`: both are runs of numbers ("2.4.1",
// "v2.10-rc1"), compared number by number. False when either has none.
bool IsOlderVersion(const QString &after, const QString &before);
