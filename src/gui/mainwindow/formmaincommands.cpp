// The main window's own commands: the scan, the end of every command, the list, the Options
// dialog, the about box and the program's end.
#include "gui/mainwindow/formmain.h"

#include "ui_formmain.h"

#include "gui/branding/formabout.h"
#include "gui/mainwindow/commandrunner.h"
#include "gui/mainwindow/devicetablemodel.h"
#include "gui/mainwindow/savelistdialog.h"
#include "gui/mainwindow/scansummarytext.h"
#include "gui/options/optionsform.h"

#include "core/devices/devicelistfile.h"
#include "core/settings/languagesetting.h"
#include "core/settings/techniciansetting.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>

using namespace Qt::StringLiterals;

bool TFormMain::ActionScanExecute()
{
    if (IsBusy())
        return false;
    // Emptied first: the grid's rows going away re-enable the actions for the current row,
    // which the busy state then takes back.
    m_site->ScanStarted();
    ClearDevices();
    m_lastScan.reset();
    m_scanSummary->clear();
    m_scanSummary->setToolTip({});
    if (ILocatorCommand *worker = m_commands->Begin()) {
        m_scanning = true;
        // The command may outlive the window at exit; then its answers go nowhere.
        worker->PrepareScan([window = QPointer<TFormMain>(this)](const TAnswerList &answers) {
            if (window)
                window->AnswersArrived(answers);
        });
        worker->Start();
    }
    m_commands->Return();
    return true;
}

void TFormMain::CommandEnding(const TCommandOutcome &outcome)
{
    // The error is shown while the window is still busy, before it returns to idle. A watch
    // says a failed scan in its status instead.
    const bool watchSaysIt = m_scanning && m_site->SaysScanFailures();
    if (outcome.Failed() && !watchSaysIt)
        m_services.ShowError(outcome.Message);
    // A scan that failed has its error box; a summary would only claim that nothing answered.
    if (m_scanning && !outcome.Failed()) {
        m_lastScan = SummarizeScan(outcome, m_devices);
        const QString summary = TScanSummaryText::Format(*m_lastScan);
        m_scanSummary->setText(summary);
        m_scanSummary->setToolTip(summary);
    }
}

void TFormMain::CommandEnded(const TCommandOutcome &outcome)
{
    if (!std::exchange(m_scanning, false))
        return;
    m_site->ScanEnded(m_devices.Devices(), m_lastScan,
                      outcome.Failed() ? std::optional<QString>(outcome.Message) : std::nullopt);
}

void TFormMain::ActionOptionsExecute()
{
    // The language is kept for the next start: the window's texts were made in the one it
    // started in.
    TOptionsValues values{m_macFileName, ReadTechnicianSetting(m_title),
                          ReadLanguageSetting(m_title)};
    const int result = m_services.OptionsDialog
                           ? m_services.OptionsDialog(values.MacFileName, values.Technician)
                           : TOptionsForm::Execute(this, values);
    if (result != 1)
        return;
    // Taken as it is: an empty or unusable path shows when the log is next written.
    m_macFileName = values.MacFileName;
    SaveSettings();
    if (!m_services.OptionsDialog)
        WriteLanguageSetting(m_title, values.Language);
    // An empty name is the login name again.
    WriteTechnicianSetting(m_title, values.Technician);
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
