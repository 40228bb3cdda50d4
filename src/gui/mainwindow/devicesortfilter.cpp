#include "gui/mainwindow/devicesortfilter.h"

#include "gui/mainwindow/devicetablemodel.h"

TDeviceSortFilter::TDeviceSortFilter(TDeviceTableModel *devices, QObject *parent)
    : QSortFilterProxyModel(parent), m_devices(devices)
{
    setSourceModel(devices);
    setSortRole(TDeviceTableModel::SortRole);
    setSortCaseSensitivity(Qt::CaseInsensitive);
    setFilterCaseSensitivity(Qt::CaseInsensitive);
    setFilterKeyColumn(-1);
}

int TDeviceSortFilter::DeviceRow(int row) const
{
    if (row < 0 || row >= rowCount())
        return -1;
    return mapToSource(index(row, 0)).row();
}

bool TDeviceSortFilter::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    // The blank row stands for the grid itself, not for a device: a filter never hides it.
    return m_devices->ShowsBlankRow() ||
           QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
}

bool TDeviceSortFilter::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    // The empty filler column's title puts the rows back in the order they were found.
    if (left.column() == TDeviceTableModel::ColumnFiller)
        return left.row() < right.row();
    return QSortFilterProxyModel::lessThan(left, right);
}
