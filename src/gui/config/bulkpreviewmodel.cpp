/*
 * Presents bulk-change rows as a flat five-column table for a Qt view. SetRows replaces the whole
 * list under a model reset, while UpdateRow swaps one row and signals only that row's cells as
 * changed. data builds each cell's text on demand from the row, for both display and tooltip. It
 * colours the check cell when the row has flags, and the outcome cell when the row failed or was
 * not confirmed.
 */
#include "gui/config/bulkpreviewmodel.h"

#include "core/config/bulkreport.h"
#include "core/locator/locatordatagram.h"
#include "core/text/controlcharacters.h"
#include "core/text/mactext.h"
#include "gui/language/translations.h"

#include <QBrush>
#include <QColor>

using namespace Qt::StringLiterals;

int TBulkPreviewModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: only the invisible root has rows, so any valid parent has none.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TBulkPreviewModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TBulkPreviewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const TBulkRow &row = m_rows.at(index.row());
    if (role == Qt::ForegroundRole) {
        const bool bad =
            (index.column() == ColumnCheck && !row.Flags.isEmpty()) ||
            (index.column() == ColumnOutcome &&
             (row.Outcome == TBulkOutcome::Failed || row.Outcome == TBulkOutcome::NotConfirmed));
        // Cells that are not flagged return an empty variant, so the view's default text colour
        // applies.
        return bad ? QVariant(QBrush(QColor(0xB0, 0x00, 0x20))) : QVariant();
    }
    // Tooltips get the same text as the cell, so a long name or reason can be read in full.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    switch (index.column()) {
    case ColumnMac:
        return MacToText(u":"_s, row.Device.MAC);
    case ColumnName:
        return ReplaceControlCharacters(row.Device.Options[OptionSlot::DeviceName].toText());
    case ColumnAddress:
        return BulkAddressChangeText(row);
    case ColumnCheck:
        return row.Flags.isEmpty() ? tr("ok") : row.Flags.join(u"; "_s);
    case ColumnOutcome:
        // In-progress outcomes get a trailing ellipsis. Other outcomes add their reason in
        // parentheses when one is set, and the reason's control characters are replaced as in the
        // name column.
        if (row.Outcome == TBulkOutcome::Sending || row.Outcome == TBulkOutcome::Confirming)
            return QString(TCoreText::Translated(BulkOutcomeText(row.Outcome)) + u"..."_s);
        if (row.Reason.isEmpty())
            return TCoreText::Translated(BulkOutcomeText(row.Outcome));
        return QString(TCoreText::Translated(BulkOutcomeText(row.Outcome)) + u" ("_s +
                       ReplaceControlCharacters(row.Reason) + u')');
    default:
        return {};
    }
}

QVariant TBulkPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Built once, on the first call, so the titles stay in the language that was active then.
    static const QStringList titles = {tr("MAC Address"), tr("Name"), tr("IP Address"), tr("Check"),
                                       tr("Outcome")};
    // value gives an empty string for a section beyond the five titles.
    return titles.value(section);
}

void TBulkPreviewModel::SetRows(const QList<TBulkRow> &rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

void TBulkPreviewModel::UpdateRow(int row, const TBulkRow &value)
{
    if (row < 0 || row >= m_rows.size())
        return;
    m_rows[row] = value;
    // The signal covers the row from its first column to its last.
    Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
}
