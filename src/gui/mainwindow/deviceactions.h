#pragma once

#include "gui/mainwindow/formmainservices.h"
#include "gui/site/eventmaker.h"

#include "core/devices/devicelist.h"
#include "core/devices/remembereddevice.h"

#include <QObject>

class QAction;
class QWidget;
class TCommandRunner;

// Shows the upgrade dialog for a copy of the device; true when the window is to scan again.
using TUpgradeDialog = std::function<bool(const TInfo &device)>;
// Shows "Upgrade devices" for the selected devices, in the grid's order; true when a run
// started, so that the window scans again.
using TUpgradeDevicesDialog = std::function<bool(const QList<TInfo> &devices)>;

// The actions on the selected device (Configure, Home, Administration, Update, Start Dropbear,
// Print MAC Address): what each does, and when each is enabled.
class TDeviceActions final : public QObject
{
    Q_OBJECT

public:
    struct TActions
    {
        QAction *Config = nullptr;
        QAction *Home = nullptr;
        QAction *Admin = nullptr;
        QAction *Update = nullptr;
        QAction *PrintMac = nullptr;
        QAction *Dropbear = nullptr;
    };
    // What the actions reach beyond the selected device.
    struct TContext
    {
        QWidget *Window = nullptr; // the dialogs' parent; its font prints the label
        TFormMainServices *Services = nullptr;
        TCommandRunner *Commands = nullptr;
        TDeviceList *Devices = nullptr;
        QString Title;
        // The highlighted devices, in the grid's order.
        std::function<QList<qsizetype>()> SelectedDevices;
        // The devices remembered by the site, for "Configure devices".
        std::function<QList<TSiteDevice>()> SiteDevices;
        std::function<QString()> MacFileName;
        // Scans again, as after a command that changed what the devices are.
        std::function<void()> Rescan;
        // Records in the open site what a flow did to the devices.
        std::function<void(const TEventMaker &make)> RecordEvents;
    };

    TDeviceActions(TActions actions, TContext context, QObject *parent = nullptr);

    void SetConfigDialog(TConfigDialog dialog) { m_configDialog = std::move(dialog); }
    void SetUpgradeDialog(TUpgradeDialog dialog) { m_upgradeDialog = std::move(dialog); }
    void SetUpgradeDevicesDialog(TUpgradeDevicesDialog dialog)
    {
        m_upgradeDevicesDialog = std::move(dialog);
    }
    void SetConfigureDevicesDialog(TConfigureDevicesDialog dialog)
    {
        m_configureDevicesDialog = std::move(dialog);
    }

    // The index in the device list of the device the actions work on; -1 for none.
    void Select(int device) { m_selected = device; }
    int Selected() const { return m_selected; }
    bool HasSelectedDevice() const;
    // Enabled as the selected device allows; all off with `enable` false.
    void EnableActions(bool enable);

private:
    void ActionConfigExecute();
    void ActionHomeExecute();
    void ActionAdminExecute();
    void ActionDropbearExecute();
    void ActionUpdateExecute();
    void ActionPrintMacExecute();

    bool IsBusy() const;
    // The end of the Properties change: its outcome goes into the site.
    void CommandEnded(const TCommandOutcome &outcome);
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

    TActions m_actions;
    TContext m_context;
    TConfigDialog m_configDialog;
    TUpgradeDialog m_upgradeDialog;
    TUpgradeDevicesDialog m_upgradeDevicesDialog;
    TConfigureDevicesDialog m_configureDevicesDialog;
    int m_selected = 0;
    // The device as it was and the settings sent, while a Properties change runs.
    std::optional<std::pair<TInfo, TInfo>> m_configSent;
    bool m_arpToolMissingSaid = false;
};
