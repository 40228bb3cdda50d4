#pragma once

#include <QAbstractTableModel>

class TFleetUpgrade;

// The rows of an upgrade of several devices as the "Upgrade devices" dialog shows them: the
// device, its firmware before, where it stands (with the percent sent while Sending), its
// firmware after and the note of a skip, failure or change. Reads the run's rows and follows
// its reports; it keeps no copy of them.
class TFleetTableModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        ColumnName,
        ColumnIP,
        ColumnType,
        ColumnFirmwareBefore,
        ColumnState,
        ColumnFirmwareAfter,
        ColumnNote,
        ColumnCount
    };

    explicit TFleetTableModel(const TFleetUpgrade &run, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The run's rows were set anew (another file, other devices).
    void RunReset();
    void RowChanged(int row);

private:
    const TFleetUpgrade &m_run;
    int m_shownRows = 0;
};
