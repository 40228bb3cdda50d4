#pragma once

#include "core/devices/devicelist.h"

#include <QAbstractTableModel>

// The device grid's rows over the device list. The list keeps growing while a scan runs and
// may hold thousands of devices, so new devices are inserted as rows instead of resetting the
// view. With no device the grid shows one blank row.
class TDeviceTableModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        ColumnName,
        ColumnType,
        ColumnIP,
        ColumnMac,
        ColumnFiller,
        ColumnCount
    };

    // What the grid sorts a column by: IP addresses as numbers, MAC addresses by value, the
    // texts as they are.
    static constexpr int SortRole = Qt::UserRole;
    // True for a device in address conflict (TDeviceList::InAddressConflict); such a row's IP
    // cell carries a warning icon and every cell the mark as its tooltip.
    static constexpr int ConflictRole = Qt::UserRole + 1;

    explicit TDeviceTableModel(TDeviceList &devices, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Empties the list; the grid is left with its blank row.
    void ClearDevices();
    // Hands the answers to the list and shows the devices it appended.
    qsizetype AnswersArrived(const TAnswerList &answers);

    void SetTitles(const QStringList &titles);
    // True while the grid shows its blank row, as it does with no device.
    bool ShowsBlankRow() const { return m_shownDevices == 0; }

private:
    // Rows the view knows of; trails the list between a change and its notification.
    int shownRows() const;
    QVariant ConflictData(const QModelIndex &index, int role) const;

    TDeviceList &m_devices;
    qsizetype m_shownDevices = 0;
    QStringList m_titles;
};
