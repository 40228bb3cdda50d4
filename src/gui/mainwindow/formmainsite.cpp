// The main window's site: the devices it remembers between visits, the lists it reads back,
// and View > Watch.
#include "gui/mainwindow/formmain.h"

#include "ui_formmain.h"

#include "gui/mainwindow/devicetablemodel.h"
#include "gui/mainwindow/watchcontroller.h"

#include "core/devices/devicelistreader.h"
#include "core/settings/watchinterval.h"
#include "core/site/sitefile.h"
#include "core/text/controlcharacters.h"

#include <QDateTime>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

QString DeviceText(const TSiteDevice &device)
{
    return device.Name.isEmpty() ? device.IP : device.Name + u' ' + device.IP;
}

} // namespace

void TFormMain::SetUpSite()
{
    // Makes a window-owned action whose triggered signal calls the given member handler; the
    // object name lets the action be found by name.
    const auto action = [this](const QString &name, const QString &text,
                               void (TFormMain::*handler)()) {
        auto *created = new QAction(text, this);
        created->setObjectName(name);
        connect(created, &QAction::triggered, this, handler);
        return created;
    };
    QAction *openList =
        action(u"ActionOpenList"_s, u"Open List..."_s, &TFormMain::ActionOpenListExecute);
    QAction *openSite =
        action(u"ActionOpenSite"_s, u"Open Site..."_s, &TFormMain::ActionOpenSiteExecute);
    QAction *saveSite =
        action(u"ActionSaveSiteAs"_s, u"Save Site As..."_s, &TFormMain::ActionSaveSiteAsExecute);
    // Open List goes just before Save List, and Open Site and Save Site As go together before
    // m_separatorN4 in the File menu.
    m_ui->MenuFile->insertAction(m_ui->ActionSaveList, openList);
    m_ui->MenuFile->insertActions(m_separatorN4, {openSite, saveSite});

    m_actionWatch = new QAction(u"&Watch"_s, this);
    m_actionWatch->setObjectName(u"ActionWatch"_s);
    m_actionWatch->setCheckable(true);
    m_actionWatch->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    m_actionWatch->setToolTip(u"Scan again and again, marking devices that appear, go or change"_s);
    connect(m_actionWatch, &QAction::toggled, this, &TFormMain::ActionWatchToggled);
    auto *view = new QMenu(u"&View"_s, this);
    view->setObjectName(u"MenuView"_s);
    view->addAction(m_actionWatch);
    // View goes in the menu bar just before Help.
    menuBar()->insertMenu(m_ui->MenuHelp->menuAction(), view);

    // The watch controller starts every watched scan through this callback; returning false while
    // the window is busy leaves the running command alone and lets the controller ask again.
    m_watch = new TWatchController(
        [this] {
            if (IsBusy())
                return false;
            ActionScanExecute();
            return true;
        },
        this);
    // The stored interval is read as whole seconds under the program's title and given to the
    // controller as a duration.
    m_watch->SetInterval(std::chrono::seconds(ReadWatchIntervalSetting(m_title)));

    m_watchStatus = new QLabel(statusBar());
    m_watchStatus->setObjectName(u"WatchStatus"_s);
    m_watchStatus->setTextFormat(Qt::PlainText);
    statusBar()->addPermanentWidget(m_watchStatus);

    // The model reads states and notes from m_remembered through this pointer, so every change to
    // m_remembered below is followed by RememberedDevicesChanged to redraw the grid.
    m_model->SetRememberedDevices(&m_remembered);
    connect(m_model, &TDeviceTableModel::NoteEdited, this, &TFormMain::NoteEdited);
    // Only the Note column takes edits (F2, a double click).
    m_ui->StringGrid->setEditTriggers(QAbstractItemView::DoubleClicked |
                                      QAbstractItemView::EditKeyPressed);
    // With no site open yet, this hides the State and Note columns.
    ShowSiteColumns();
}

void TFormMain::ShowSiteColumns()
{
    QTableView *grid = m_ui->StringGrid;
    const bool shown = m_remembered.IsOpen();
    // Read before the columns change, so the window widens only when they go from hidden to shown.
    const bool wasShown = !grid->isColumnHidden(TDeviceTableModel::ColumnState);
    grid->setColumnHidden(TDeviceTableModel::ColumnState, !shown);
    grid->setColumnHidden(TDeviceTableModel::ColumnNote, !shown);
    // A window not shown yet opens wide enough for the new columns.
    if (shown && !wasShown && !isVisible())
        resize(width() + grid->columnWidth(TDeviceTableModel::ColumnState) +
                   grid->columnWidth(TDeviceTableModel::ColumnNote),
               height());
    FitLastColumn();
}

void TFormMain::OpenSite(const QString &path)
{
    // Open marks the site open even when loading fails, so the columns and the model are updated
    // first and the grid already matches the site while the error box is up.
    const auto error = m_remembered.Open(path);
    ShowSiteColumns();
    m_model->RememberedDevicesChanged();
    if (error)
        m_services.ShowError(*error);
    // Any notice the site has is shown as a warning after the error, if there was one.
    ShowSiteNotice();
}

void TFormMain::ShowSiteNotice()
{
    const QString notice = m_remembered.TakeNotice();
    if (notice.isEmpty())
        return;
    if (m_services.ShowWarning)
        m_services.ShowWarning(notice);
    else
        QMessageBox::warning(this, u"Warning"_s, notice, QMessageBox::Ok);
}

void TFormMain::OpenDefaultSite()
{
    OpenSite(DefaultSitePath(m_title));
}

bool TFormMain::IsWatching() const
{
    return m_watch->IsWatching();
}

void TFormMain::SetWatchInterval(std::chrono::milliseconds interval)
{
    m_watch->SetInterval(interval);
}

QString TFormMain::AskSiteFile(TSiteFileRequest request)
{
    // A dialog set in m_siteFileDialog answers every request in place of the file dialogs.
    if (m_siteFileDialog)
        return m_siteFileDialog(request);
    const QString sites = u"Site files (*.json)"_s;
    switch (request) {
    case TSiteFileRequest::OpenList:
        return QFileDialog::getOpenFileName(this, u"Open List"_s, {},
                                            u"Device lists (*.csv *.json)"_s);
    case TSiteFileRequest::OpenSite:
        return QFileDialog::getOpenFileName(this, u"Open Site"_s, {}, sites);
    case TSiteFileRequest::SaveSite: {
        QFileDialog dialog(this, u"Save Site As"_s, {}, sites);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(u"json"_s);
        // An empty path means cancelled, and every caller then does nothing.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().constFirst();
    }
    }
    // Reached only for a request outside the enum's values; empty, as on cancel.
    return {};
}

void TFormMain::ActionOpenListExecute()
{
    // Open List and Open Site do nothing while a command runs; Save Site As has no such guard.
    if (IsBusy())
        return;
    const QString path = AskSiteFile(TSiteFileRequest::OpenList);
    if (path.isEmpty())
        return;
    // A list that fails to load leaves the remembered devices as they were.
    const TDeviceListRead read = LoadDeviceListFile(path);
    if (read.Error) {
        m_services.ShowError(*read.Error);
        return;
    }
    // The list's devices join the site in memory, opening one if none was; Save writes them only
    // when the site already has a file path.
    m_remembered.RememberList(read.Devices);
    ShowSiteColumns();
    m_model->RememberedDevicesChanged();
    if (const auto error = m_remembered.Save())
        m_services.ShowError(*error);
}

void TFormMain::ActionOpenSiteExecute()
{
    if (IsBusy())
        return;
    const QString path = AskSiteFile(TSiteFileRequest::OpenSite);
    if (!path.isEmpty())
        OpenSite(path);
}

void TFormMain::ActionSaveSiteAsExecute()
{
    const QString path = AskSiteFile(TSiteFileRequest::SaveSite);
    if (path.isEmpty())
        return;
    // On failure the site keeps its old path; the columns are refreshed either way.
    if (const auto error = m_remembered.SaveAs(path))
        m_services.ShowError(*error);
    ShowSiteColumns();
}

void TFormMain::ActionWatchToggled(bool on)
{
    // Setting the checked state from code fires toggled again; this makes that second call do
    // nothing.
    if (on == m_watch->IsWatching())
        return;
    if (!on) {
        m_watch->Stop();
        // Clearing the marks lets the State column fall back to the comparison with the site as it
        // was opened.
        m_remembered.SetWatchMarks({});
        m_model->RememberedDevicesChanged();
        m_watchStatus->clear();
        return;
    }
    // E.g. an interval of 30000 ms shows "Watching every 30 s".
    m_watchStatus->setText(u"Watching every %1 s"_s.arg(
        std::chrono::duration_cast<std::chrono::seconds>(m_watch->Interval()).count()));
    // What is on screen from a scan that ended is what is there now.
    const QList<TSiteDevice> onScreen =
        m_lastScan ? SiteDevicesOf(m_devices.Devices()) : QList<TSiteDevice>();
    m_watch->Start(onScreen);
}

void TFormMain::SiteScanEnded(const std::optional<QString> &failure)
{
    const bool failed = failure.has_value();
    // The adapters the last scan was sent from; empty before any scan.
    const QMap<QString, QString> adapters =
        m_lastScan ? m_lastScan->SentFrom : QMap<QString, QString>();
    // A failed scan records nothing into the site and saves nothing.
    if (!failed && m_remembered.IsOpen()) {
        m_remembered.ScanEnded(m_devices.Devices(), QDateTime::currentDateTimeUtc(), adapters);
        if (const auto error = m_remembered.Save())
            m_services.ShowError(*error);
        ShowSiteNotice();
    }
    if (m_watch->IsWatching()) {
        // Every scan that ends while watching is passed on, whoever started it; ScanEnded may stop
        // the watch on a failure, which the next line checks.
        ShowWatchEvents(m_watch->ScanEnded(SiteDevicesOf(m_devices.Devices(), adapters), failed));
        if (!m_watch->IsWatching()) {
            // The watch has already stopped, so the toggled signal this fires returns at once in
            // ActionWatchToggled and the status text set next stays.
            m_actionWatch->setChecked(false);
            m_watchStatus->setText(u"Watch stopped: the scan failed"_s);
        } else if (failed) {
            // Control characters in the failure are replaced so that the message stays on the
            // one-line status label.
            const QString text = u"Watch %1: the scan failed: %2; trying again in %3 s"_s.arg(
                QTime::currentTime().toString(u"HH:mm:ss"_s), ReplaceControlCharacters(*failure),
                QString::number(
                    std::chrono::duration_cast<std::chrono::seconds>(m_watch->Interval()).count()));
            m_watchStatus->setText(text);
            m_watchStatus->setToolTip(text);
        }
    }
    // Runs at every scan end, watching or not, so the State column shows the recorded scan and any
    // new marks.
    m_model->RememberedDevicesChanged();
}

void TFormMain::ShowWatchEvents(const QList<TWatchEvent> &events)
{
    // Marks are keyed by MAC; a later event for the same MAC replaces the earlier mark.
    QHash<quint64, QString> marks;
    QStringList said;
    // A Notify service comes first; otherwise one tray icon is made as the window's child and
    // found again by findChild on later calls; with no system tray nothing is shown.
    const auto notify = [this](const QString &text) {
        if (m_services.Notify) {
            m_services.Notify(text);
            return;
        }
        if (!QSystemTrayIcon::isSystemTrayAvailable())
            return;
        auto *tray = findChild<QSystemTrayIcon *>();
        if (!tray) {
            tray = new QSystemTrayIcon(windowIcon(), this);
            tray->setToolTip(m_title);
            tray->show();
        }
        tray->showMessage(m_title, text);
    };
    for (const TWatchEvent &event : events) {
        switch (event.What) {
        case TWatchEvent::Kind::Appeared:
            marks.insert(event.Device.MAC, u"Appeared"_s);
            said << u"appeared "_s + DeviceText(event.Device);
            notify(u"New device: "_s + DeviceText(event.Device));
            break;
        case TWatchEvent::Kind::Gone:
            marks.insert(event.Device.MAC, u"Gone"_s);
            said << u"gone "_s + DeviceText(event.Device);
            // A device that drops off a watched site is as much news as a new one.
            notify(u"Device gone: "_s + DeviceText(event.Device));
            break;
        case TWatchEvent::Kind::Changed:
            // A change is marked in the grid and the status line but sends no notification.
            marks.insert(event.Device.MAC, u"Changed: "_s + ChangeText(event.Changes));
            said << u"changed "_s + event.Device.Name + u": "_s + ChangeText(event.Changes);
            break;
        }
    }
    // The new marks replace all earlier ones, so a device marked after one scan loses its mark
    // when the next scan reports no event for it.
    m_remembered.SetWatchMarks(std::move(marks));
    const QString time = QTime::currentTime().toString(u"HH:mm:ss"_s);
    const QString text = said.isEmpty() ? u"Watching: no change at %1"_s.arg(time)
                                        : u"Watch %1: %2"_s.arg(time, said.join(u"; "_s));
    m_watchStatus->setText(text);
    m_watchStatus->setToolTip(text);
}

void TFormMain::NoteEdited(const TSiteDevice &device, const QString &note)
{
    // A note on a device the site does not hold yet adds the device first; the file is written at
    // once if the site has a path.
    m_remembered.SetNote(device, note);
    if (const auto error = m_remembered.Save())
        m_services.ShowError(*error);
}
