#pragma once

#include "core/site/remembereddevices.h"
#include "gui/mainwindow/formmainservices.h"
#include "gui/site/eventmaker.h"
#include "gui/site/visitmarks.h"

#include "core/devices/scansummary.h"

#include <QObject>

#include <chrono>
#include <optional>

class QAction;
class QLabel;
class QMainWindow;
class QMenu;
class QTableView;
class TDeviceSortFilter;
class TDeviceTableModel;
class TWatchController;
struct TWatchEvent;

// Asks for a list to open, a site to open or where to save the site; empty when cancelled.
enum class TSiteFileRequest
{
    OpenList,
    OpenSite,
    SaveSite
};
using TSiteFileDialog = std::function<QString(TSiteFileRequest request)>;

// Asks the name of a new site; nothing when cancelled. A path chosen by the user goes with it;
// without one the site goes to the user's sites folder, named after it.
struct TNewSiteChoice
{
    QString Name;
    QString Path;
};
using TNewSiteDialog = std::function<std::optional<TNewSiteChoice>()>;

// "Replace with..." on a remembered device that does not answer: the devices that answered the
// last scan to choose from, and the site's file, which records the replacement; true when a
// device took its place, so that the site is read again and the window scans. Without one the
// action does nothing.
using TReplaceWith = std::function<bool(const TSiteDevice &old, const QList<TInfo> &answering,
                                        const QString &sitePath)>;

// The window's site: the customer's site it has open (New, Open, Open Recent, Save Site As),
// the remembered devices shown in the grid, their notes, Forget and Replace of a remembered
// device, the marks of the visit, View > Watch with its status label and the tray. From the
// window it hears only that a scan started and that it ended.
class TSiteController final : public QObject
{
    Q_OBJECT

public:
    // What the controller is given of the window.
    struct TWindow
    {
        QMainWindow *Window = nullptr;
        QMenu *FileMenu = nullptr;
        QAction *ListsBefore = nullptr; // Open List goes in before it
        QAction *SitesBefore = nullptr; // the site actions go in before it
        QMenu *HelpMenu = nullptr;      // View goes in before it
        QMenu *GridPopup = nullptr;
        QTableView *Grid = nullptr;
        TDeviceTableModel *Model = nullptr;
        TDeviceSortFilter *Rows = nullptr;
        QString Title;
        TFormMainServices *Services = nullptr;
        // Starts a scan of the window; false when the window is busy with another command.
        std::function<bool()> StartScan;
        std::function<bool()> IsBusy;
        // The grid's columns changed: the filler follows.
        std::function<void()> ColumnsChanged;
    };

    explicit TSiteController(TWindow window);
    ~TSiteController() override;

    void SetSiteFileDialog(TSiteFileDialog dialog) { m_siteFileDialog = std::move(dialog); }
    void SetNewSiteDialog(TNewSiteDialog dialog) { m_newSiteDialog = std::move(dialog); }
    void SetReplaceWith(TReplaceWith dialog) { m_replaceWith = std::move(dialog); }

    // The site whose devices the grid remembers; an error is shown and the file left alone.
    void OpenSite(const QString &path);
    // The user's own site, beside the settings.
    void OpenDefaultSite();
    // The site open when the window was last used; the user's own one when none was.
    void OpenLastSite();
    const TRememberedDevices &Remembered() const { return m_remembered; }
    // Saves what the site could not take yet; where it still cannot, asks whether to close all
    // the same.
    bool MayClose();
    // The name in the window's title: empty for the user's own site and without a site.
    QString SiteName() const;

    // Records in the open site what a flow of the window did; nothing without a site. Saved at
    // once: a failure is shown, and the events wait for the site's next save.
    void RecordEvents(const TEventMaker &make);
    // The View menu, for the actions of other features of the site.
    QMenu *ViewMenu() const { return m_viewMenu; }

    bool IsWatching() const;
    void SetWatchInterval(std::chrono::milliseconds interval);
    // Whether a failed scan is said in the watch's status instead of an error box: a watch
    // that has scanned well before, left to run, must not be stopped by a box at every interval.
    bool SaysScanFailures() const;

    void ScanStarted();
    // `summary` is that of a scan that ended well; `failure` the message of one that failed.
    void ScanEnded(const QList<TInfo> &devices, const std::optional<TScanSummary> &summary,
                   const std::optional<QString> &failure);

Q_SIGNALS:
    // Another site was opened, or the open one changed: what shows the site follows.
    void SiteChanged();

private:
    QString Technician() const;
    QAction *AddAction(const QString &name, const QString &text,
                       void (TSiteController::*handler)());
    void ShowSiteColumns();
    void SiteOpened(const QString &path);
    void ShowRecentSites();
    void ShowCount();
    QString AskSiteFile(TSiteFileRequest request);
    // The remembered device of the grid's current row when it did not answer, or null.
    const TSiteDevice *CurrentAbsentDevice() const;
    void EnableRowActions();
    qsizetype Missing() const;
    void ShowError(const QString &text) const;
    // What the site had to say beside an error: a damaged site opened from its backup.
    void ShowSiteNotice();
    void Notify(const QString &text);

    void ActionNewSiteExecute();
    void ActionOpenSiteExecute();
    void ActionSaveSiteAsExecute();
    void ActionOpenListExecute();
    void ActionForgetExecute();
    void ActionReplaceExecute();
    void ActionClearMarksExecute();
    void ActionWatchToggled(bool on);
    void ShowWatchEvents(const QList<TWatchEvent> &events);
    void NoteEdited(const TSiteDevice &device, const QString &note);

    TWindow m_window;
    TSiteFileDialog m_siteFileDialog;
    TNewSiteDialog m_newSiteDialog;
    TReplaceWith m_replaceWith;
    TRememberedDevices m_remembered;
    TVisitMarks m_marks;
    // The devices of the last scan that ended well; empty while a scan runs.
    QList<TInfo> m_lastDevices;
    bool m_lastScanEnded = false;

    QMenu *m_recentMenu = nullptr;
    QMenu *m_viewMenu = nullptr;
    QAction *m_popupSeparator = nullptr;
    QAction *m_actionForget = nullptr;
    QAction *m_actionReplace = nullptr;
    QAction *m_actionClearMarks = nullptr;
    QAction *m_actionWatch = nullptr;
    QLabel *m_watchStatus = nullptr;
    QLabel *m_marksCount = nullptr;
    TWatchController *m_watch = nullptr;
};
