#pragma once

#include "core/devices/deviceinfo.h"
#include "core/upgrade/firmwarecatalogue.h"
#include "core/upgrade/fleetupgrade.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class TFleetTableModel;

namespace Ui {
class TUpgradeDevicesForm;
}

// Everything through which the dialog reaches beyond itself. An empty function gets the
// program's own: an error box over the dialog, the warning dialog and the file dialog; the
// run's options default to the program's own commands and waits. Tests hand in fakes.
struct TUpgradeDevicesServices
{
    TFleetOptions Fleet;
    std::function<void(const QString &)> ShowError;
    // Asks before an upgrade in the editions that want it; true when the user chose to go on.
    std::function<bool()> ConfirmWarning;
    // Asks where to save the report; an empty path when the user cancelled.
    std::function<QString()> ChooseReportFile;
    // Asks before closing while `verifying` devices are still looked for after their upload;
    // true when the user chose to close anyway.
    std::function<bool(int verifying)> ConfirmCloseWhileVerifying;
    // Asks for a firmware catalogue; an empty path when the user cancelled.
    std::function<QString()> ChooseCatalogueFile;
};

// The "Upgrade devices" dialog: one file for several selected devices. Each row shows a
// device, what the upgrade rules say of the file for it before anything is sent, and then where
// it stands and how it came back. The expected version, and whether to verify at all, are
// chosen with the file; a catalogue gives each device the file of its type instead, and the run
// may take one device of each type first. One run per opening, with retries of the rows that
// failed; while uploads run the dialog cannot be closed, and Stop lets the uploads under way
// finish; once only the devices' restarts are awaited, it closes after a confirmation and
// reports those devices as not verified.
class TUpgradeDevicesForm final : public QDialog
{
    Q_OBJECT

public:
    explicit TUpgradeDevicesForm(TUpgradeDevicesServices services = {}, QWidget *parent = nullptr);
    ~TUpgradeDevicesForm() override;

    // Shows the dialog modally for the devices, in the grid's order. True when a run started,
    // so that the caller's list no longer holds what the devices are.
    // `answering`: every device the last scan saw; an address one of them holds too is no
    // chosen device's alone.
    bool Execute(const QList<TInfo> &devices, const QList<TInfo> &answering = {});

    // The first step of Execute, for a caller that shows the dialog otherwise.
    void SetDevices(const QList<TInfo> &devices, const QList<TInfo> &answering = {});
    const TFleetUpgrade &Run() const { return *m_run; }
    bool IsRunning() const;
    // A run started since the devices were set.
    bool Started() const { return m_started; }
    QString StatusText() const;

    // Escape, Close and the close box close the dialog unless a run is under way.
    void reject() override;

Q_SIGNALS:
    // The run or a retry has ended; every row that was started has its outcome.
    void RunEnded();

private:
    void UpgradeFileChange();
    void CatalogueClick();
    // Whether Start has what it sends: an existing file, or a catalogue.
    bool HasFiles() const;
    void StartClick();
    void StopClick();
    void RetryClick();
    void SaveReportClick();
    void RunRowChanged(int row);
    void RunFinished();
    void Launched(const std::optional<QString> &refusal);
    void UpdateEnabled();
    void FitColumns();
    bool HasFailedRows() const;

    std::unique_ptr<Ui::TUpgradeDevicesForm> m_ui;
    TUpgradeDevicesServices m_services;
    TFleetUpgrade *m_run = nullptr;
    TFleetTableModel *m_model = nullptr;
    QList<TInfo> m_devices;
    QList<TInfo> m_answering;
    // "Use a catalogue...": each device's file and version from it, in place of the one file.
    std::optional<TFirmwareCatalogue> m_catalogue;
    bool m_started = false;
    bool m_stopping = false;
    bool m_closeBoxEnabled = true;
};
