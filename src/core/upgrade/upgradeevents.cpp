#include "core/upgrade/upgradeevents.h"

#include "core/locator/optionvalue.h"
#include "core/upgrade/fleetupgrade.h"

using namespace Qt::StringLiterals;

namespace {

// Whether something was done to the device: a file went out, or its attempt ended.
bool WasAttempted(TFleetState state)
{
    return IsFleetOutcome(state) && state != TFleetState::Skipped &&
           state != TFleetState::NotStarted;
}

// The outcome as the run's report shows it; a failure carries its reason, a success needs none
// (its note only repeats the versions).
QString OutcomeText(const TFleetRow &row)
{
    const QString state = FleetStateText(row.State);
    if (IsFleetSuccess(row.State) || row.Note.isEmpty())
        return state;
    return state + u": "_s + row.Note;
}

} // namespace

QList<TSiteEvent> UpgradeEvents(const TFleetUpgrade &run, const QString &technician,
                                const QDateTime &when)
{
    QList<TSiteEvent> events;
    for (const TFleetRow &row : run.Rows()) {
        if (!WasAttempted(row.State))
            continue;
        TSiteEvent event;
        event.What = TSiteEvent::Kind::Upgrade;
        event.Time = when.toUTC();
        event.Technician = technician;
        event.MAC = row.Device.MAC;
        event.Name = row.Name();
        event.IP = row.Device.IPAddress;
        event.TypeName = row.TypeName();
        event.Outcome = OutcomeText(row);
        event.File = row.FileName;
        event.Sha256 = row.Sha256;
        event.FirmwareBefore = row.FirmwareBefore;
        event.FirmwareAfter = row.FirmwareAfter;
        events.append(event);
    }
    return events;
}

QList<TInfo> DevicesAfterUpgrade(const TFleetUpgrade &run)
{
    QList<TInfo> devices;
    for (const TFleetRow &row : run.Rows()) {
        if (!WasAttempted(row.State) || row.FirmwareAfter.isEmpty() || row.Device.MAC == 0)
            continue;
        TInfo device = row.Device;
        device.Options[OptionSlot::FirmwareVersion] = TOptionValue::fromText(row.FirmwareAfter);
        if (!row.AddressAfter.isEmpty())
            device.IPAddress = row.AddressAfter;
        devices.append(device);
    }
    return devices;
}
