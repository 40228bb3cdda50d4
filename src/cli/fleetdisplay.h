#pragma once

#include "core/upgrade/fleetupgrade.h"

#include <QList>
#include <QTextStream>

// Shows an upgrade of many devices as it goes, one line at a time so that devices running at
// once never garble each other's lines:
// - Outcomes (no terminal): one line per device as it reaches its outcome,
//   "10.0.0.5 Verified 2.4.1 -> 2.5.0";
// - Steps (a terminal): also a line per step of each device, and its upload at every quarter;
// - Json: one compact JSON object per device as it reaches its outcome, nothing else.
class TFleetDisplay
{
public:
    enum class TMode
    {
        Outcomes,
        Steps,
        Json
    };

    TFleetDisplay(QTextStream &out, TMode mode, const TFleetUpgrade &run);

    // Shows what changed in the row, if the mode shows it.
    void RowChanged(int row);
    // Shows the rows that reached their outcome before anything ran (Skipped).
    void ShowOutcomesSoFar();

private:
    QTextStream &m_out;
    TMode m_mode;
    const TFleetUpgrade &m_run;
    struct TShown
    {
        TFleetState State = TFleetState::Waiting;
        int Quarter = -1;
        bool Outcome = false;
    };
    QList<TShown> m_shown;
};

// "10.0.0.5 Verified 2.4.1 -> 2.5.0", with the device's texts made safe for a terminal.
QString FleetRowLine(const TFleetRow &row);
