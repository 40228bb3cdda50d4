// The main window's commands: the locator commands it runs in the background, the device's
// web pages and the program's end.
#include "gui/mainwindow/formmain.h"

#include "ui_formmain.h"

#include "gui/branding/formabout.h"
#include "gui/config/configuredevicesform.h"
#include "gui/mainwindow/savelistdialog.h"
#include "gui/mainwindow/watchcontroller.h"
#include "gui/options/optionsform.h"
#include "gui/upgrade/upgradedevicesform.h"

#include "core/config/configcommand.h"
#include "core/devices/addressconflict.h"
#include "core/devices/devicelistfile.h"
#include "core/devices/devicetypes.h"
#include "core/devices/webaddress.h"
#include "core/maclog/maclog.h"
#include "core/maclog/printandlog.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

void TFormMain::ActionScanExecute()
{
    if (IsBusy())
        return;
    // Emptied first: the grid's rows going away re-enable the actions for the current row,
    // which the busy state then takes back.
    m_remembered.ScanStarted();
    ClearDevices();
    m_lastScan.reset();
    m_scanSummary->clear();
    m_scanSummary->setToolTip({});
    EnterBusy();
    if (ILocatorCommand *worker = CreateWorker()) {
        m_scanning = true;
        // The command may outlive the window at exit; then its answers go nowhere.
        worker->PrepareScan([window = QPointer<TFormMain>(this)](const TAnswerList &answers) {
            if (window)
                window->AnswersArrived(answers);
        });
        worker->Start();
    }
    RestoreIdle();
}

void TFormMain::ActionConfigExecute()
{
    if (IsBusy() || !HasSelectedDevice())
        return;
    if (const QList<qsizetype> chosen = SelectedDevices(); chosen.size() > 1) {
        ConfigureSelectedDevices(chosen);
        return;
    }
    if (!m_configDialog)
        return;
    TInfo &entry = m_devices[m_selected];
    if (m_configDialog(entry) != 1)
        return;
    EnterBusy();
    if (ILocatorCommand *worker = CreateWorker()) {
        // The worker keeps its own copy of the settings the dialog left in the entry.
        PrepareConfigCommand(*worker, entry);
        worker->Start();
    }
    RestoreIdle();
}

void TFormMain::ConfigureSelectedDevices(const QList<qsizetype> &chosen)
{
    QList<TInfo> selected;
    for (qsizetype index : chosen)
        selected.append(m_devices.Devices().at(index));
    bool applied = false;
    if (m_configureDevicesDialog) {
        applied = m_configureDevicesDialog(selected, m_devices.Devices());
    } else {
        // The dialog runs its own commands while it is open and modal, as the upgrade dialog
        // does; the window takes no input meanwhile.
        TConfigureDevicesServices services;
        services.CreateCommand = m_services.CreateCommand;
        services.ShowError = m_services.ShowError;
        TConfigureDevicesForm form(services, this);
        applied =
            form.Execute(selected, m_devices.Devices(), m_remembered.Site().Devices().values());
    }
    // The list no longer holds what the devices are.
    if (applied)
        ActionScanExecute();
}

bool TFormMain::RefusedForAddressConflict(const QString &what)
{
    if (!m_devices.InAddressConflict(m_selected))
        return false;
    const TInfo &device = m_devices.Devices().at(m_selected);
    m_services.ShowError(AddressConflictRefusal(
        device, m_devices.DevicesAt(device.IPAddress), what,
        u"Properties, or select them all and press F7 for Configure devices"_s));
    return true;
}

void TFormMain::ActionDropbearExecute()
{
    if (IsBusy() || !HasSelectedDevice() || RefusedForAddressConflict(u"The Dropbear start"_s))
        return;
    EnterBusy();
    if (ILocatorCommand *worker = CreateWorker()) {
        const TInfo &device = m_devices.Devices().at(m_selected);
        PrepareSendAddress(*worker, device.LocalIP);
        worker->PrepareDropbear(device.IPAddress);
        worker->Start();
    }
    RestoreIdle();
}

void TFormMain::ActionHomeExecute()
{
    if (HasSelectedDevice())
        OpenDevicePage(DeviceBaseAddress(m_devices.Devices().at(m_selected)));
}

void TFormMain::ActionAdminExecute()
{
    if (HasSelectedDevice())
        OpenDevicePage(DeviceAdminAddress(m_devices.Devices().at(m_selected)));
}

bool TFormMain::ConfirmSharedAddress()
{
    if (!m_devices.InAddressConflict(m_selected))
        return true;
    const TInfo &device = m_devices.Devices().at(m_selected);
    const QString question = SharedAddressWebWarning(device, m_devices.DevicesAt(device.IPAddress));
    if (m_services.Confirm)
        return m_services.Confirm(question);
    return QMessageBox::warning(this, u"Warning"_s, question, QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No) == QMessageBox::Yes;
}

void TFormMain::ActionUpdateExecute()
{
    if (IsBusy() || !HasSelectedDevice())
        return;
    // Devices that share an address are skipped there with the reason, row by row.
    if (const QList<qsizetype> chosen = SelectedDevices(); chosen.size() > 1) {
        UpgradeSelectedDevices(chosen);
        return;
    }
    if (!m_upgradeDialog || RefusedForAddressConflict(u"An upload"_s))
        return;
    // The dialog runs its own worker while it is open; afterwards the list may no longer hold
    // what the device is, so it is rebuilt.
    if (m_upgradeDialog(m_devices.Devices().at(m_selected)))
        ActionScanExecute();
}

void TFormMain::UpgradeSelectedDevices(const QList<qsizetype> &chosen)
{
    QList<TInfo> selected;
    for (qsizetype index : chosen)
        selected.append(m_devices.Devices().at(index));
    bool started = false;
    if (m_upgradeDevicesDialog) {
        started = m_upgradeDevicesDialog(selected);
    } else {
        TFleetOptions fleet = m_services.Fleet;
        if (!fleet.RunProcess)
            fleet.RunProcess = m_services.RunProcess;
        // Modal, with its own commands, as the dialog for one device.
        TUpgradeDevicesForm form({std::move(fleet), m_services.ShowError, {}, {}}, this);
        started = form.Execute(selected, m_devices.Devices());
    }
    if (started)
        ActionScanExecute();
}

void TFormMain::ActionPrintMacExecute()
{
    if (!HasSelectedDevice())
        return;
    const TInfo device = m_devices.Devices().at(m_selected);
    const TLabelPrinter print =
        m_services.PrintLabel ? m_services.PrintLabel : PrintMacLabelOnDefaultPrinter;

    TPrintAndLogResult job;
    {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        job = PrintAndLogMacLabel(
            device, m_title, m_macFileName,
            [&](const QString &title, const QString &mac, const std::function<void()> &whileOpen) {
                return print(title, {mac, font().family()}, whileOpen).Error;
            });
    }

    // Reported once the page has gone and the cursor is back.
    if (!job.PrintError.isEmpty())
        m_services.ShowError(job.PrintError);
    if (!job.LogTried)
        return;
    if (job.Logged.Outcome == TMacLogOutcome::AlreadyLogged) {
        if (m_services.ShowWarning)
            m_services.ShowWarning(MacAlreadyLoggedText());
        else
            QMessageBox::warning(this, u"Warning"_s, MacAlreadyLoggedText(), QMessageBox::Ok);
    } else if (job.Logged.Outcome == TMacLogOutcome::Failed) {
        m_services.ShowError(job.Logged.Error);
    }
}

void TFormMain::ActionOptionsExecute()
{
    QString macFileName = m_macFileName;
    const int result = m_services.OptionsDialog ? m_services.OptionsDialog(macFileName)
                                                : TOptionsForm::Execute(this, macFileName);
    if (result != 1)
        return;
    // Taken as it is: an empty or unusable path shows when the log is next written.
    m_macFileName = macFileName;
    SaveSettings();
}

void TFormMain::ActionSaveListExecute()
{
    if (IsBusy())
        return;
    const QString path = m_saveListDialog ? m_saveListDialog() : ChooseDeviceListFile(this);
    if (path.isEmpty())
        return;
    if (const auto error = SaveDeviceList(path, m_devices.Devices(), m_lastScan))
        m_services.ShowError(*error);
}

void TFormMain::MenuAboutClick()
{
    TFormAbout about(this, {m_title, m_services.OpenUrl, {}});
    about.Execute();
}

void TFormMain::MenuExitClick()
{
    // Nothing waits for a running command: it detaches itself when the application quits.
    m_exiting = true;
    close();
    QCoreApplication::quit();
}

bool TFormMain::FlushArpCache()
{
    if (const auto error =
            FlushArpCacheBeforeConnecting(m_services.RunProcess, m_arpToolMissingSaid)) {
        m_services.ShowError(*error);
        return false;
    }
    return true;
}

void TFormMain::OpenDevicePage(const QString &address)
{
    // Whichever of the devices at a shared address answers first gets the browser.
    if (ConfirmSharedAddress() && FlushArpCache())
        m_services.OpenUrl(QUrl(address));
}

void TFormMain::EnterBusy()
{
    EnableActions(false);
    if (!m_hourglass) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_hourglass = true;
    }
}

ILocatorCommand *TFormMain::CreateWorker()
{
    m_worker = m_services.CreateCommand();
    if (!m_worker)
        return nullptr;
    DisableCloseBox();
    connect(m_worker, &ILocatorCommand::Terminated, this, &TFormMain::WorkerTerminated);
    return m_worker;
}

void TFormMain::WorkerTerminated(const TCommandOutcome &outcome)
{
    // The error is shown while the window is still busy, before it returns to idle. A watch
    // that has scanned well before says a failed scan in its status instead: an error box at
    // every interval would stop a technician who left the window watching.
    const bool watchSaysIt = m_scanning && m_watch->IsWatching() && m_watch->HasScanned();
    if (outcome.Failed() && !watchSaysIt)
        m_services.ShowError(outcome.Message);
    // A scan that failed has its error box; a summary would only claim that nothing answered.
    const bool scanEnded = std::exchange(m_scanning, false);
    if (scanEnded && !outcome.Failed()) {
        m_lastScan = SummarizeScan(outcome, m_devices);
        const QString summary = FormatScanSummary(*m_lastScan);
        m_scanSummary->setText(summary);
        m_scanSummary->setToolTip(summary);
    }
    m_worker = nullptr;
    if (scanEnded)
        SiteScanEnded(outcome.Failed() ? std::optional<QString>(outcome.Message) : std::nullopt);
    RestoreIdle();
}

void TFormMain::RestoreIdle()
{
    if (IsBusy())
        return;
    EnableCloseBox();
    EnableActions(true);
    if (m_hourglass) {
        QGuiApplication::restoreOverrideCursor();
        m_hourglass = false;
    }
    m_ui->ActionScan->setEnabled(true);
}
