/*
 * Prints the progress of an upgrade of many devices from its row changes. For each row the display
 * keeps whether its outcome has been printed, and which step and upload quarter it printed last.
 * Each call therefore prints a line only when something the mode shows has changed, and never
 * prints anything for a row after its outcome.
 */
#include "cli/fleetdisplay.h"

#include "core/text/controlcharacters.h"
#include "core/upgrade/fleetreport.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;

QString FleetRowLine(const TFleetRow &row)
{
    // The address, a space and the state text; " 40%" is added only while the state is Sending.
    QString line = row.Device.IPAddress + u' ' + FleetStateText(row.State);
    if (row.State == TFleetState::Sending)
        line += u' ' + QString::number(row.Percent) + u'%';
    if (!row.Note.isEmpty())
        line += u' ' + row.Note;
    // The note quotes the device (its firmware text) or a server (a reply line).
    return ReplaceControlCharacters(line);
}

TFleetDisplay::TFleetDisplay(QTextStream &out, TMode mode, const TFleetUpgrade &run)
    : m_out(out), m_mode(mode), m_run(run), m_shown(run.Count())
{
}

void TFleetDisplay::ShowOutcomesSoFar()
{
    for (int row = 0; row < m_run.Count(); ++row) {
        if (IsFleetOutcome(m_run.Row(row).State))
            RowChanged(row);
    }
}

void TFleetDisplay::RowChanged(int index)
{
    // An index outside the rows counted at construction is ignored.
    if (index < 0 || index >= m_shown.size())
        return;
    const TFleetRow row = m_run.Rows().at(index);
    TShown &shown = m_shown[index];
    if (shown.Outcome)
        return;
    if (IsFleetOutcome(row.State)) {
        shown.Outcome = true;
        if (m_mode == TMode::Json) {
            const QJsonObject object = FleetRowJson(row);
            m_out << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact))
                  << u'\n';
        } else {
            m_out << FleetRowLine(row) << u'\n';
        }
        m_out.flush();
        return;
    }
    if (m_mode != TMode::Steps)
        return;
    // Upload quarters: 0–24% gives 0, 25–49% gives 1, and so on up to 4 at 100%. Every other state
    // uses -1, so a change of step alone prints a line.
    const int quarter = row.State == TFleetState::Sending ? row.Percent / 25 : -1;
    if (row.State == shown.State && quarter == shown.Quarter)
        return;
    shown.State = row.State;
    shown.Quarter = quarter;
    m_out << FleetRowLine(row) << u'\n';
    m_out.flush();
}
