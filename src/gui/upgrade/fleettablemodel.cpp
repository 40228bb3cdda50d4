/*
 * Shows a TFleetUpgrade's rows as a seven-column table, reading each cell from the run by
 * reference. The row count is cached in m_shownRows and changes only through the model reset in
 * RunReset, so views never see rows appear without a reset. RowChanged tells views that a shown
 * row's cells changed. State cells are coloured by outcome and show the percent while sending.
 */
#include "gui/upgrade/fleettablemodel.h"

#include "core/text/controlcharacters.h"
#include "core/upgrade/fleetupgrade.h"
#include "gui/language/translations.h"

#include <QBrush>
#include <QColor>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

QString stateText(const TFleetRow &row)
{
    // Example: Sending at 42 gives the translated state, a space, then 42 and the percent sign in
    // the locale's form.
    if (row.State == TFleetState::Sending)
        return u"%1 %2"_s.arg(TCoreText::Translated(FleetStateText(row.State)),
                              QLocale().toString(row.Percent) + QLocale().percent());
    return TCoreText::Translated(FleetStateText(row.State));
}

// Outcomes that want the user's attention stand out; rows that were never sent recede.
QVariant stateColour(TFleetState state)
{
    switch (state) {
    case TFleetState::Failed:
    case TFleetState::NotSeenAgain:
    case TFleetState::Unchanged:
    case TFleetState::UnexpectedVersion:
        return QBrush(QColor(0xB0, 0x00, 0x20));
    case TFleetState::Verified:
    case TFleetState::Back:
    case TFleetState::Sent:
        return QBrush(QColor(0x00, 0x70, 0x20));
    case TFleetState::Skipped:
    case TFleetState::NotStarted:
        return QBrush(QColor(0x70, 0x70, 0x70));
    // Any state not listed keeps the view's default colour.
    default:
        return {};
    }
}

} // namespace

// The run is held by reference and must outlive the model; the row count is taken once here.
TFleetTableModel::TFleetTableModel(const TFleetUpgrade &run, QObject *parent)
    : QAbstractTableModel(parent), m_run(run), m_shownRows(run.Count())
{
}

int TFleetTableModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: a valid parent has no children.
    return parent.isValid() ? 0 : m_shownRows;
}

int TFleetTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TFleetTableModel::data(const QModelIndex &index, int role) const
{
    // Both counts are checked, as the run may hold fewer rows than are shown until RunReset runs.
    if (!index.isValid() || index.row() >= m_shownRows || index.row() >= m_run.Count())
        return {};
    const TFleetRow &row = m_run.Row(index.row());
    if (role == Qt::ForegroundRole)
        return index.column() == ColumnState ? stateColour(row.State) : QVariant();
    // The tooltip carries the same text, so a value cut off in its cell can still be read in full.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    // Names, types, firmware texts and the reasons of failures come from the devices and the
    // servers: a line break or escape in them must not reshape the table.
    switch (index.column()) {
    case ColumnName:
        return ReplaceControlCharacters(row.Name());
    case ColumnIP:
        return row.Device.IPAddress;
    case ColumnType:
        return ReplaceControlCharacters(row.TypeName());
    case ColumnFirmwareBefore:
        return ReplaceControlCharacters(row.FirmwareBefore);
    case ColumnState:
        return stateText(row);
    case ColumnFirmwareAfter:
        return ReplaceControlCharacters(row.FirmwareAfter);
    case ColumnNote:
        return ReplaceControlCharacters(TCoreText::Translated(row.Note));
    default:
        return {};
    }
}

QVariant TFleetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Built on the first call and then kept, so the titles are translated only once.
    static const QStringList titles = {
        tr("Name"),  tr("IP Address"),     tr("Type"), tr("Firmware before"),
        tr("State"), tr("Firmware after"), tr("Note")};
    // A section outside the seven columns gives an empty value.
    return titles.value(section);
}

void TFleetTableModel::RunReset()
{
    beginResetModel();
    // The count is read again between begin and end, so views see the new count only with the
    // reset.
    m_shownRows = m_run.Count();
    endResetModel();
}

void TFleetTableModel::RowChanged(int row)
{
    // Rows past the shown count are ignored until the next RunReset.
    if (row < 0 || row >= m_shownRows)
        return;
    Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
}
