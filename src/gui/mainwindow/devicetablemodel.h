#pragma once

#include "core/devices/devicelist.h"
#include "core/site/site.h"

#include <QAbstractTableModel>
#include <QSet>

class TRememberedDevices;
class TVisitMarks;

// The device grid's rows over the device list. The list keeps growing while a scan runs and
// may hold thousands of devices, so new devices are inserted as rows instead of resetting the
// view. With no device the grid shows one blank row.
//
// With a site, the devices that answered are followed by the remembered ones that did not,
// greyed; a Status column marks new and changed devices and an editable Note column holds the
// user's note of each.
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
        ColumnState,
        ColumnNote,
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
    // Without remembered devices the grid lists the scan alone.
    void SetRememberedDevices(const TRememberedDevices *remembered) { m_remembered = remembered; }
    // The Status column's marks of the visit; without them, the site's own of the last scan.
    void SetVisitMarks(const TVisitMarks *marks) { m_marks = marks; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // Empties the list; the grid is left with its blank row.
    void ClearDevices();
    // Hands the answers to the list and shows the devices it appended.
    qsizetype AnswersArrived(const TAnswerList &answers);

    void SetTitles(const QStringList &titles);
    // True while the grid shows its blank row, as it does with no device.
    bool ShowsBlankRow() const { return m_shownDevices == 0 && m_absent.isEmpty(); }

    // The remembered devices changed as a whole (a site or list opened, a scan ended): their
    // rows and marks are shown anew.
    void RememberedDevicesChanged();
    // The remembered device of row `row`, for a row of a device that did not answer.
    const TSiteDevice *AbsentDevice(int row) const;

Q_SIGNALS:
    // The user typed a note for the device.
    void NoteEdited(const TSiteDevice &device, const QString &note);

private:
    // Rows the view knows of; trails the list between a change and its notification.
    int shownRows() const;
    void SetAbsent(const QList<TSiteDevice> &absent);
    void DropAbsent(const QSet<quint64> &answered);
    QVariant DeviceData(const TInfo &device, int column, int role) const;
    QVariant AbsentData(const TSiteDevice &device, int column, int role) const;
    QVariant ConflictData(const QModelIndex &index, int role) const;

    TDeviceList &m_devices;
    qsizetype m_shownDevices = 0;
    const TRememberedDevices *m_remembered = nullptr;
    const TVisitMarks *m_marks = nullptr;
    QList<TSiteDevice> m_absent; // after the devices, in MAC order
    QStringList m_titles;
};
