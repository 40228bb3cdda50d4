#pragma once

#include "core/site/remembereddevices.h"
#include "gui/mainwindow/formmainservices.h"

#include "core/devices/devicelist.h"
#include "core/devices/scansummary.h"

#include <QMainWindow>
#include <QPointer>

#include <chrono>
#include <memory>

class QLabel;
class QLineEdit;
class QMenu;
class TDeviceSortFilter;
class TDeviceTableModel;
class TWatchController;
struct TWatchEvent;

namespace Ui {
class TFormMain;
}

// Shows the upgrade dialog for a copy of the device; true when the window is to scan again.
using TUpgradeDialog = std::function<bool(const TInfo &device)>;
// Shows "Upgrade devices" for the selected devices, in the grid's order; true when a run
// started, so that the window scans again.
using TUpgradeDevicesDialog = std::function<bool(const QList<TInfo> &devices)>;
// Asks where to save the device list; an empty path when the user cancelled.
using TSaveListDialog = std::function<QString()>;
// Asks for a list to open, a site to open or where to save the site; empty when cancelled.
enum class TSiteFileRequest
{
    OpenList,
    OpenSite,
    SaveSite
};
using TSiteFileDialog = std::function<QString(TSiteFileRequest request)>;

// The main window: the device grid, the actions on the selected device, and the locator
// command that runs in the background, one at a time. While a command runs the window is busy:
// the device actions are disabled, the cursor is the hourglass and the window cannot be closed
// from its title bar.
class TFormMain final : public QMainWindow
{
    Q_OBJECT

public:
    explicit TFormMain(TFormMainServices services = {}, QWidget *parent = nullptr);
    ~TFormMain() override;

    void SetConfigDialog(TConfigDialog dialog) { m_configDialog = std::move(dialog); }
    void SetUpgradeDialog(TUpgradeDialog dialog) { m_upgradeDialog = std::move(dialog); }
    void SetUpgradeDevicesDialog(TUpgradeDevicesDialog dialog)
    {
        m_upgradeDevicesDialog = std::move(dialog);
    }
    void SetSaveListDialog(TSaveListDialog dialog) { m_saveListDialog = std::move(dialog); }
    void SetSiteFileDialog(TSiteFileDialog dialog) { m_siteFileDialog = std::move(dialog); }

    // The site whose devices the grid remembers; an error is shown and the file left alone.
    void OpenSite(const QString &path);
    // The user's own site, beside the settings.
    void OpenDefaultSite();
    const TRememberedDevices &Remembered() const { return m_remembered; }
    bool IsWatching() const;
    void SetWatchInterval(std::chrono::milliseconds interval);
    void SetConfigureDevicesDialog(TConfigureDevicesDialog dialog)
    {
        m_configureDevicesDialog = std::move(dialog);
    }

    const TDeviceList &Devices() const { return m_devices; }
    int Selected() const { return m_selected; }
    // The indexes in Devices() of the highlighted rows, in the grid's order.
    QList<qsizetype> SelectedDevices() const;
    bool IsBusy() const { return !m_worker.isNull(); }
    QString Title() const { return m_title; }

    QString MacFileName() const { return m_macFileName; }
    void SetMacFileName(const QString &path) { m_macFileName = path; }
    void SaveSettings();

    // The handlers of the grid's events, given grid rows: row 0 is the title row. The grid may
    // be sorted and filtered; the selected device is kept as its index in Devices().
    void StringGridSelectCell(int column, int row);
    // Returns true when the event was handled, so that no popup menu is to open.
    bool StringGridContextPopup(int row);
    void FitLastColumn();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void FormCreate();
    void SetUpGrid();
    void SetUpMenus();
    void LoadSettings();

    void ActionScanExecute();
    void ActionConfigExecute();
    void ActionHomeExecute();
    void ActionAdminExecute();
    void ActionDropbearExecute();
    void ActionUpdateExecute();
    void ActionPrintMacExecute();
    void ActionOptionsExecute();
    void ActionSaveListExecute();
    void ActionOpenListExecute();
    void ActionOpenSiteExecute();
    void ActionSaveSiteAsExecute();
    void ActionWatchToggled(bool on);
    void MenuExitClick();
    void MenuAboutClick();

    void ClearDevices();
    void AnswersArrived(const TAnswerList &answers);
    void GridRowCountChanged();
    void ShowGridPopup(int row, const QPoint &globalPos);

    void SetUpSite();
    void ShowSiteColumns();
    // What the site had to say beside an error: a damaged site opened from its backup.
    void ShowSiteNotice();
    QString AskSiteFile(TSiteFileRequest request);
    // `failure` is the message of a scan that failed.
    void SiteScanEnded(const std::optional<QString> &failure);
    void ShowWatchEvents(const QList<TWatchEvent> &events);
    void NoteEdited(const TSiteDevice &device, const QString &note);

    bool HasSelectedDevice() const;
    void EnableActions(bool enable);
    // The start of every command: a worker stored in m_worker and bound, or null.
    ILocatorCommand *CreateWorker();
    void EnterBusy();
    void RestoreIdle();
    void WorkerTerminated(const TCommandOutcome &outcome);
    void DisableCloseBox();
    void EnableCloseBox();

    void ConfigureSelectedDevices(const QList<qsizetype> &chosen);
    void UpgradeSelectedDevices(const QList<qsizetype> &chosen);
    // True, with the reason shown, when the selected device shares its address: `what` is
    // sent to that address and would reach every device there.
    bool RefusedForAddressConflict(const QString &what);
    // True when the selected device has its address to itself, or the user chose to open its
    // page all the same.
    bool ConfirmSharedAddress();
    bool FlushArpCache();
    void OpenDevicePage(const QString &address);

    std::unique_ptr<Ui::TFormMain> m_ui;
    TFormMainServices m_services;
    TConfigDialog m_configDialog;
    TUpgradeDialog m_upgradeDialog;
    TUpgradeDevicesDialog m_upgradeDevicesDialog;
    TSaveListDialog m_saveListDialog;
    TSiteFileDialog m_siteFileDialog;
    TConfigureDevicesDialog m_configureDevicesDialog;
    QMenu *m_gridPopupMenu = nullptr;
    QAction *m_separatorN4 = nullptr;
    QAction *m_separatorN5 = nullptr;
    TDeviceTableModel *m_model = nullptr;
    TDeviceSortFilter *m_gridRows = nullptr;
    QLineEdit *m_filter = nullptr;
    QLabel *m_scanSummary = nullptr;
    QLabel *m_watchStatus = nullptr;
    QAction *m_actionWatch = nullptr;
    TWatchController *m_watch = nullptr;
    TRememberedDevices m_remembered;

    QPointer<ILocatorCommand> m_worker;
    TDeviceList m_devices;
    int m_selected = 0;
    bool m_scanning = false;
    // The summary of the last scan that ended, saved with the list.
    std::optional<TScanSummary> m_lastScan;
    QString m_macFileName;

    QString m_title;
    bool m_hourglass = false;
    bool m_exiting = false;
    bool m_arpToolMissingSaid = false;
};
