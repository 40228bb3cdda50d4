#include "gui/mainwindow/devicetablemodel.h"

#include "core/devices/addressconflict.h"
#include "core/locator/locatordatagram.h"

#include <QApplication>
#include <QBrush>
#include <QHostAddress>
#include <QStyle>

using namespace Qt::StringLiterals;

TDeviceTableModel::TDeviceTableModel(TDeviceList &devices, QObject *parent)
    : QAbstractTableModel(parent), m_devices(devices), m_shownDevices(devices.size())
{
}

int TDeviceTableModel::shownRows() const
{
    return m_shownDevices == 0 ? 1 : static_cast<int>(m_shownDevices);
}

int TDeviceTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : shownRows();
}

int TDeviceTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TDeviceTableModel::ConflictData(const QModelIndex &index, int role) const
{
    const qsizetype row = index.row();
    if (role == ConflictRole)
        return m_devices.InAddressConflict(row);
    if (!m_devices.InAddressConflict(row))
        return {};
    const TInfo &device = m_devices.Devices().at(row);
    switch (role) {
    case Qt::ToolTipRole:
        return u"%1: %2 devices answer from %3"_s.arg(AddressConflictMark())
            .arg(m_devices.DevicesAt(device.IPAddress))
            .arg(device.IPAddress);
    case Qt::DecorationRole:
        if (index.column() == ColumnIP)
            return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
        return {};
    case Qt::ForegroundRole:
        if (index.column() == ColumnIP)
            return QBrush(QColor(0xB0, 0x00, 0x20));
        return {};
    default:
        return {};
    }
}

QVariant TDeviceTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_shownDevices || index.row() >= m_devices.size())
        return {};
    if (role != Qt::DisplayRole && role != SortRole)
        return ConflictData(index, role);
    const TInfo &device = m_devices.Devices().at(index.row());
    if (role == SortRole && index.column() == ColumnIP)
        return QHostAddress(device.IPAddress).toIPv4Address();
    if (role == SortRole && index.column() == ColumnMac)
        return device.MAC;
    switch (index.column()) {
    case ColumnName:
        return device.Options[OptionSlot::DeviceName].toText();
    case ColumnType:
        return device.Options[OptionSlot::TypeName].toText();
    case ColumnIP:
        return device.IPAddress;
    case ColumnMac:
        return MacToText(u"."_s, device.MAC);
    default:
        return {};
    }
}

QVariant TDeviceTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_titles.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TDeviceTableModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void TDeviceTableModel::ClearDevices()
{
    // The first row stays, as the blank row; the others go.
    const int rows = shownRows();
    if (rows > 1)
        beginRemoveRows({}, 1, rows - 1);
    m_devices.Clear();
    m_shownDevices = 0;
    if (rows > 1)
        endRemoveRows();
    Q_EMIT dataChanged(index(0, 0), index(0, ColumnCount - 1));
}

qsizetype TDeviceTableModel::AnswersArrived(const TAnswerList &answers)
{
    const qsizetype conflictsBefore = m_devices.DevicesInConflict();
    const qsizetype added = m_devices.AnswersArrived(answers);
    if (added == 0)
        return 0;
    // A device that joins a listed one at its address brings that one into conflict too.
    if (m_devices.DevicesInConflict() != conflictsBefore && m_shownDevices > 0)
        Q_EMIT dataChanged(index(0, 0), index(int(m_shownDevices) - 1, ColumnCount - 1));
    const qsizetype total = m_devices.size();
    // The blank row becomes the first device; the others are new rows.
    if (m_shownDevices == 0) {
        m_shownDevices = 1;
        Q_EMIT dataChanged(index(0, 0), index(0, ColumnCount - 1));
    }
    if (total > m_shownDevices) {
        beginInsertRows({}, static_cast<int>(m_shownDevices), static_cast<int>(total - 1));
        m_shownDevices = total;
        endInsertRows();
    }
    return added;
}

void TDeviceTableModel::SetTitles(const QStringList &titles)
{
    m_titles = titles;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}
