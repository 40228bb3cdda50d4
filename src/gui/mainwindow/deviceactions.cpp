/*
 * Connects each device action to its handler and carries it out on the device at m_selected in the
 * shared device list. Actions that send to the device go through the command runner: Begin()
 * enters the busy state, and Return() follows each Begin(). Update and Configure hand several
 * highlighted devices to their own dialogs instead. A single-device Properties change keeps the
 * device as it was and the settings sent until the runner reports the command's end, then records
 * them in the site. Home and Administration open a browser page after a shared-address check and
 * an ARP cache flush.
 */
#include "gui/mainwindow/deviceactions.h"

#include "gui/config/configuredevicesform.h"
#include "gui/language/translations.h"
#include "gui/mainwindow/commandrunner.h"
#include "gui/upgrade/upgradedevicesform.h"

#include "core/config/configcommand.h"
#include "core/config/settingsevents.h"
#include "core/devices/addressconflict.h"
#include "core/devices/devicetypes.h"
#include "core/devices/webaddress.h"
#include "core/locator/optionaccess.h"
#include "core/maclog/maclog.h"
#include "core/maclog/printandlog.h"
#include "core/upgrade/upgradeevents.h"

#include <QAction>
#include <QGuiApplication>
#include <QHash>
#include <QMessageBox>
#include <QScopeGuard>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

// What the Properties dialog sent: every setting it shows, as it left them in the entry.
TConfigChanges SentChanges(const TOptions &options)
{
    // Each field is read back from the options the dialog wrote: flag bits from the one Flags
    // slot, addresses and port from their own slots.
    const TOptionValue &flags = options[OptionSlot::Flags];
    TConfigChanges changes;
    changes.Dhcp = GetOptionBit(flags, OptionFlag::Dhcp);
    changes.IPAddress = GetOptionAddress(options[OptionSlot::IPAddress]);
    changes.SubnetMask = GetOptionAddress(options[OptionSlot::SubnetMask]);
    changes.Gateway = GetOptionAddress(options[OptionSlot::Gateway]);
    changes.Dns1 = GetOptionAddress(options[OptionSlot::Dns1]);
    changes.Dns2 = GetOptionAddress(options[OptionSlot::Dns2]);
    changes.LumiroAuthorized = GetOptionBit(flags, OptionFlag::LumiroAuthorized);
    changes.HttpsAccess = GetOptionBit(flags, OptionFlag::HttpsAccess);
    changes.Port = GetOptionInteger(options[OptionSlot::HttpPort]);
    return changes;
}

QString OutcomeText(const TCommandOutcome &outcome)
{
    if (outcome.Failed())
        return u"Failed: "_s + outcome.Message;
    // Not "Applied": in the site's history that word is a bulk set-up's, for settings a rescan
    // showed the device answering with. This change was only taken; nothing looked again.
    return outcome.Acknowledged ? u"Acknowledged"_s : u"Not acknowledged"_s;
}

} // namespace

TDeviceActions::TDeviceActions(TActions actions, TContext context, QObject *parent)
    : QObject(parent), m_actions(actions), m_context(std::move(context))
{
    const std::pair<QAction *, void (TDeviceActions::*)()> handlers[] = {
        {m_actions.Config, &TDeviceActions::ActionConfigExecute},
        {m_actions.Home, &TDeviceActions::ActionHomeExecute},
        {m_actions.Admin, &TDeviceActions::ActionAdminExecute},
        {m_actions.Update, &TDeviceActions::ActionUpdateExecute},
        {m_actions.PrintMac, &TDeviceActions::ActionPrintMacExecute},
        {m_actions.Dropbear, &TDeviceActions::ActionDropbearExecute},
    };
    for (const auto &[action, handler] : handlers)
        connect(action, &QAction::triggered, this, handler);
    // CommandEnded fires for every command the runner ends, not only Properties; the handler tells
    // them apart by m_configSent.
    connect(m_context.Commands, &TCommandRunner::CommandEnded, this, &TDeviceActions::CommandEnded);
}

bool TDeviceActions::IsBusy() const
{
    return m_context.Commands->IsBusy();
}

bool TDeviceActions::HasSelectedDevice() const
{
    // Guards every use of m_selected as an index: -1, or an index past a list that was cleared or
    // shrank, means no device.
    return m_selected >= 0 && m_selected < m_context.Devices->size();
}

void TDeviceActions::EnableActions(bool enable)
{
    const TEditionSettings &edition = Edition();
    const bool device = enable && HasSelectedDevice();
    // The type is read only for a real device; with none, every action below is off through
    // `device` anyway.
    const quint32 type = device ? m_context.Devices->Devices().at(m_selected).TypeCode() : 0;
    m_actions.Config->setEnabled(device);
    m_actions.Home->setEnabled(device && DeviceWebAccess(type) != 0);
    m_actions.Admin->setEnabled(device && DeviceWebAccess(type) != 0);
    m_actions.Update->setEnabled(device && edition.UpdateEnabled);
    m_actions.PrintMac->setEnabled(device && edition.MacLabelEnabled);
    m_actions.Dropbear->setEnabled(device && DeviceHasDropbear(type) && edition.DropbearEnabled);
}

void TDeviceActions::ActionConfigExecute()
{
    // A running command blocks a second one, as the runner holds one worker at a time.
    if (IsBusy() || !HasSelectedDevice())
        return;
    // With more than one row highlighted, Configure goes to the bulk dialog instead of Properties.
    if (const QList<qsizetype> chosen = m_context.SelectedDevices(); chosen.size() > 1) {
        ConfigureSelectedDevices(chosen);
        return;
    }
    if (!m_configDialog)
        return;
    TInfo &entry = (*m_context.Devices)[m_selected];
    // Copied before the dialog, which edits the entry in place, so the record can show both the
    // old and the sent settings.
    const TInfo before = entry;
    // Any result other than 1 sends nothing and records nothing.
    if (m_configDialog(entry) != 1)
        return;
    if (ILocatorCommand *worker = m_context.Commands->Begin()) {
        // The worker keeps its own copy of the settings the dialog left in the entry.
        PrepareConfigCommand(*worker, entry);
        // Set only once a worker exists, so a failed Begin() leaves nothing for CommandEnded to
        // record.
        m_configSent.emplace(before, entry);
        worker->Start();
    }
    // Called whether or not a worker was made: with one running, the runner stays busy until it
    // terminates; with none, it goes straight back to idle.
    m_context.Commands->Return();
}

void TDeviceActions::CommandEnded(const TCommandOutcome &outcome)
{
    if (!m_configSent)
        return;
    // Taken and cleared in one step, so the change is recorded once and a later command's end,
    // Dropbear for instance, finds nothing.
    const std::pair<TInfo, TInfo> configured = *std::exchange(m_configSent, std::nullopt);
    const TInfo &before = configured.first;
    const TInfo &sent = configured.second;
    m_context.RecordEvents([&](const QString &technician, const QDateTime &when) {
        return QList<TSiteEvent>{PropertiesSettingsEvent(before, SentChanges(sent.Options),
                                                         OutcomeText(outcome), technician, when)};
    });
}

void TDeviceActions::ConfigureSelectedDevices(const QList<qsizetype> &chosen)
{
    const TDeviceList &devices = *m_context.Devices;
    QList<TInfo> selected;
    for (qsizetype index : chosen)
        selected.append(devices.Devices().at(index));
    bool applied = false;
    if (m_configureDevicesDialog) {
        applied = m_configureDevicesDialog(selected, devices.Devices());
    } else {
        // The dialog runs its own commands while it is open and modal, as the upgrade dialog
        // does; the window takes no input meanwhile.
        TConfigureDevicesServices services;
        services.CreateCommand = m_context.Services->CreateCommand;
        services.ShowError = m_context.Services->ShowError;
        TConfigureDevicesForm form(services, m_context.Window);
        applied = form.Execute(selected, devices.Devices(), m_context.SiteDevices());
        // Events are recorded only when the form reports the settings applied, built from the rows
        // the form holds after it closed.
        if (applied)
            m_context.RecordEvents([&form](const QString &technician, const QDateTime &when) {
                return BulkSettingsEvents(form.Rows(), technician, when);
            });
    }
    // The list no longer holds what the devices are.
    if (applied)
        m_context.Rescan();
}

bool TDeviceActions::RefusedForAddressConflict(const QString &what)
{
    const TDeviceList &devices = *m_context.Devices;
    // No conflict means nothing to refuse; with one, the error names the devices at that address
    // and where to go instead.
    if (!devices.InAddressConflict(m_selected))
        return false;
    const TInfo &device = devices.Devices().at(m_selected);
    m_context.Services->ShowError(AddressConflictRefusal(
        device, devices.DevicesAt(device.IPAddress), what,
        tr("Properties, or select them all and press F7 for Configure devices")));
    return true;
}

void TDeviceActions::ActionDropbearExecute()
{
    // The conflict check comes last, so a refusal is shown only when the action could otherwise
    // run.
    if (IsBusy() || !HasSelectedDevice() || RefusedForAddressConflict(tr("The Dropbear start")))
        return;
    if (ILocatorCommand *worker = m_context.Commands->Begin()) {
        const TInfo &device = m_context.Devices->Devices().at(m_selected);
        // The command is told which local address to send from and the device address it targets.
        PrepareSendAddress(*worker, device.LocalIP);
        worker->PrepareDropbear(device.IPAddress);
        worker->Start();
    }
    m_context.Commands->Return();
}

void TDeviceActions::ActionHomeExecute()
{
    // No busy check: opening a page sends no locator command.
    if (HasSelectedDevice())
        OpenDevicePage(DeviceBaseAddress(m_context.Devices->Devices().at(m_selected)));
}

void TDeviceActions::ActionAdminExecute()
{
    if (HasSelectedDevice())
        OpenDevicePage(DeviceAdminAddress(m_context.Devices->Devices().at(m_selected)));
}

bool TDeviceActions::ConfirmSharedAddress()
{
    const TDeviceList &devices = *m_context.Devices;
    if (!devices.InAddressConflict(m_selected))
        return true;
    const TInfo &device = devices.Devices().at(m_selected);
    const QString question = SharedAddressWebWarning(device, devices.DevicesAt(device.IPAddress));
    // An injected Confirm answers in place of the message box; the box defaults to No, so pressing
    // Enter leaves the page closed.
    if (m_context.Services->Confirm)
        return m_context.Services->Confirm(question);
    return QMessageBox::warning(m_context.Window, tr("Warning"), question,
                                QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No) == QMessageBox::Yes;
}

void TDeviceActions::ActionUpdateExecute()
{
    if (IsBusy() || !HasSelectedDevice())
        return;
    // Devices that share an address are skipped there with the reason, row by row.
    if (const QList<qsizetype> chosen = m_context.SelectedDevices(); chosen.size() > 1) {
        UpgradeSelectedDevices(chosen);
        return;
    }
    // Without an upgrade dialog set, a single-device Update does nothing.
    if (!m_upgradeDialog || RefusedForAddressConflict(tr("An upload")))
        return;
    // The dialog runs its own worker while it is open; afterwards the list may no longer hold
    // what the device is, so it is rebuilt.
    if (m_upgradeDialog(m_context.Devices->Devices().at(m_selected)))
        m_context.Rescan();
}

void TDeviceActions::UpgradeSelectedDevices(const QList<qsizetype> &chosen)
{
    QList<TInfo> selected;
    for (qsizetype index : chosen)
        selected.append(m_context.Devices->Devices().at(index));
    bool started = false;
    if (m_upgradeDevicesDialog) {
        started = m_upgradeDevicesDialog(selected);
    } else {
        // A copy of the fleet options; the window's process runner fills in only when the fleet
        // options bring none.
        TFleetOptions fleet = m_context.Services->Fleet;
        if (!fleet.RunProcess)
            fleet.RunProcess = m_context.Services->RunProcess;
        // Modal, with its own commands, as the dialog for one device.
        TUpgradeDevicesServices services;
        services.Fleet = std::move(fleet);
        services.ShowError = m_context.Services->ShowError;
        TUpgradeDevicesForm form(std::move(services), m_context.Window);
        // Each device's outcome as the run ends: a retry that changes it is recorded as a
        // second attempt, an outcome that stays is not recorded again. Once more when the
        // dialog closes, as closing while devices are verified ends their rows.
        QHash<quint64, QString> recorded;
        // `recorded` maps each MAC to the last outcome written, shared by every call of `record`
        // for this dialog.
        const auto record = [this, &form, &recorded] {
            m_context.RecordEvents([&form, &recorded](const QString &technician,
                                                      const QDateTime &when) {
                QList<TSiteEvent> changed;
                for (const TSiteEvent &event : UpgradeEvents(form.Run(), technician, when)) {
                    // Example: a first run ends with device A failed, so A is written; a retry
                    // that succeeds writes A again; closing the dialog afterwards finds A
                    // unchanged and writes nothing.
                    if (recorded.contains(event.MAC) && recorded.value(event.MAC) == event.Outcome)
                        continue;
                    recorded.insert(event.MAC, event.Outcome);
                    changed.append(event);
                }
                return changed;
            });
        };
        // Recorded at each run's end while the dialog stays open, as a retry can follow.
        connect(&form, &TUpgradeDevicesForm::RunEnded, this, record);
        started = form.Execute(selected, m_context.Devices->Devices());
        // Once more after the dialog closes, but only if a run was ever started.
        if (form.Started())
            record();
    }
    if (started)
        m_context.Rescan();
}

void TDeviceActions::ActionPrintMacExecute()
{
    if (!HasSelectedDevice())
        return;
    const TInfo device = m_context.Devices->Devices().at(m_selected);
    const TFormMainServices &services = *m_context.Services;
    const TLabelPrinter print =
        services.PrintLabel ? services.PrintLabel : PrintMacLabelOnDefaultPrinter;
    const QString fontFamily = m_context.Window->font().family();

    TPrintAndLogResult job;
    {
        // The wait cursor is pushed for the print and log only; the guard pops it when the block
        // ends, however it is left.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        job = PrintAndLogMacLabel(
            device, m_context.Title, m_context.MacFileName(),
            [&](const QString &title, const QString &mac, const std::function<void()> &whileOpen) {
                return print(title, {mac, fontFamily}, whileOpen).Error;
            });
    }

    // Reported once the page has gone and the cursor is back.
    if (!job.PrintError.isEmpty())
        services.ShowError(job.PrintError);
    if (!job.LogTried)
        return;
    // A MAC already in the log is a warning, through the injected display if there is one; a
    // failed write is an error.
    if (job.Logged.Outcome == TMacLogOutcome::AlreadyLogged) {
        if (services.ShowWarning)
            services.ShowWarning(TCoreText::Translated(MacAlreadyLoggedText()));
        else
            QMessageBox::warning(m_context.Window, tr("Warning"),
                                 TCoreText::Translated(MacAlreadyLoggedText()), QMessageBox::Ok);
    } else if (job.Logged.Outcome == TMacLogOutcome::Failed) {
        services.ShowError(job.Logged.Error);
    }
}

bool TDeviceActions::FlushArpCache()
{
    // An error from the flush is shown, and the page is not opened.
    if (const auto error =
            FlushArpCacheBeforeConnecting(m_context.Services->RunProcess, m_arpToolMissingSaid)) {
        m_context.Services->ShowError(*error);
        return false;
    }
    return true;
}

// The shared-address question comes first, so declining it flushes nothing.
void TDeviceActions::OpenDevicePage(const QString &address)
{
    // Whichever of the devices at a shared address answers first gets the browser.
    if (ConfirmSharedAddress() && FlushArpCache())
        m_context.Services->OpenUrl(QUrl(address));
}
