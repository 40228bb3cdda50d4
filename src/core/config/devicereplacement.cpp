/*
 * Checks whether an answering device can take the place of one a site remembers, and if it can,
 * plans the write that gives it the old device's settings. CheckReplacement returns a refusal
 * sentence for the first problem it finds. Otherwise it fills a plan that holds the old settings
 * as changes and a list of each setting as the device has it now and as it is to become. After the
 * write, ShowsReplacement and ReplacementSeenText judge a rescan's answer against that plan, using
 * the bulk plan's comparison.
 */
#include "core/config/devicereplacement.h"

#include "core/config/bulkplan.h"
#include "core/devices/devicetypes.h"
#include "core/locator/locatordatagram.h"
#include "core/locator/optionaccess.h"
#include "core/site/site.h"
#include "core/text/mactext.h"

#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

QString Mac(quint64 mac)
{
    return MacToText(u":"_s, mac);
}

QString TypeText(const QString &name, quint32 code)
{
    // The code is shown as eight upper-case hex digits, after the type's name when there is one:
    // 0x1a2b gives 0x00001A2B.
    const QString hex = u"0x"_s + QString::number(code, 16).rightJustified(8, u'0').toUpper();
    return name.isEmpty() ? hex : u"%1 (%2)"_s.arg(name, hex);
}

QString OnOff(bool on)
{
    return on ? u"on"_s : u"off"_s;
}

QString Access(bool https)
{
    return https ? u"HTTPS"_s : u"HTTP"_s;
}

// The old device's settings as changes: those the site does not remember are left as the new
// device has them. A site written before it kept settings remembers only the address.
TConfigChanges ChangesOf(const TSiteDevice &old, quint32 typeCode)
{
    TConfigChanges changes;
    // The address is always carried over. An empty Mask marks a site that kept only the address,
    // so none of the other settings are.
    changes.IPAddress = old.IP;
    if (old.Mask.isEmpty())
        return changes;
    changes.Dhcp = old.Dhcp;
    changes.SubnetMask = old.Mask;
    if (!old.Gateway.isEmpty())
        changes.Gateway = old.Gateway;
    if (!old.DNS1.isEmpty())
        changes.Dns1 = old.DNS1;
    if (!old.DNS2.isEmpty())
        changes.Dns2 = old.DNS2;
    const qint32 access = DeviceWebAccess(typeCode);
    // A remembered port of 0 counts as not kept, so the new device keeps its own. HTTPS is carried
    // over only for types with web access 3.
    if (access != 0 && old.HttpPort != 0)
        changes.Port = old.HttpPort;
    if (access == 3)
        changes.HttpsAccess = old.Https;
    return changes;
}

QList<TReplacementSetting> SettingsOf(const TInfo &device, const TConfigChanges &changes)
{
    const TOptions &now = device.Options;
    // An unset change becomes an empty Then, which ReplacementSeenText treats as nothing sent.
    const auto address = [](const std::optional<QString> &value) {
        return value.value_or(QString());
    };
    const TOptionValue &flags = now[OptionSlot::Flags];
    QList<TReplacementSetting> settings{
        {u"IP address"_s, device.IPAddress, address(changes.IPAddress)},
        {u"Subnet mask"_s, GetOptionAddress(now[OptionSlot::SubnetMask]),
         address(changes.SubnetMask)},
        {u"Gateway"_s, GetOptionAddress(now[OptionSlot::Gateway]), address(changes.Gateway)},
        {u"DNS server 1"_s, GetOptionAddress(now[OptionSlot::Dns1]), address(changes.Dns1)},
        {u"DNS server 2"_s, GetOptionAddress(now[OptionSlot::Dns2]), address(changes.Dns2)},
        {u"DHCP"_s, OnOff(GetOptionBit(flags, OptionFlag::Dhcp)),
         changes.Dhcp ? OnOff(*changes.Dhcp) : QString()},
    };
    const qint32 access = DeviceWebAccess(device.TypeCode());
    // The web access row and the port row are added only for types that have them, so the list has
    // six, seven or eight rows.
    if (access == 3)
        settings.append({u"Web access"_s, Access(GetOptionBit(flags, OptionFlag::HttpsAccess)),
                         changes.HttpsAccess ? Access(*changes.HttpsAccess) : QString()});
    if (access != 0)
        settings.append({u"HTTP port"_s,
                         QString::number(GetOptionInteger(now[OptionSlot::HttpPort])),
                         changes.Port ? QString::number(*changes.Port) : QString()});
    return settings;
}

TReplacementCheck Refuse(const QString &reason)
{
    TReplacementCheck check;
    check.Refused = reason;
    return check;
}

// A site's address read back as the scan writes it. A site edited by hand may hold anything
// there: sent as it is, an unreadable address reaches the device as 0.0.0.0, and one with a
// leading zero escapes the check of the addresses other devices hold.
bool IsUsableAddress(const QString &text)
{
    // The text passes only when printing its parsed value gives back the identical string, so any
    // spelling other than the one IPToText writes is refused.
    return IPToText(TextToIP(text)) == text;
}

std::optional<QString> UnusableAddress(const TSiteDevice &old)
{
    const QList<std::pair<QString, QString>> addresses{{u"IP address"_s, old.IP},
                                                       {u"subnet mask"_s, old.Mask},
                                                       {u"gateway"_s, old.Gateway},
                                                       {u"DNS server 1"_s, old.DNS1},
                                                       {u"DNS server 2"_s, old.DNS2}};
    for (const auto &[name, text] : addresses) {
        // The IP address must parse to something other than 0.0.0.0. The other addresses may be
        // empty, which ChangesOf reads as not remembered.
        const bool usable = name == u"IP address" ? IsUsableAddress(text) && TextToIP(text) != 0
                                                  : text.isEmpty() || IsUsableAddress(text);
        if (!usable)
            return u"the site's %1 of %2, \"%3\", is not usable"_s.arg(name, Mac(old.MAC), text);
    }
    return std::nullopt;
}

} // namespace

TOptions TReplacementPlan::NewOptions() const
{
    TOptions options = New.Options;
    ApplyConfigChanges(options, Changes);
    return options;
}

TReplacementCheck CheckReplacement(const TSiteDevice &old, quint64 newMac,
                                   const QList<TInfo> &answering)
{
    // Each check returns its own refusal, so only the first problem found is reported.
    if (old.MAC == newMac)
        return Refuse(u"the old and the new MAC address are the same, %1"_s.arg(Mac(newMac)));
    if (old.ReplacedBy != 0)
        return Refuse(u"%1 was replaced by %2 already"_s.arg(Mac(old.MAC), Mac(old.ReplacedBy)));
    if (old.IP.isEmpty())
        return Refuse(u"the site remembers no address of %1"_s.arg(Mac(old.MAC)));
    if (const auto unusable = UnusableAddress(old))
        return Refuse(*unusable);
    // One pass does two checks: any answer from the old MAC refuses at once, and only the first
    // answer from the new MAC is kept.
    const TInfo *found = nullptr;
    for (const TInfo &device : answering) {
        if (device.MAC == old.MAC)
            return Refuse(u"%1 still answers at %2: two devices would share one identity"_s.arg(
                Mac(old.MAC), device.IPAddress));
        if (device.MAC == newMac && !found)
            found = &device;
    }
    if (!found)
        return Refuse(u"%1 does not answer the scan"_s.arg(Mac(newMac)));
    if (found->TypeCode() != old.TypeCode)
        return Refuse(u"the types differ: %1 is of type %2, %3 was of type %4"_s.arg(
            Mac(newMac), TypeText(found->Options[OptionSlot::TypeName].toText(), found->TypeCode()),
            Mac(old.MAC), TypeText(old.TypeName, old.TypeCode)));
    // The new device itself is skipped, so it may already answer from the old address. Any other
    // device answering from it, as its first or an extra address, refuses.
    for (const TInfo &device : answering) {
        if (device.Source == found->Source)
            continue;
        if (device.IPAddress == old.IP || device.AlsoAt.contains(old.IP))
            return Refuse(u"%1 is held by %2, which answers from it"_s.arg(
                old.IP, device.MAC ? Mac(device.MAC) : device.IPAddress));
    }
    // A settings write by MAC reaches every device that answers to it.
    if (!found->AlsoAt.isEmpty())
        return Refuse(u"%1 answers from %2 too: a second device has its MAC, or it has a second "
                      u"address"_s.arg(Mac(newMac), found->AlsoAt.join(u", "_s)));
    TReplacementCheck check;
    check.Plan.Old = old;
    check.Plan.New = *found;
    check.Plan.Changes = ChangesOf(old, found->TypeCode());
    check.Plan.Settings = SettingsOf(*found, check.Plan.Changes);
    return check;
}

TReplacementCheck CheckReplacement(const TSite &site, quint64 oldMac, quint64 newMac,
                                   const QList<TInfo> &answering)
{
    // The same-MAC check comes before the site lookup, so this refusal reads the same whether or
    // not the site remembers the MAC.
    if (oldMac == newMac)
        return Refuse(u"the old and the new MAC address are the same, %1"_s.arg(Mac(newMac)));
    const TSiteDevice *old = site.Find(oldMac);
    if (!old)
        return Refuse(u"%1 is not remembered in the site"_s.arg(Mac(oldMac)));
    return CheckReplacement(*old, newMac, answering);
}

bool ShowsReplacement(const TReplacementPlan &plan, const QString &from, const TOptions &reported)
{
    // Both the source address and the settings must match. With DHCP set on, ShowsBulkChanges
    // skips the addresses, but the address the answer came from is still compared.
    return from == plan.Old.IP && ShowsBulkChanges(reported, plan.Changes);
}

QString ReplacementSeenText(const TReplacementPlan &plan, const QString &from,
                            const TOptions &reported)
{
    // The plan's new device is taken with the answer's address and settings put in, so SettingsOf
    // sets what the device reports now against what was sent.
    TInfo seen = plan.New;
    seen.IPAddress = from;
    seen.Options = reported;
    QStringList differs;
    for (const TReplacementSetting &setting : SettingsOf(seen, plan.Changes)) {
        if (setting.Name == u"IP address" || setting.Then.isEmpty() || setting.Now == setting.Then)
            continue;
        differs << u"%1 %2 (not %3)"_s.arg(setting.Name.toLower(), setting.Now, setting.Then);
    }
    QString text = u"it answers from %1"_s.arg(from);
    if (!differs.isEmpty())
        text += u", "_s + differs.join(u", "_s);
    else if (from == plan.Old.IP)
        text += u" without the settings sent"_s;
    return text;
}
