#pragma once

#include "gui/mainwindow/deviceactions.h"
#include "gui/mainwindow/formmainservices.h"
#include "gui/site/sitecontroller.h"

#include "core/devices/devicelist.h"
#include "core/devices/scansummary.h"

#include <QMainWindow>

#include <chrono>
#include <memory>

class QLabel;
class QLineEdit;
class QMenu;
class TCommandRunner;
class TDeviceSortFilter;
class TDeviceTableModel;
class TSitePapers;

namespace Ui {
class TFormMain;
}

// Asks where to save the device list; an empty path when the user cancelled.
using TSaveListDialog = std::function<QString()>;

// The main window: the device grid, the scan, and the objects that own the rest: the actions
// on the selected device (TDeviceActions), the command that runs in the background, one at a
// time (TCommandRunner), and the site (TSiteController). While a command runs the window is
// busy: the device actions are disabled, the cursor is the hourglass and the window cannot be
// closed from its title bar.
class TFormMain final : public QMainWindow
{
    Q_OBJECT

public:
    explicit TFormMain(TFormMainServices services = {}, QWidget *parent = nullptr);
    ~TFormMain() override;

    void SetConfigDialog(TConfigDialog dialog)
    {
        m_deviceActions->SetConfigDialog(std::move(dialog));
    }
    void SetUpgradeDialog(TUpgradeDialog dialog)
    {
        m_deviceActions->SetUpgradeDialog(std::move(dialog));
    }
    void SetUpgradeDevicesDialog(TUpgradeDevicesDialog dialog)
    {
        m_deviceActions->SetUpgradeDevicesDialog(std::move(dialog));
    }
    void SetConfigureDevicesDialog(TConfigureDevicesDialog dialog)
    {
        m_deviceActions->SetConfigureDevicesDialog(std::move(dialog));
    }
    void SetSaveListDialog(TSaveListDialog dialog) { m_saveListDialog = std::move(dialog); }
    void SetSiteFileDialog(TSiteFileDialog dialog) { m_site->SetSiteFileDialog(std::move(dialog)); }

    TSiteController &Site() { return *m_site; }
    // View > History and File > Site Report...
    TSitePapers &Papers() { return *m_papers; }
    // The site whose devices the grid remembers; an error is shown and the file left alone.
    void OpenSite(const QString &path) { m_site->OpenSite(path); }
    // The user's own site, beside the settings.
    void OpenDefaultSite() { m_site->OpenDefaultSite(); }
    // The site open when the program last ran; the user's own one the first time.
    void OpenLastSite() { m_site->OpenLastSite(); }
    const TRememberedDevices &Remembered() const { return m_site->Remembered(); }
    bool IsWatching() const { return m_site->IsWatching(); }
    void SetWatchInterval(std::chrono::milliseconds interval)
    {
        m_site->SetWatchInterval(interval);
    }

    const TDeviceList &Devices() const { return m_devices; }
    int Selected() const { return m_deviceActions->Selected(); }
    // The indexes in Devices() of the highlighted rows, in the grid's order.
    QList<qsizetype> SelectedDevices() const;
    bool IsBusy() const;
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
    void SetUpSite();
    void LoadSettings();

    // Starts a scan; false when another command runs.
    bool ActionScanExecute();
    void ActionOptionsExecute();
    void ActionSaveListExecute();
    void MenuExitClick();
    void MenuAboutClick();

    void ClearDevices();
    void AnswersArrived(const TAnswerList &answers);
    void GridRowCountChanged();
    void ShowGridPopup(int row, const QPoint &globalPos);

    void BusyChanged(bool busy);
    void CommandEnding(const TCommandOutcome &outcome);
    void CommandEnded(const TCommandOutcome &outcome);

    std::unique_ptr<Ui::TFormMain> m_ui;
    TFormMainServices m_services;
    TSaveListDialog m_saveListDialog;
    QMenu *m_gridPopupMenu = nullptr;
    QAction *m_separatorN4 = nullptr;
    QAction *m_separatorN5 = nullptr;
    TDeviceTableModel *m_model = nullptr;
    TDeviceSortFilter *m_gridRows = nullptr;
    QLineEdit *m_filter = nullptr;
    QLabel *m_scanSummary = nullptr;
    TCommandRunner *m_commands = nullptr;
    TDeviceActions *m_deviceActions = nullptr;
    TSiteController *m_site = nullptr;
    TSitePapers *m_papers = nullptr;

    TDeviceList m_devices;
    bool m_scanning = false;
    // The summary of the last scan that ended, saved with the list.
    std::optional<TScanSummary> m_lastScan;
    QString m_macFileName;

    QString m_title;
    bool m_exiting = false;
};
