/*
 * Presents the scanned devices, and the site's remembered devices that did not answer, as one grid
 * table. Rows are the first m_shownDevices entries of the device list, then the absent devices in
 * m_absent. With neither, a single blank row stands in, and it is turned into the first real row
 * rather than removed and inserted again. The change methods keep that layout and send the
 * matching row signals; note edits leave through NoteEdited.
 */
#include "gui/mainwindow/devicetablemodel.h"

#include "gui/language/translations.h"
#include "gui/site/visitmarks.h"

#include "core/site/remembereddevices.h"

#include "core/devices/addressconflict.h"
#include "core/locator/locatordatagram.h"
#include "core/text/mactext.h"

#include <QApplication>
#include <QBrush>
#include <QGuiApplication>
#include <QHostAddress>
#include <QPalette>
#include <QSet>
#include <QStyle>

using namespace Qt::StringLiterals;

TDeviceTableModel::TDeviceTableModel(TDeviceList &devices, QObject *parent)
    : QAbstractTableModel(parent), m_devices(devices), m_shownDevices(devices.size())
{
}

// Example: 3 devices and 2 absent give 5 rows; none of either gives 1, the blank row.
int TDeviceTableModel::shownRows() const
{
    const qsizetype rows = m_shownDevices + m_absent.size();
    return rows == 0 ? 1 : static_cast<int>(rows);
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
    // ConflictRole answers for every device row; the other roles give something only for a device
    // in conflict.
    const qsizetype row = index.row();
    if (role == ConflictRole)
        return m_devices.InAddressConflict(row);
    if (!m_devices.InAddressConflict(row))
        return {};
    const TInfo &device = m_devices.Devices().at(row);
    switch (role) {
    // The description tells a screen reader what the icon and the colour show.
    case Qt::AccessibleDescriptionRole:
    case Qt::ToolTipRole:
        return tr("%1: %2 devices answer from %3")
            .arg(TCoreText::Translated(AddressConflictMark()))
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
    if (!index.isValid())
        return {};
    // A device row needs both checks: the list grows in AnswersArrived before m_shownDevices
    // catches up.
    if (index.row() < m_shownDevices && index.row() < m_devices.size()) {
        // Only answering devices get conflict marks; absent rows handle these roles in AbsentData.
        if (role != Qt::DisplayRole && role != SortRole && role != Qt::EditRole)
            return ConflictData(index, role);
        return DeviceData(m_devices.Devices().at(index.row()), index.column(), role);
    }
    if (const TSiteDevice *absent = AbsentDevice(index.row()))
        return AbsentData(*absent, index.column(), role);
    return {};
}

QVariant TDeviceTableModel::DeviceData(const TInfo &device, int column, int role) const
{
    if (role == SortRole && column == ColumnIP)
        return QHostAddress(device.IPAddress).toIPv4Address();
    if (role == SortRole && column == ColumnMac)
        return device.MAC;
    // EditRole is answered only for the Note, so its editor opens with the current note.
    if (role != Qt::DisplayRole && role != SortRole &&
        !(role == Qt::EditRole && column == ColumnNote))
        return {};
    switch (column) {
    case ColumnName:
        return device.Options[OptionSlot::DeviceName].toText();
    case ColumnType:
        return device.Options[OptionSlot::TypeName].toText();
    case ColumnIP:
        return device.IPAddress;
    case ColumnMac:
        return MacToText(u"."_s, device.MAC);
    case ColumnState:
        // Blank without an open site or a known MAC; a visit mark, when marks are set, replaces
        // the remembered state.
        if (!m_remembered || !m_remembered->IsOpen() || device.MAC == 0)
            return QString();
        return m_marks ? m_marks->StateOf(device.MAC) : m_remembered->StateOf(device);
    case ColumnNote:
        return m_remembered && device.MAC != 0 ? m_remembered->NoteOf(device.MAC) : QString();
    default:
        return {};
    }
}

QVariant TDeviceTableModel::AbsentData(const TSiteDevice &device, int column, int role) const
{
    // A device that did not answer is shown, but nothing can be done with it. Greyed, and in
    // words for a screen reader, whether or not the Status column is shown.
    if (role == Qt::ForegroundRole)
        return QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
    if (role == Qt::AccessibleDescriptionRole) {
        const QString seen = m_remembered ? m_remembered->StateOfAbsent(device) : QString();
        return seen.isEmpty() ? tr("Not answering") : tr("Not answering: %1").arg(seen);
    }
    if (role == SortRole && column == ColumnIP)
        return QHostAddress(device.IP).toIPv4Address();
    if (role == SortRole && column == ColumnMac)
        return device.MAC;
    if (role != Qt::DisplayRole && role != SortRole &&
        !(role == Qt::EditRole && column == ColumnNote))
        return {};
    switch (column) {
    case ColumnName:
        return device.Name;
    case ColumnType:
        return device.TypeName;
    case ColumnIP:
        return device.IP;
    case ColumnMac:
        return MacToText(u"."_s, device.MAC);
    case ColumnState: {
        if (!m_remembered)
            return QString();
        const QString seen = m_remembered->StateOfAbsent(device);
        const QString mark = m_marks ? m_marks->StateOf(device.MAC) : QString();
        // With a mark, the cell reads the mark, a comma and the remembered state; without one, the
        // state alone.
        return mark.isEmpty() ? seen : mark + u", "_s + seen;
    }
    case ColumnNote:
        // With no remembered devices set, the note carried by the absent entry itself is shown.
        return m_remembered ? m_remembered->NoteOf(device.MAC) : device.Note;
    default:
        return {};
    }
}

const TSiteDevice *TDeviceTableModel::AbsentDevice(int row) const
{
    // Example: with 3 devices shown, row 4 is m_absent[1]; with two absent, row 2 or row 5 gives
    // null.
    const qsizetype at = row - m_shownDevices;
    return at >= 0 && at < m_absent.size() ? &m_absent.at(at) : nullptr;
}

QVariant TDeviceTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_titles.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TDeviceTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Notes can be edited only while a site is open, and only for rows with a device behind them:
    // a device with a non-zero MAC, or an absent one.
    if (index.column() == ColumnNote && m_remembered && m_remembered->IsOpen()) {
        const bool device = index.row() < m_shownDevices && index.row() < m_devices.size() &&
                            m_devices.Devices().at(index.row()).MAC != 0;
        if (device || AbsentDevice(index.row()))
            flags |= Qt::ItemIsEditable;
    }
    return flags;
}

bool TDeviceTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // flags() has already ruled out the blank row, so an absent row here always has its device.
    const TSiteDevice device = index.row() < m_shownDevices
                                   ? SiteDeviceOf(m_devices.Devices().at(index.row()))
                                   : *AbsentDevice(index.row());
    // The note is not stored in the model; dataChanged makes the view read it again from the
    // remembered devices.
    Q_EMIT NoteEdited(device, value.toString());
    Q_EMIT dataChanged(index, index);
    return true;
}

void TDeviceTableModel::ClearDevices()
{
    // The first row stays, as the blank row; the others go.
    const int rows = shownRows();
    // Rows 1 onward go in one removal; row 0 is changed in place into the blank row.
    if (rows > 1)
        beginRemoveRows({}, 1, rows - 1);
    m_devices.Clear();
    m_shownDevices = 0;
    m_absent.clear();
    if (rows > 1)
        endRemoveRows();
    Q_EMIT dataChanged(index(0, 0), index(0, ColumnCount - 1));
    // The remembered devices absent from an empty list are shown again as absent rows.
    if (m_remembered)
        SetAbsent(m_remembered->AbsentFrom({}));
}

qsizetype TDeviceTableModel::AnswersArrived(const TAnswerList &answers)
{
    const qsizetype before = m_devices.size();
    const qsizetype conflictsBefore = m_devices.DevicesInConflict();
    const qsizetype added = m_devices.AnswersArrived(answers);
    if (m_devices.RemovedLast() > 0) {
        // A host was set aside for claiming more devices than an address holds: its devices
        // left the list from the middle, so the grid is shown anew.
        beginResetModel();
        m_shownDevices = m_devices.size();
        if (m_remembered)
            m_absent = m_remembered->AbsentFrom(m_devices.Devices());
        endResetModel();
        return added;
    }
    if (added == 0)
        return 0;
    // A device that joins a listed one at its address brings that one into conflict too.
    if (m_devices.DevicesInConflict() != conflictsBefore && m_shownDevices > 0)
        Q_EMIT dataChanged(index(0, 0), index(int(m_shownDevices) - 1, ColumnCount - 1));
    const qsizetype total = m_devices.size();
    // The blank row becomes the first device; the others are new rows.
    if (ShowsBlankRow()) {
        m_shownDevices = 1;
        Q_EMIT dataChanged(index(0, 0), index(0, ColumnCount - 1));
    }
    // New device rows go in at m_shownDevices, ahead of the absent rows. Example: blank row shown
    // and 3 answers: row 0 changes into the first device, rows 1 to 2 are inserted.
    if (total > m_shownDevices) {
        beginInsertRows({}, static_cast<int>(m_shownDevices), static_cast<int>(total - 1));
        m_shownDevices = total;
        endInsertRows();
    }
    if (!m_absent.isEmpty()) {
        QSet<quint64> answered;
        // Only devices added by this call are checked: from index `before` up to the new total.
        for (qsizetype i = before; i < total; ++i)
            answered.insert(m_devices.Devices().at(i).MAC);
        DropAbsent(answered);
    }
    return added;
}

void TDeviceTableModel::DropAbsent(const QSet<quint64> &answered)
{
    // Back to front, so removing entry i leaves the rows of entries not yet visited where they
    // are.
    for (qsizetype i = m_absent.size() - 1; i >= 0; --i) {
        if (!answered.contains(m_absent.at(i).MAC))
            continue;
        const int row = static_cast<int>(m_shownDevices + i);
        // The last row of all stays, as the blank row.
        if (shownRows() == 1) {
            m_absent.removeAt(i);
            Q_EMIT dataChanged(index(0, 0), index(0, ColumnCount - 1));
            continue;
        }
        beginRemoveRows({}, row, row);
        m_absent.removeAt(i);
        endRemoveRows();
    }
}

void TDeviceTableModel::SetAbsent(const QList<TSiteDevice> &absent)
{
    QSet<quint64> all;
    for (const TSiteDevice &device : std::as_const(m_absent))
        all.insert(device.MAC);
    DropAbsent(all);
    if (absent.isEmpty())
        return;
    qsizetype first = 0;
    // The blank row becomes the first remembered device.
    if (ShowsBlankRow()) {
        m_absent.append(absent.first());
        Q_EMIT dataChanged(index(0, 0), index(0, ColumnCount - 1));
        first = 1;
    }
    if (first < absent.size()) {
        const int row = static_cast<int>(m_shownDevices + m_absent.size());
        // Example: 4 devices shown, no absent left, 3 new absent: rows 4 to 6 are inserted.
        beginInsertRows({}, row, row + static_cast<int>(absent.size() - first) - 1);
        m_absent.append(absent.mid(first));
        endInsertRows();
    }
}

void TDeviceTableModel::RememberedDevicesChanged()
{
    if (m_remembered)
        SetAbsent(m_remembered->AbsentFrom(m_devices.Devices().mid(0, m_shownDevices)));
    if (shownRows() > 0)
        Q_EMIT dataChanged(index(0, 0), index(shownRows() - 1, ColumnCount - 1));
}

void TDeviceTableModel::SetTitles(const QStringList &titles)
{
    m_titles = titles;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}
