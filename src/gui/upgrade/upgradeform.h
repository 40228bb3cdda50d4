#pragma once

#include "core/devices/deviceinfo.h"
#include "core/devices/hiddenprocess.h"
#include "core/locator/locatorcommand.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>

class TIPEdit;
struct TUpgradeCheck;

namespace Ui {
class TUpgradeForm;
}

// Everything through which the upgrade dialog reaches beyond itself. An empty member gets the
// program's own: the locator worker, a hidden child process, an error box over the dialog and
// the warning dialog. Tests hand in fakes.
struct TUpgradeFormServices
{
    TLocatorCommandFactory CreateCommand;
    TProcessRunner RunProcess;
    std::function<void(const QString &)> ShowError;
    // Asks before an upgrade in the editions that want it; true when the user chose to go on.
    std::function<bool()> ConfirmWarning;
};

// The "Upgrade" dialog: sends one file to one device, a firmware image, a configuration list's
// files or an archive, by the way the device's type is upgraded. Created once and reused: the
// chosen file and the file dialog's folder stay from one use to the next. While the upload runs
// the dialog cannot be closed; its end closes the dialog.
class TUpgradeForm final : public QDialog
{
    Q_OBJECT

public:
    explicit TUpgradeForm(TUpgradeFormServices services = {}, QWidget *parent = nullptr);
    ~TUpgradeForm() override;

    // Shows the dialog modally for a copy of the device. True when the user pressed Upgrade
    // past the warning, whether or not the file was then accepted and sent: the caller's list
    // may no longer hold what the device is, so it scans again.
    bool Execute(const TInfo &device);

    // An upload runs; the dialog cannot be closed.
    bool IsRunning() const { return m_running; }

    // Escape and the close box: Cancel while nothing runs, nothing while an upload runs.
    void reject() override;

private:
    void FormCreate();
    void UpdateUpgradeButton();
    void UpgradeFileChange();
    void CancelBtnClick();
    void UpgradeBtnClick();
    void StartUpgradeWorker(const TUpgradeCheck &check);
    void WorkerProgress(const QString &text, int percent, bool done);
    void WorkerTerminated(const TCommandOutcome &outcome);

    bool FlushArpCache();
    void SetHourglass(bool on);

    std::unique_ptr<Ui::TUpgradeForm> m_ui;
    TUpgradeFormServices m_services;
    TIPEdit *AddressEdit = nullptr;
    TInfo m_deviceInfo;
    bool m_upgradeStarted = false;
    bool m_running = false;
    bool m_hourglass = false;
    bool m_arpToolMissingSaid = false;
    QString m_sentFile;
    QPointer<ILocatorCommand> m_worker;
};
