#include "core/config/bulkplan.h"

#include "core/devices/devicetypes.h"
#include "core/locator/locatordatagram.h"
#include "core/locator/optionaccess.h"
#include "core/text/mactext.h"

#include <QHash>

using namespace Qt::StringLiterals;

TOptions TBulkRow::NewOptions() const
{
    TOptions options = Device.Options;
    ApplyConfigChanges(options, Changes);
    return options;
}

QString TBulkRow::NewAddress() const
{
    return Changes.IPAddress ? *Changes.IPAddress : Device.IPAddress;
}

TBulkFields CommonBulkFields(const QList<TInfo> &devices)
{
    TBulkFields fields{!devices.isEmpty(), !devices.isEmpty()};
    for (const TInfo &device : devices) {
        const int access = DeviceWebAccess(device.TypeCode());
        fields.Port = fields.Port && access != 0;
        fields.WebAccess = fields.WebAccess && access == 3;
    }
    return fields;
}

QList<TBulkRow> PlanBulkSettings(const QList<TInfo> &devices, const TBulkSettings &settings)
{
    QList<TBulkRow> rows;
    rows.reserve(devices.size());
    const quint64 first = settings.FirstIP ? TextToIP(*settings.FirstIP) : 0;
    for (qsizetype i = 0; i < devices.size(); ++i) {
        TBulkRow row;
        row.Device = devices.at(i);
        row.Changes = settings.Common;
        row.Changes.IPAddress.reset();
        if (settings.FirstIP) {
            const quint64 address = first + quint64(i);
            if (address > 0xFFFF'FFFFULL)
                row.Flags << u"no address left after 255.255.255.255"_s;
            else
                row.Changes.IPAddress = IPToText(quint32(address));
        }
        rows.append(row);
    }
    return rows;
}

namespace {

quint32 Effective(const std::optional<QString> &change, const TOptionValue &current)
{
    return change ? TextToIP(*change) : current.toU32();
}

QString MacOf(const TInfo &device)
{
    return device.MAC ? MacToText(u":"_s, device.MAC) : device.IPAddress;
}

} // namespace

void CheckBulkPlan(QList<TBulkRow> &rows, const QList<TInfo> &answering)
{
    QHash<QString, QList<const TInfo *>> at;
    for (const TInfo &device : answering)
        at[device.IPAddress].append(&device);
    QHash<QString, QList<qsizetype>> planned;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i).Changes.IPAddress)
            planned[*rows.at(i).Changes.IPAddress].append(i);
    }

    for (qsizetype i = 0; i < rows.size(); ++i) {
        TBulkRow &row = rows[i];
        const TOptions &now = row.Device.Options;
        const bool dhcpOn =
            row.Changes.Dhcp.value_or(GetOptionBit(now[OptionSlot::Flags], OptionFlag::Dhcp));
        if (const auto &ip = row.Changes.IPAddress) {
            for (const TInfo *other : at.value(*ip)) {
                if (other->Source != row.Device.Source)
                    row.Flags << u"%1 already answers from %2"_s.arg(MacOf(*other), *ip);
            }
            for (qsizetype j : planned.value(*ip)) {
                if (j != i)
                    row.Flags << u"%1 is to get %2 too"_s.arg(MacOf(rows.at(j).Device), *ip);
            }
        }
        const bool addressing = row.Changes.IPAddress || row.Changes.SubnetMask ||
                                row.Changes.Gateway || row.Changes.Dhcp;
        if (addressing && !dhcpOn) {
            const quint32 ip = Effective(row.Changes.IPAddress, now[OptionSlot::IPAddress]);
            const quint32 mask = Effective(row.Changes.SubnetMask, now[OptionSlot::SubnetMask]);
            const quint32 gateway = Effective(row.Changes.Gateway, now[OptionSlot::Gateway]);
            if (gateway != 0 && (ip & mask) != (gateway & mask))
                row.Flags << u"%1 is outside the network of gateway %2 with mask %3"_s.arg(
                    IPToText(ip), IPToText(gateway), IPToText(mask));
        }
        const int access = DeviceWebAccess(row.Device.TypeCode());
        if (row.Changes.Port && access == 0)
            row.Flags << u"its type has no HTTP port"_s;
        if (row.Changes.HttpsAccess && access != 3)
            row.Flags << u"its type has no choice of HTTP or HTTPS"_s;
        // A device that names itself only by its address cannot be told from the others
        // there: its settings request would reach them all.
        if (row.Device.MAC == 0 && at.value(row.Device.IPAddress).size() > 1)
            row.Flags << u"it has no MAC form and shares its address"_s;
    }
}

bool BulkPlanReady(const QList<TBulkRow> &rows)
{
    if (rows.isEmpty())
        return false;
    for (const TBulkRow &row : rows) {
        if (!row.Flags.isEmpty())
            return false;
    }
    return true;
}

bool ShowsBulkChanges(const TOptions &reported, const TConfigChanges &changes)
{
    const TOptionValue &flags = reported[OptionSlot::Flags];
    const auto sameBit = [&](const std::optional<bool> &want, int bit) {
        return !want || GetOptionBit(flags, bit) == *want;
    };
    const auto sameAddress = [&](const std::optional<QString> &want, int slot) {
        return !want || reported[size_t(slot)].toU32() == TextToIP(*want);
    };
    if (!sameBit(changes.Dhcp, OptionFlag::Dhcp) ||
        !sameBit(changes.LumiroAuthorized, OptionFlag::LumiroAuthorized) ||
        !sameBit(changes.HttpsAccess, OptionFlag::HttpsAccess))
        return false;
    if (changes.Port &&
        quint16(reported[OptionSlot::HttpPort].toInteger()) != quint16(*changes.Port))
        return false;
    if (changes.Dhcp.value_or(false))
        return true;
    return sameAddress(changes.IPAddress, OptionSlot::IPAddress) &&
           sameAddress(changes.SubnetMask, OptionSlot::SubnetMask) &&
           sameAddress(changes.Gateway, OptionSlot::Gateway) &&
           sameAddress(changes.Dns1, OptionSlot::Dns1) &&
           sameAddress(changes.Dns2, OptionSlot::Dns2);
}
