#pragma once

#include <QSortFilterProxyModel>

class TDeviceTableModel;

// The grid's view of the device rows: sorted by the column whose title was clicked and
// filtered to the rows with a text that holds the filter, in any case. The device actions work
// on the device list, so a grid row is always mapped back to it through DeviceRow().
class TDeviceSortFilter final : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit TDeviceSortFilter(TDeviceTableModel *devices, QObject *parent = nullptr);

    // The device list's index of grid row `row` (0 for the first row), or -1 when none.
    int DeviceRow(int row) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    TDeviceTableModel *m_devices;
};
