/*
 * Joins the window's site to its menus, grid and status bar: the site actions in File, Forget and
 * Replace in the grid's popup, View with Watch and Clear Marks, and two status labels. The
 * controller owns the remembered devices and the visit marks, and the table model is handed both
 * by address. The window reports each scan through ScanStarted and then ScanEnded. ScanEnded keeps
 * the devices of a scan that ended well, feeds the watch, records the site's events, saves, and
 * refreshes marks, counts and row actions. Anything that would replace the open site in memory
 * saves first and refuses when that save fails, so unsaved changes are never dropped.
 */
#include "gui/site/sitecontroller.h"

#include "gui/mainwindow/applicationtitle.h"
#include "gui/mainwindow/devicesortfilter.h"
#include "gui/mainwindow/devicetablemodel.h"
#include "gui/site/watchcontroller.h"

#include "core/devices/devicelistreader.h"
#include "core/settings/sitesettings.h"
#include "core/settings/techniciansetting.h"
#include "core/settings/watchinterval.h"
#include "core/site/siteevents.h"
#include "core/site/sitefile.h"
#include "core/text/controlcharacters.h"
#include "core/text/mactext.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSet>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTableView>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Name and IP joined by a space, or the IP alone when the device has no name.
QString DeviceText(const TSiteDevice &device)
{
    return device.Name.isEmpty() ? device.IP : device.Name + u' ' + device.IP;
}

// Truncates to whole seconds and formats them in the user's locale, so 1500 ms reads "1" and 90000
// ms reads "90" (with grouping once past a thousand).
QString SecondsText(std::chrono::milliseconds interval)
{
    return QLocale().toString(
        qlonglong(std::chrono::duration_cast<std::chrono::seconds>(interval).count()));
}

} // namespace

// The order of construction matters: the recent menu exists before ShowRecentSites fills it, and
// every action that ShowSiteColumns and EnableRowActions touch exists before the two calls at the
// end.
TSiteController::TSiteController(TWindow window)
    : QObject(window.Window), m_window(std::move(window))
{
    QAction *openList =
        AddAction(u"ActionOpenList"_s, tr("Open List..."), &TSiteController::ActionOpenListExecute);
    QAction *newSite =
        AddAction(u"ActionNewSite"_s, tr("New Site..."), &TSiteController::ActionNewSiteExecute);
    QAction *openSite =
        AddAction(u"ActionOpenSite"_s, tr("Open Site..."), &TSiteController::ActionOpenSiteExecute);
    QAction *saveSite = AddAction(u"ActionSaveSiteAs"_s, tr("Save Site As..."),
                                  &TSiteController::ActionSaveSiteAsExecute);
    m_recentMenu = new QMenu(tr("Open Recent"), m_window.Window);
    m_recentMenu->setObjectName(u"MenuOpenRecent"_s);
    m_recentMenu->menuAction()->setObjectName(u"MenuOpenRecent"_s);
    QMenu *file = m_window.FileMenu;
    file->insertAction(m_window.ListsBefore, openList);
    file->insertActions(m_window.SitesBefore,
                        {newSite, openSite, m_recentMenu->menuAction(), saveSite});
    ShowRecentSites();

    // Only on a remembered device that did not answer: one that answers is no device to drop.
    m_actionForget =
        AddAction(u"ActionForget"_s, tr("Forget"), &TSiteController::ActionForgetExecute);
    // WidgetWithChildrenShortcut, together with adding the action to the grid, makes Delete forget
    // a device only while the grid has focus, so Delete keeps its meaning in other widgets.
    m_actionForget->setShortcut(QKeySequence::Delete);
    m_actionForget->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_actionForget->setToolTip(tr("Remove the device from the site"));
    m_window.Grid->addAction(m_actionForget);
    m_actionReplace = AddAction(u"ActionReplace"_s, tr("Replace with..."),
                                &TSiteController::ActionReplaceExecute);
    m_actionReplace->setToolTip(
        tr("Give a device that answers this one's settings, as its replacement"));
    // The separator is kept so that ShowSiteColumns can hide it together with Replace and Forget
    // when no site is open.
    m_popupSeparator = m_window.GridPopup->addSeparator();
    m_popupSeparator->setObjectName(u"SeparatorSite"_s);
    m_window.GridPopup->addActions({m_actionReplace, m_actionForget});

    // Built without AddAction because it reacts to toggled with its checked state, while AddAction
    // connects triggered to a handler that takes no argument.
    m_actionWatch = new QAction(tr("&Watch"), this);
    m_actionWatch->setObjectName(u"ActionWatch"_s);
    m_actionWatch->setCheckable(true);
    m_actionWatch->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    m_actionWatch->setToolTip(
        tr("Scan again and again, marking devices that appear, go or change"));
    connect(m_actionWatch, &QAction::toggled, this, &TSiteController::ActionWatchToggled);
    m_actionClearMarks = AddAction(u"ActionClearMarks"_s, tr("Clear Marks"),
                                   &TSiteController::ActionClearMarksExecute);
    m_actionClearMarks->setToolTip(tr("Start the marks of new and changed devices afresh"));
    m_viewMenu = new QMenu(tr("&View"), m_window.Window);
    m_viewMenu->setObjectName(u"MenuView"_s);
    m_viewMenu->addActions({m_actionWatch, m_actionClearMarks});
    m_window.Window->menuBar()->insertMenu(m_window.HelpMenu->menuAction(), m_viewMenu);

    // The watch is handed the window's StartScan so that it can start its own scans; the interval
    // setting is read in seconds.
    m_watch = new TWatchController(m_window.StartScan, this);
    m_watch->SetInterval(std::chrono::seconds(ReadWatchIntervalSetting(m_window.Title)));

    QStatusBar *status = m_window.Window->statusBar();
    // Plain text, so that device names and scan errors are never read as rich text.
    m_marksCount = new QLabel(status);
    m_marksCount->setObjectName(u"MarksCount"_s);
    m_marksCount->setTextFormat(Qt::PlainText);
    status->addPermanentWidget(m_marksCount);
    m_watchStatus = new QLabel(status);
    m_watchStatus->setObjectName(u"WatchStatus"_s);
    m_watchStatus->setTextFormat(Qt::PlainText);
    status->addPermanentWidget(m_watchStatus);

    m_window.Model->SetRememberedDevices(&m_remembered);
    m_window.Model->SetVisitMarks(&m_marks);
    connect(m_window.Model, &TDeviceTableModel::NoteEdited, this, &TSiteController::NoteEdited);
    // Only the Note column takes edits (F2, a double click).
    m_window.Grid->setEditTriggers(QAbstractItemView::DoubleClicked |
                                   QAbstractItemView::EditKeyPressed);
    // The current row alone is not enough to know which device it shows: after rows are inserted,
    // removed or reset, the same row may hold another device, so the actions are checked again.
    connect(m_window.Grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TSiteController::EnableRowActions);
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_window.Rows, signal, this, &TSiteController::EnableRowActions);
    connect(m_window.Rows, &QAbstractItemModel::modelReset, this,
            &TSiteController::EnableRowActions);
    // Run once here so that a window with no site yet starts with the site columns and site
    // actions hidden and disabled.
    ShowSiteColumns();
    EnableRowActions();
}

TSiteController::~TSiteController() = default;

// Each action is a child of the controller and is deleted with it; Qt drops triggered's checked
// argument for the handler, which takes none.
QAction *TSiteController::AddAction(const QString &name, const QString &text,
                                    void (TSiteController::*handler)())
{
    auto *action = new QAction(text, this);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, handler);
    return action;
}

// Every error box goes through the window's services, which must be set, as they are dereferenced
// without a check.
void TSiteController::ShowError(const QString &text) const
{
    m_window.Services->ShowError(text);
}

// The State and Note columns, Clear Marks, and the popup's site actions all follow one rule: shown
// only while a site is open. wasShown is read before the columns change. Widening happens only
// when the columns newly appear in a window not yet on screen, for example width 800 plus State
// 100 plus Note 200 gives 1100.
void TSiteController::ShowSiteColumns()
{
    QTableView *grid = m_window.Grid;
    const bool shown = m_remembered.IsOpen();
    const bool wasShown = !grid->isColumnHidden(TDeviceTableModel::ColumnState);
    grid->setColumnHidden(TDeviceTableModel::ColumnState, !shown);
    grid->setColumnHidden(TDeviceTableModel::ColumnNote, !shown);
    // A window not shown yet opens wide enough for the new columns.
    QMainWindow *window = m_window.Window;
    if (shown && !wasShown && !window->isVisible())
        window->resize(window->width() + grid->columnWidth(TDeviceTableModel::ColumnState) +
                           grid->columnWidth(TDeviceTableModel::ColumnNote),
                       window->height());
    // Called on every pass, even when nothing changed, so that the filler column always follows.
    m_window.ColumnsChanged();
    m_actionClearMarks->setEnabled(shown);
    for (QAction *action : {m_popupSeparator, m_actionReplace, m_actionForget})
        action->setVisible(shown);
}

// Empty with no path and for the user's own site; otherwise the file name without its last suffix,
// so "Plant A.json" gives "Plant A".
QString TSiteController::SiteName() const
{
    const QString &path = m_remembered.Path();
    // Compared as paths: two files not written yet compare equal as QFileInfo.
    if (path.isEmpty() || QFileInfo(path).absoluteFilePath() ==
                              QFileInfo(DefaultSitePath(m_window.Title)).absoluteFilePath())
        return {};
    // The site keeps no name of its own: its file is named after it.
    return QFileInfo(path).completeBaseName();
}

// On a failed save the open site stays as it is, untouched, and nothing else happens. A failed
// Open still goes on: the marks restart from whatever site Open left, the error is shown instead
// of adding the path to the recent sites, and title, count, actions and SiteChanged follow either
// way.
void TSiteController::OpenSite(const QString &path)
{
    // What the window could not save yet waits for its site's next save: opening another
    // site would drop it.
    if (const auto error = m_remembered.Save()) {
        ShowError(*error + tr(" \"%1\" was not opened, so that this site keeps what it could not "
                              "save yet.")
                               .arg(QDir::toNativeSeparators(path)));
        return;
    }
    const auto error = m_remembered.Open(path);
    m_marks.Begin(m_remembered.Site());
    ShowSiteColumns();
    m_window.Model->RememberedDevicesChanged();
    if (error)
        ShowError(*error);
    else
        SiteOpened(path);
    ShowSiteNotice();
    m_window.Window->setWindowTitle(WindowTitle(m_window.Title, SiteName()));
    ShowCount();
    EnableRowActions();
    Q_EMIT SiteChanged();
}

// Stores the site's absolute path in the settings, then rebuilds Open Recent from them; absolute
// paths let ShowRecentSites recognise the user's own site.
void TSiteController::SiteOpened(const QString &path)
{
    WriteSiteOpened(m_window.Title, QFileInfo(path).absoluteFilePath());
    ShowRecentSites();
}

// True at once when everything could be saved. Otherwise the user is asked, through the injected
// Confirm when there is one, with No as the default answer.
bool TSiteController::MayClose()
{
    const auto error = m_remembered.Save();
    if (!error)
        return true;
    const QString question = *error + tr(" Close all the same? What it could not take is lost.");
    return m_window.Services->Confirm
               ? m_window.Services->Confirm(question)
               : QMessageBox::question(m_window.Window, tr("Close"), question,
                                       QMessageBox::Yes | QMessageBox::No,
                                       QMessageBox::No) == QMessageBox::Yes;
}

void TSiteController::OpenDefaultSite()
{
    OpenSite(DefaultSitePath(m_window.Title));
}

// An empty setting, for example on a first run, falls back to the user's own site.
void TSiteController::OpenLastSite()
{
    const QString last = ReadLastSiteSetting(m_window.Title);
    OpenSite(last.isEmpty() ? DefaultSitePath(m_window.Title) : last);
}

// Rebuilt from scratch each time. The own site is found by comparing absolute paths and is
// labelled "Own site"; any other entry shows its base name, with the full path as tooltip and
// status tip. Each entry captures its path by value, and whether the window is busy is checked
// when the entry is clicked, not when it is built. An empty menu is disabled.
void TSiteController::ShowRecentSites()
{
    m_recentMenu->clear();
    const QString own = QFileInfo(DefaultSitePath(m_window.Title)).absoluteFilePath();
    for (const QString &path : ReadRecentSitesSetting(m_window.Title)) {
        const QString name = path == own ? tr("Own site") : QFileInfo(path).completeBaseName();
        QAction *recent = m_recentMenu->addAction(name);
        recent->setToolTip(path);
        recent->setStatusTip(path);
        recent->setData(path);
        connect(recent, &QAction::triggered, this, [this, path] {
            if (!m_window.IsBusy())
                OpenSite(path);
        });
    }
    m_recentMenu->setEnabled(!m_recentMenu->isEmpty());
}

// An injected dialog takes the place of all three requests. Save Site As uses its own QFileDialog
// so that a default suffix applies: "Plant" is saved as "Plant.json". An empty result means
// cancelled.
QString TSiteController::AskSiteFile(TSiteFileRequest request)
{
    if (m_siteFileDialog)
        return m_siteFileDialog(request);
    const QString sites = tr("Site files (*.json)");
    QWidget *parent = m_window.Window;
    switch (request) {
    case TSiteFileRequest::OpenList:
        return QFileDialog::getOpenFileName(parent, tr("Open List"), {},
                                            tr("Device lists (*.csv *.json)"));
    case TSiteFileRequest::OpenSite:
        return QFileDialog::getOpenFileName(parent, tr("Open Site"), SitesFolder(m_window.Title),
                                            sites);
    case TSiteFileRequest::SaveSite: {
        QFileDialog dialog(parent, tr("Save Site As"), SitesFolder(m_window.Title), sites);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(u"json"_s);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().constFirst();
    }
    }
    // Reached only for a value outside the enum, and then it counts as cancelled.
    return {};
}

// Takes its name either from the injected dialog or from an input box. The path is either chosen
// with the name or made from it in the sites folder. No site is opened when the folder cannot be
// made or a file exists at that path.
void TSiteController::ActionNewSiteExecute()
{
    if (m_window.IsBusy())
        return;
    std::optional<TNewSiteChoice> choice;
    if (m_newSiteDialog) {
        choice = m_newSiteDialog();
    } else {
        bool ok = false;
        const QString name = QInputDialog::getText(
            m_window.Window, tr("New Site"), tr("Name of the site:"), QLineEdit::Normal, {}, &ok);
        if (ok)
            choice = TNewSiteChoice{name, {}};
    }
    // Cancelled, or a name of blanks only (such as "  ") with no path: nothing to create.
    if (!choice || (choice->Name.trimmed().isEmpty() && choice->Path.isEmpty()))
        return;
    QString path = choice->Path;
    if (path.isEmpty()) {
        const QString folder = SitesFolder(m_window.Title);
        if (!QDir().mkpath(folder)) {
            ShowError(tr("The folder of the sites, %1, cannot be made: the site \"%2\" was not "
                         "created.")
                          .arg(QDir::toNativeSeparators(folder), choice->Name.trimmed()));
            return;
        }
        // SiteFileName turns the name into the file's name inside the sites folder.
        path = folder + u'/' + SiteFileName(choice->Name);
    }
    // A new site starts empty: it never takes over another's file.
    if (QFileInfo::exists(path)) {
        ShowError(tr("A site is kept in %1 already: open it with File > Open Site, or give the "
                     "new site another name.")
                      .arg(QDir::toNativeSeparators(path)));
        return;
    }
    // The file is written with the first scan, as any site's.
    OpenSite(path);
}

void TSiteController::ActionOpenSiteExecute()
{
    if (m_window.IsBusy())
        return;
    const QString path = AskSiteFile(TSiteFileRequest::OpenSite);
    if (!path.isEmpty())
        OpenSite(path);
}

// Not refused while the window is busy. Even when SaveAs fails, the title, columns and SiteChanged
// are refreshed, since the site may have changed path anyway.
void TSiteController::ActionSaveSiteAsExecute()
{
    const QString path = AskSiteFile(TSiteFileRequest::SaveSite);
    if (path.isEmpty())
        return;
    if (const auto error = m_remembered.SaveAs(path))
        ShowError(*error);
    else
        SiteOpened(path);
    m_window.Window->setWindowTitle(WindowTitle(m_window.Title, SiteName()));
    ShowSiteColumns();
    Q_EMIT SiteChanged();
}

// A list that cannot be read changes nothing. Its devices are remembered even with no site open,
// and a failed save is shown while the list stays in memory.
void TSiteController::ActionOpenListExecute()
{
    if (m_window.IsBusy())
        return;
    const QString path = AskSiteFile(TSiteFileRequest::OpenList);
    if (path.isEmpty())
        return;
    const TDeviceListRead read = LoadDeviceListFile(path);
    if (read.Error) {
        ShowError(*read.Error);
        return;
    }
    // Without an open site the marks get an empty site to start from, so that Remember below has a
    // visit to add to.
    if (!m_remembered.IsOpen())
        m_marks.Begin({});
    m_remembered.RememberList(read.Devices);
    // What a list brings was there before this visit: no news of it.
    m_marks.Remember(read.Devices);
    ShowSiteColumns();
    m_window.Model->RememberedDevicesChanged();
    if (const auto error = m_remembered.Save())
        ShowError(*error);
    Q_EMIT SiteChanged();
}

// The grid's row is a row of the sort filter; DeviceRow maps it to the model's row before the
// model is asked for the absent device. Null when nothing is current or no site is open.
const TSiteDevice *TSiteController::CurrentAbsentDevice() const
{
    const QModelIndex current = m_window.Grid->currentIndex();
    if (!current.isValid() || !m_remembered.IsOpen())
        return nullptr;
    return m_window.Model->AbsentDevice(m_window.Rows->DeviceRow(current.row()));
}

void TSiteController::EnableRowActions()
{
    const TSiteDevice *absent = CurrentAbsentDevice();
    // The pointer converts to bool: enabled only for a remembered device that did not answer.
    m_actionForget->setEnabled(absent);
    // A device replaced already has its successor.
    m_actionReplace->setEnabled(absent && absent->ReplacedBy == 0);
}

// Copied before anything changes, so the question and the event keep the device after Forget takes
// it out of the site. The name and IP have control characters replaced before they go into the
// question. Declining changes nothing.
void TSiteController::ActionForgetExecute()
{
    const TSiteDevice *current = CurrentAbsentDevice();
    if (!current)
        return;
    const TSiteDevice device = *current;
    const QString site =
        SiteName().isEmpty() ? tr("this site") : tr("the site \"%1\"").arg(SiteName());
    const QString question =
        tr("Forget %1 (%2)? It is removed from %3; a scan that finds it again remembers it anew.")
            .arg(ReplaceControlCharacters(DeviceText(device)), MacToText(u":"_s, device.MAC), site);
    const bool yes = m_window.Services->Confirm
                         ? m_window.Services->Confirm(question)
                         : QMessageBox::question(m_window.Window, tr("Forget"), question,
                                                 QMessageBox::Yes | QMessageBox::No,
                                                 QMessageBox::No) == QMessageBox::Yes;
    if (!yes)
        return;
    m_remembered.Forget(device.MAC);
    RecordEvents([&device](const QString &technician, const QDateTime &when) {
        return QList<TSiteEvent>{ForgetEvent(device, technician, when)};
    });
    m_window.Model->RememberedDevicesChanged();
    // Counted only after a scan that ended well: during a scan m_lastDevices is empty, and every
    // remembered device would then count as missing.
    if (m_lastScanEnded)
        m_marks.SetMissing(Missing());
    ShowCount();
    EnableRowActions();
}

// Refused with no absent device, no replace dialog or a busy window. The dialog is modal: it
// returns only after the user is done, and the watch is paused around it.
void TSiteController::ActionReplaceExecute()
{
    const TSiteDevice *current = CurrentAbsentDevice();
    if (!current || !m_replaceWith || m_window.IsBusy())
        return;
    const TSiteDevice old = *current;
    // The replacement is recorded in the site's file, and only there: a site kept in none
    // would never hear of it.
    if (m_remembered.Path().isEmpty()) {
        ShowError(tr("A replacement is recorded in the site's file, and this site is kept in none: "
                     "save it with File > Save Site As first. Nothing was sent."));
        return;
    }
    // What this window has not saved yet goes first, as reading the file back would drop it;
    // a file that cannot take it now could not take the replacement either.
    if (const auto error = m_remembered.Save()) {
        ShowError(*error + tr(" Nothing was sent."));
        return;
    }
    // The dialog sends and rescans on the locator port, which a watch scan would hold.
    m_watch->Pause();
    const bool replaced = m_replaceWith(old, m_lastDevices, m_remembered.Path());
    m_watch->Resume();
    if (!replaced)
        return;
    // The replacement, and its events, were written to the site's file: the grid shows the
    // site as it is now.
    if (const auto error = m_remembered.Open(m_remembered.Path()))
        ShowError(*error);
    m_window.Model->RememberedDevicesChanged();
    Q_EMIT SiteChanged();
    // Whether the scan actually started is not checked.
    m_window.StartScan();
}

// The marks start afresh from the site as it is now.
void TSiteController::ActionClearMarksExecute()
{
    m_marks.Begin(m_remembered.Site());
    m_window.Model->RememberedDevicesChanged();
    ShowCount();
}

void TSiteController::ShowCount()
{
    // Left empty without a site, so no count is shown for devices no site keeps.
    m_marksCount->setText(m_remembered.IsOpen() ? m_marks.CountText() : QString());
}

// For example, three remembered devices absent from the last scan, one of them with ReplacedBy
// set, give 2.
qsizetype TSiteController::Missing() const
{
    // A replaced device is not missing: its successor answers for it.
    const QList<TSiteDevice> absent = m_remembered.AbsentFrom(m_lastDevices);
    return std::count_if(absent.cbegin(), absent.cend(),
                         [](const TSiteDevice &device) { return device.ReplacedBy == 0; });
}

bool TSiteController::IsWatching() const
{
    return m_watch->IsWatching();
}

void TSiteController::SetWatchInterval(std::chrono::milliseconds interval)
{
    m_watch->SetInterval(interval);
}

// Both conditions are needed: a failure on the watch's very first scan is still shown in a box.
bool TSiteController::SaysScanFailures() const
{
    return m_watch->IsWatching() && m_watch->HasScanned();
}

void TSiteController::ScanStarted()
{
    // Cleared so that no action uses devices from an earlier scan while this one runs; ScanEnded
    // sets them again.
    m_lastDevices.clear();
    m_lastScanEnded = false;
}

void TSiteController::ActionWatchToggled(bool on)
{
    // Guards against repeats: when ScanEnded unchecks the action after the watch stopped on its
    // own, this returns early and leaves its "Watch stopped" text in place.
    if (on == m_watch->IsWatching())
        return;
    if (!on) {
        m_watch->Stop();
        m_watchStatus->clear();
        return;
    }
    m_watchStatus->setText(tr("Watching every %1 s").arg(SecondsText(m_watch->Interval())));
    // What is on screen from a scan that ended is what is there now.
    m_watch->Start(m_lastScanEnded ? SiteDevicesOf(m_lastDevices) : QList<TSiteDevice>());
}

// The order counts. m_lastDevices is set before Missing is used. The watch sees the scan before
// the site changes. The events are made from the site before its ScanEnded records the new
// devices. A failed scan leaves the site untouched and emits no SiteChanged.
void TSiteController::ScanEnded(const QList<TInfo> &devices,
                                const std::optional<TScanSummary> &summary,
                                const std::optional<QString> &failure)
{
    const bool failed = failure.has_value();
    // Without a summary, that is after a failure, the devices carry no adapters.
    const QMap<QString, QString> adapters = summary ? summary->SentFrom : QMap<QString, QString>();
    m_lastScanEnded = summary.has_value();
    m_lastDevices = m_lastScanEnded ? devices : QList<TInfo>();
    const bool watching = m_watch->IsWatching();
    const QList<TWatchEvent> watchEvents =
        watching ? m_watch->ScanEnded(SiteDevicesOf(devices, adapters), failed)
                 : QList<TWatchEvent>();
    if (!failed && m_remembered.IsOpen()) {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // A device the watch has not called gone yet missed one answer: no absence.
        QSet<quint64> mayBeBack;
        for (const TSiteDevice &device : m_remembered.Site().Devices()) {
            // Collected outside the event maker, whose lambda takes only copies, so the watch
            // itself is never called when the events are made.
            if (m_watch->MayBeBack(device.MAC))
                mayBeBack.insert(device.MAC);
        }
        // Made from the site before the scan's devices are recorded in it: New is a device the
        // site did not know. A watch scans every few seconds; ScanEvents says a device missing
        // once until it answers again.
        m_remembered.AddEvents([seen = SiteDevicesOf(devices, adapters), technician = Technician(),
                                now, mayBeBack](const TSite &before) {
            QList<TSiteEvent> events = ScanEvents(before, seen, technician, now);
            events.removeIf([&mayBeBack](const TSiteEvent &event) {
                return event.What == TSiteEvent::Kind::Missing && mayBeBack.contains(event.MAC);
            });
            return events;
        });
        // After AddEvents: run the other way round, every device of this scan would already be
        // known, and none would be New.
        m_remembered.ScanEnded(devices, now, adapters);
        if (const auto error = m_remembered.Save())
            ShowError(*error);
        ShowSiteNotice();
        // Missing() here already reads this scan's devices, set above.
        m_marks.ScanEnded(SiteDevicesOf(devices), Missing());
    }
    // watching was read before the watch saw this scan; a failure may have stopped it since, and
    // then the action is unchecked and the status says why.
    if (watching) {
        ShowWatchEvents(watchEvents);
        if (!m_watch->IsWatching()) {
            m_actionWatch->setChecked(false);
            m_watchStatus->setText(tr("Watch stopped: the scan failed"));
        } else if (failed) {
            // The failure text has control characters replaced before it is shown in the label and
            // its tooltip.
            const QString text =
                tr("Watch %1: the scan failed: %2; trying again in %3 s")
                    .arg(QTime::currentTime().toString(u"HH:mm:ss"_s),
                         ReplaceControlCharacters(*failure), SecondsText(m_watch->Interval()));
            m_watchStatus->setText(text);
            m_watchStatus->setToolTip(text);
        }
    }
    m_window.Model->RememberedDevicesChanged();
    ShowCount();
    EnableRowActions();
    if (!failed)
        Q_EMIT SiteChanged();
}

void TSiteController::ShowSiteNotice()
{
    const QString notice = m_remembered.TakeNotice();
    // Nothing to say when the site has no notice.
    if (notice.isEmpty())
        return;
    if (m_window.Services->ShowWarning)
        m_window.Services->ShowWarning(notice);
    else
        QMessageBox::warning(m_window.Window, tr("Warning"), notice, QMessageBox::Ok);
}

// The injected Notify takes precedence. Without a system tray nothing is said. Otherwise one tray
// icon is made on first use as a child of the window and found again by findChild every time after
// that.
void TSiteController::Notify(const QString &text)
{
    if (m_window.Services->Notify) {
        m_window.Services->Notify(text);
        return;
    }
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    auto *tray = m_window.Window->findChild<QSystemTrayIcon *>();
    if (!tray) {
        tray = new QSystemTrayIcon(m_window.Window->windowIcon(), m_window.Window);
        tray->setToolTip(m_window.Title);
        tray->show();
    }
    tray->showMessage(m_window.Title, text);
}

// Everything from one scan goes into a single status line, such as "Watch <time>: appeared <name>
// <IP>; gone <IP>". Appeared and Gone also notify through the tray; Changed is shown only in the
// line.
void TSiteController::ShowWatchEvents(const QList<TWatchEvent> &events)
{
    QStringList said;
    for (const TWatchEvent &event : events) {
        switch (event.What) {
        case TWatchEvent::Kind::Appeared:
            said << tr("appeared ") + DeviceText(event.Device);
            Notify(tr("New device: ") + DeviceText(event.Device));
            break;
        case TWatchEvent::Kind::Gone:
            // Marked until it answers again or the marks are cleared, as the visit's others.
            m_marks.MarkGone(event.Device.MAC);
            said << tr("gone ") + DeviceText(event.Device);
            // A device that drops off a watched site is as much news as a new one.
            Notify(tr("Device gone: ") + DeviceText(event.Device));
            break;
        case TWatchEvent::Kind::Changed:
            // A change gives the device's name without its IP, followed by what changed.
            said << tr("changed ") + event.Device.Name + u": "_s + ChangeText(event.Changes);
            break;
        }
    }
    const QString time = QTime::currentTime().toString(u"HH:mm:ss"_s);
    const QString text = said.isEmpty() ? tr("Watching: no change at %1").arg(time)
                                        : tr("Watch %1: %2").arg(time, said.join(u"; "_s));
    m_watchStatus->setText(text);
    m_watchStatus->setToolTip(text);
}

// The note is set and saved even when it did not change, but then no event is recorded. The
// event's device carries the earlier note, so that old and new text both stay on record.
void TSiteController::NoteEdited(const TSiteDevice &device, const QString &note)
{
    const QString before = m_remembered.NoteOf(device.MAC);
    m_remembered.SetNote(device, note);
    if (before == note) {
        if (const auto error = m_remembered.Save())
            ShowError(*error);
        return;
    }
    RecordEvents([&](const QString &technician, const QDateTime &when) {
        TSiteDevice was = device;
        was.Note = before;
        return QList<TSiteEvent>{NoteEvent(was, note, technician, when)};
    });
}

// Read from the settings on every call, so a changed technician name applies to the next event at
// once.
QString TSiteController::Technician() const
{
    return ReadTechnicianSetting(m_window.Title);
}

// With no site open, make is never called. An empty list of events is neither saved nor signalled.
// The events are made once, here, and handed to AddEvents through a lambda that ignores the site
// it is given.
void TSiteController::RecordEvents(const TEventMaker &make)
{
    if (!m_remembered.IsOpen())
        return;
    const QList<TSiteEvent> events = make(Technician(), QDateTime::currentDateTimeUtc());
    if (events.isEmpty())
        return;
    m_remembered.AddEvents([events](const TSite &) { return events; });
    if (const auto error = m_remembered.Save())
        ShowError(*error);
    Q_EMIT SiteChanged();
}
