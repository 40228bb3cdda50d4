/*
 * Turns configuration changes into the site's Settings events. Fields pairs each setting's name
 * with whether the changes give it and a function that renders it from options. SettingChangesOf
 * renders each given field before and after the changes are applied, and keeps only those that
 * differ. SettingsEvent wraps that list with the device's identity, and the bulk and properties
 * entry points build on it; DevicesAfterSettings separately lists the applied rows' devices with
 * what they were sent.
 */
#include "core/config/settingsevents.h"

#include "core/config/bulkreport.h"
#include "core/locator/optionaccess.h"

using namespace Qt::StringLiterals;

namespace {

QString AddressText(const TOptionValue &slot)
{
    // An empty slot gives "", so a setting the device did not report shows as blank and not as a
    // parsed address.
    return slot.isEmpty() ? QString() : GetOptionAddress(slot);
}

QString BitText(const TOptionValue &slot, int bit)
{
    if (slot.isEmpty())
        return {};
    return GetOptionBit(slot, bit) ? u"on"_s : u"off"_s;
}

struct TSettingField
{
    QString Name;
    bool Given; // whether the changes set it
    // A plain function pointer works because the lambdas in Fields capture nothing.
    QString (*Text)(const TOptions &options);
};

QList<TSettingField> Fields(const TConfigChanges &c)
{
    using namespace OptionSlot;
    // The order of this list is the order of the changes in each event.
    return {
        {u"IP address"_s, c.IPAddress.has_value(),
         [](const TOptions &o) { return AddressText(o[IPAddress]); }},
        {u"Subnet mask"_s, c.SubnetMask.has_value(),
         [](const TOptions &o) { return AddressText(o[SubnetMask]); }},
        {u"Gateway"_s, c.Gateway.has_value(),
         [](const TOptions &o) { return AddressText(o[Gateway]); }},
        {u"DNS 1"_s, c.Dns1.has_value(), [](const TOptions &o) { return AddressText(o[Dns1]); }},
        {u"DNS 2"_s, c.Dns2.has_value(), [](const TOptions &o) { return AddressText(o[Dns2]); }},
        {u"DHCP"_s, c.Dhcp.has_value(),
         [](const TOptions &o) { return BitText(o[Flags], OptionFlag::Dhcp); }},
        {u"HTTP port"_s, c.Port.has_value(),
         [](const TOptions &o) {
             // An HttpPort slot holding 8080 renders as "8080"; an empty slot renders as "".
             return o[HttpPort].isEmpty() ? QString()
                                          : QString::number(GetOptionInteger(o[HttpPort]));
         }},
        {u"HTTPS access"_s, c.HttpsAccess.has_value(),
         [](const TOptions &o) { return BitText(o[Flags], OptionFlag::HttpsAccess); }},
        {u"Lumiro authorized"_s, c.LumiroAuthorized.has_value(),
         [](const TOptions &o) { return BitText(o[Flags], OptionFlag::LumiroAuthorized); }},
    };
}

TSiteEvent SettingsEvent(const TInfo &device, const TConfigChanges &changes, const QString &outcome,
                         const QString &technician, const QDateTime &when)
{
    TSiteEvent event;
    event.What = TSiteEvent::Kind::Settings;
    // The event time is stored in UTC, whatever zone `when` is in.
    event.Time = when.toUTC();
    event.Technician = technician;
    event.MAC = device.MAC;
    event.Name = device.Options[OptionSlot::DeviceName].toText();
    event.IP = device.IPAddress;
    event.TypeName = device.Options[OptionSlot::TypeName].toText();
    event.Outcome = outcome;
    event.Changes = SettingChangesOf(device, changes);
    return event;
}

} // namespace

QList<TSettingChange> SettingChangesOf(const TInfo &device, const TConfigChanges &changes)
{
    TOptions before = device.Options;
    // The address the device answered from is its address, whatever its settings slot holds.
    if (!device.IPAddress.isEmpty())
        SetOptionAddress(before[OptionSlot::IPAddress], device.IPAddress);
    TOptions after = before;
    ApplyConfigChanges(after, changes);
    QList<TSettingChange> list;
    for (const TSettingField &field : Fields(changes)) {
        // Only fields the changes give are compared, so a setting the changes leave out never
        // appears, even if its text differs.
        if (!field.Given)
            continue;
        const QString old = field.Text(before);
        const QString now = field.Text(after);
        // Setting DHCP on for a device already on gives the same text on both sides, so no entry
        // is added.
        if (old != now)
            list.append({field.Name, old, now});
    }
    return list;
}

QList<TSiteEvent> BulkSettingsEvents(const QList<TBulkRow> &rows, const QString &technician,
                                     const QDateTime &when)
{
    QList<TSiteEvent> events;
    for (const TBulkRow &row : rows) {
        if (row.Outcome == TBulkOutcome::Planned || row.Outcome == TBulkOutcome::NotStarted)
            continue;
        QString outcome = BulkOutcomeText(row.Outcome);
        // Applied rows show the outcome text alone, even when a reason is set.
        if (!row.Reason.isEmpty() && row.Outcome != TBulkOutcome::Applied)
            outcome += u": "_s + row.Reason;
        events.append(SettingsEvent(row.Device, row.Changes, outcome, technician, when));
    }
    return events;
}

TSiteEvent PropertiesSettingsEvent(const TInfo &before, const TConfigChanges &sent,
                                   const QString &outcome, const QString &technician,
                                   const QDateTime &when)
{
    return SettingsEvent(before, sent, outcome, technician, when);
}

QList<TInfo> DevicesAfterSettings(const QList<TBulkRow> &rows)
{
    QList<TInfo> devices;
    for (const TBulkRow &row : rows) {
        // Only applied rows with a nonzero MAC are returned.
        if (row.Outcome != TBulkOutcome::Applied || row.Device.MAC == 0)
            continue;
        TInfo device = row.Device;
        device.Options = row.NewOptions();
        device.IPAddress = row.NewAddress();
        devices.append(device);
    }
    return devices;
}
