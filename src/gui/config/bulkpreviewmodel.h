#pragma once

#include "core/config/bulkplan.h"

#include <QAbstractTableModel>

// The rows of a bulk settings change as the "Configure devices" dialog shows them: MAC, name,
// old -> new address, what the check found, and the outcome once applied.
class TBulkPreviewModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        ColumnMac,
        ColumnName,
        ColumnAddress,
        ColumnCheck,
        ColumnOutcome,
        ColumnCount
    };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    void SetRows(const QList<TBulkRow> &rows);
    // One row changed while the plan is sent.
    void UpdateRow(int row, const TBulkRow &value);
    const QList<TBulkRow> &Rows() const { return m_rows; }

private:
    QList<TBulkRow> m_rows;
};
