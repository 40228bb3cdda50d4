#include "gui/site/historydialog.h"

#include "ui_historydialog.h"

#include "core/site/siteevents.h"
#include "core/text/controlcharacters.h"
#include "core/text/mactext.h"

#include <QHeaderView>
#include <QMap>
#include <QSignalBlocker>
#include <QTextDocument>

#include <ranges>

using namespace Qt::StringLiterals;

namespace {

QString MacText(quint64 mac)
{
    return MacToText(u":"_s, mac);
}

// A device's name as the site knew it, shown beside its MAC: the MAC tells apart two devices
// of one name, and names a device that had none.
QString DeviceText(const QString &name, quint64 mac)
{
    const QString shown = ReplaceControlAndDirectionCharacters(name.trimmed());
    return shown.isEmpty() ? MacText(mac) : shown + u' ' + MacText(mac);
}

} // namespace

THistoryDialog::THistoryDialog(QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::THistoryDialog>())
{
    m_ui->setupUi(this);
    // One line per event: a long history fits on screen.
    QHeaderView *rows = m_ui->EventsTable->verticalHeader();
    rows->setDefaultSectionSize(fontMetrics().height() + 6);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    connect(m_ui->DeviceFilter, &QComboBox::currentIndexChanged, this, &THistoryDialog::FillEvents);
    FillDevices();
}

THistoryDialog::~THistoryDialog() = default;

void THistoryDialog::SetSite(const TSite &site)
{
    m_site = site;
    FillDevices();
}

quint64 THistoryDialog::Device() const
{
    return m_ui->DeviceFilter->currentData().toULongLong();
}

void THistoryDialog::SetDevice(quint64 mac)
{
    const int index = m_ui->DeviceFilter->findData(mac);
    m_ui->DeviceFilter->setCurrentIndex(std::max(index, 0));
}

void THistoryDialog::FillDevices()
{
    const quint64 chosen = Device();
    // A forgotten device is gone from the site but not from its history: its events name it.
    QMap<quint64, QString> names;
    for (const TSiteEvent &event : m_site.Events()) {
        names[event.MAC] = event.Name;
        if (event.OtherMAC != 0 && !names.contains(event.OtherMAC))
            names[event.OtherMAC] = QString();
    }
    for (const TSiteDevice &device : m_site.Devices())
        names[device.MAC] = device.Name;
    QList<std::pair<QString, quint64>> devices;
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        devices.append({DeviceText(it.value(), it.key()), it.key()});
    std::ranges::sort(devices, [](const auto &a, const auto &b) {
        return a.first.localeAwareCompare(b.first) < 0;
    });

    const QSignalBlocker blocker(m_ui->DeviceFilter);
    m_ui->DeviceFilter->clear();
    m_ui->DeviceFilter->addItem(tr("All devices"), quint64(0));
    for (const auto &[text, mac] : devices)
        m_ui->DeviceFilter->addItem(text, mac);
    SetDevice(chosen);
    FillEvents();
}

void THistoryDialog::FillEvents()
{
    const quint64 device = Device();
    QTableWidget *table = m_ui->EventsTable;
    table->setRowCount(0);
    // Kept oldest first: read backwards, newest first.
    const QList<TSiteEvent> &events = m_site.Events();
    for (auto it = events.crbegin(); it != events.crend(); ++it) {
        const TSiteEvent &event = *it;
        if (device != 0 && event.MAC != device && event.OtherMAC != device)
            continue;
        const int row = table->rowCount();
        table->insertRow(row);
        const QString texts[] = {
            event.Time.toLocalTime().toString(u"yyyy-MM-dd HH:mm:ss"_s),
            ReplaceControlAndDirectionCharacters(event.Technician),
            DeviceText(event.Name, event.MAC),
            EventKindText(event.What),
            ReplaceControlAndDirectionCharacters(EventSummary(event)),
        };
        for (int column = 0; column < int(std::size(texts)); ++column) {
            auto *item = new QTableWidgetItem(texts[column]);
            // A tooltip takes a text that looks like markup for markup: a device's "<b>" is text.
            item->setToolTip(Qt::convertFromPlainText(texts[column], Qt::WhiteSpaceNormal));
            table->setItem(row, column, item);
        }
    }
    table->resizeColumnsToContents();
}
