#include "core/config/bulkplan.h"

#include "core/devices/devicetypes.h"
#include "core/locator/locatordatagram.h"
#include "core/locator/optionaccess.h"
#include "core/text/mactext.h"

#include <QHash>
#include <QSet>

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

bool IsSubnetMask(quint32 mask)
{
    // The host part is a run of ones from the right: adding one to it carries through them all.
    const quint32 host = ~mask;
    return (host & (host + 1)) == 0;
}

// A row moves when it gets an address other than the one it answers from now.
bool Moves(const TBulkRow &row)
{
    return row.Changes.IPAddress && *row.Changes.IPAddress != row.Device.IPAddress;
}

// The network checks of one row's effective addresses; `first` is the first address handed out
// in the given order (0 for none), the network a range without a gateway must stay in.
void CheckNetwork(TBulkRow &row, quint32 first)
{
    const TOptions &now = row.Device.Options;
    const quint32 ip = Effective(row.Changes.IPAddress, now[OptionSlot::IPAddress]);
    const quint32 mask = Effective(row.Changes.SubnetMask, now[OptionSlot::SubnetMask]);
    const quint32 gateway = Effective(row.Changes.Gateway, now[OptionSlot::Gateway]);
    const QString maskText = IPToText(mask);
    if (!IsSubnetMask(mask)) {
        row.Flags << u"%1 is not a subnet mask: its ones must run unbroken from the left"_s.arg(
            maskText);
        return;
    }
    const quint32 network = ip & mask;
    const quint32 broadcast = network | ~mask;
    // In a network of one or two addresses (a /32 or a point-to-point /31) every address is a
    // host's; only larger ones set their first and last apart.
    const bool hasEnds = ~mask >= 3;
    const auto endOf = [&](quint32 address) -> QString {
        if (!hasEnds)
            return {};
        if (address == network)
            return u"%1 is the network's own address with mask %2"_s.arg(IPToText(address),
                                                                         maskText);
        if (address == broadcast)
            return u"%1 is the broadcast address of network %2 with mask %3"_s.arg(
                IPToText(address), IPToText(network), maskText);
        return {};
    };
    if (ip == 0)
        row.Flags << u"0.0.0.0 is no address a device can have"_s;
    else if (const QString end = endOf(ip); !end.isEmpty())
        row.Flags << end;
    if (gateway != 0) {
        // The router never answers a scan, so no collision would show.
        if (ip == gateway)
            row.Flags << u"%1 is the gateway's own address"_s.arg(IPToText(ip));
        if (const QString end = endOf(gateway); !end.isEmpty())
            row.Flags << u"gateway "_s + end;
        else if ((gateway & mask) != network)
            row.Flags << u"%1 is outside the network of gateway %2 with mask %3"_s.arg(
                IPToText(ip), IPToText(gateway), maskText);
    } else if (first != 0 && row.Changes.IPAddress && (first & mask) != network) {
        row.Flags << u"%1 is outside the network of the first address %2 with mask %3"_s.arg(
            IPToText(ip), IPToText(first), maskText);
    }
}

// Flags the rows whose moves wait on each other in a circle, naming the moves from the row's
// own address round to it again. True when there was one.
bool FlagCircles(QList<TBulkRow> &rows, const QList<int> &after)
{
    bool found = false;
    // 0 not visited, 1 on the walk in hand, 2 done.
    QList<char> state(rows.size(), 0);
    for (qsizetype start = 0; start < rows.size(); ++start) {
        QList<qsizetype> walk;
        qsizetype i = start;
        while (i >= 0 && state[i] == 0) {
            state[i] = 1;
            walk.append(i);
            i = after[i];
        }
        if (i >= 0 && state[i] == 1) {
            found = true;
            const QList<qsizetype> circle = walk.mid(walk.indexOf(i));
            for (qsizetype k = 0; k < circle.size(); ++k) {
                QStringList moves{rows.at(circle[k]).Device.IPAddress};
                for (qsizetype m = 0; m < circle.size(); ++m)
                    moves << rows.at(circle[(k + m) % circle.size()]).NewAddress();
                rows[circle[k]].Flags
                    << u"the moves %1 go round in a circle; move one of these devices to a free "
                       u"address first"_s.arg(moves.join(u" -> "_s));
            }
        }
        for (qsizetype w : walk)
            state[w] = 2;
    }
    return found;
}

// Puts every row after the row it waits for, keeping the given order otherwise, and renumbers
// After to the new places. Only for a plan without a circle.
void OrderByWaits(QList<TBulkRow> &rows, const QList<int> &after)
{
    QList<qsizetype> order;
    order.reserve(rows.size());
    QList<bool> placed(rows.size(), false);
    for (qsizetype start = 0; start < rows.size(); ++start) {
        QList<qsizetype> chain;
        for (qsizetype i = start; i >= 0 && !placed[i]; i = after[i])
            chain.append(i);
        for (auto it = chain.crbegin(); it != chain.crend(); ++it) {
            placed[*it] = true;
            order.append(*it);
        }
    }
    QList<int> placeOf(rows.size(), -1);
    for (qsizetype place = 0; place < order.size(); ++place)
        placeOf[order[place]] = int(place);
    QList<TBulkRow> ordered;
    ordered.reserve(rows.size());
    for (qsizetype i : order) {
        ordered.append(std::move(rows[i]));
        ordered.back().After = after[i] >= 0 ? placeOf[after[i]] : -1;
    }
    rows = std::move(ordered);
}

// A setting given as the device already has it is no change: the program's own export, edited
// in one column, names every setting of every device, most of them as they are, and a setting
// its type does not have (HTTPS, a port) must not be flagged for being repeated. DHCP stays as
// given: with it on, the confirmation does not look for the addresses.
void DropUnchanged(TBulkRow &row)
{
    const TOptions &now = row.Device.Options;
    TConfigChanges &changes = row.Changes;
    const auto address = [&now](std::optional<QString> &change, int slot) {
        if (change && TextToIP(*change) == now[size_t(slot)].toU32())
            change.reset();
    };
    const auto bit = [&now](std::optional<bool> &change, int flag) {
        if (change && *change == GetOptionBit(now[OptionSlot::Flags], flag))
            change.reset();
    };
    if (changes.IPAddress && *changes.IPAddress == row.Device.IPAddress)
        address(changes.IPAddress, OptionSlot::IPAddress);
    address(changes.SubnetMask, OptionSlot::SubnetMask);
    address(changes.Gateway, OptionSlot::Gateway);
    address(changes.Dns1, OptionSlot::Dns1);
    address(changes.Dns2, OptionSlot::Dns2);
    bit(changes.LumiroAuthorized, OptionFlag::LumiroAuthorized);
    bit(changes.HttpsAccess, OptionFlag::HttpsAccess);
    if (changes.Port && quint16(*changes.Port) == quint16(now[OptionSlot::HttpPort].toInteger()))
        changes.Port.reset();
}

QString LastSeenText(const TSiteDevice &device)
{
    if (!device.LastSeen.isValid())
        return u"not seen yet"_s;
    return u"not seen since "_s + device.LastSeen.toLocalTime().toString(u"yyyy-MM-dd HH:mm"_s);
}

} // namespace

void CheckBulkPlan(QList<TBulkRow> &rows, const QList<TInfo> &answering,
                   const QList<TSiteDevice> &remembered)
{
    for (TBulkRow &row : rows)
        DropUnchanged(row);
    QHash<QString, QList<const TInfo *>> at;
    QSet<quint64> answered;
    for (const TInfo &device : answering) {
        at[device.IPAddress].append(&device);
        for (const QString &other : device.AlsoAt)
            at[other].append(&device);
        if (device.MAC != 0)
            answered.insert(device.MAC);
    }
    QHash<QString, QList<qsizetype>> planned;
    QHash<quint64, qsizetype> rowOf; // the row of each selected device, by its Source
    quint32 first = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const TBulkRow &row = rows.at(i);
        rowOf.insert(row.Device.Source, i);
        if (row.Changes.IPAddress) {
            planned[*row.Changes.IPAddress].append(i);
            if (first == 0)
                first = TextToIP(*row.Changes.IPAddress);
        }
    }
    // A remembered device that did not answer may be off only for today.
    QHash<QString, QList<const TSiteDevice *>> rememberedAt;
    for (const TSiteDevice &device : remembered) {
        if (device.MAC != 0 && !device.IP.isEmpty() && !answered.contains(device.MAC))
            rememberedAt[device.IP].append(&device);
    }

    QList<int> after(rows.size(), -1);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        TBulkRow &row = rows[i];
        const TOptions &now = row.Device.Options;
        const bool dhcpOn =
            row.Changes.Dhcp.value_or(GetOptionBit(now[OptionSlot::Flags], OptionFlag::Dhcp));
        if (const auto &ip = row.Changes.IPAddress) {
            // A device of the selection that leaves the address is out of the way once its own
            // row is done; a device that keeps its address shares it with no one new.
            QList<qsizetype> leaving;
            for (const TInfo *other : at.value(*ip)) {
                if (other->Source == row.Device.Source)
                    continue;
                const qsizetype j = rowOf.value(other->Source, -1);
                // Only its own address is left: a second one (a clone's) stays taken.
                if (j >= 0 && Moves(rows.at(j)) && other->IPAddress == *ip) {
                    if (!leaving.contains(j))
                        leaving.append(j);
                } else
                    row.Flags << u"%1 already answers from %2"_s.arg(MacOf(*other), *ip);
            }
            if (Moves(row) && leaving.size() == 1)
                after[i] = int(leaving.first());
            else if (Moves(row) && leaving.size() > 1)
                row.Flags << u"%1 devices of the selection leave %2; give it to one of them or "
                             u"to a free address"_s.arg(leaving.size())
                                 .arg(*ip);
            for (qsizetype j : planned.value(*ip)) {
                if (j != i)
                    row.Flags << u"%1 is to get %2 too"_s.arg(MacOf(rows.at(j).Device), *ip);
            }
            if (Moves(row)) {
                for (const TSiteDevice *device : rememberedAt.value(*ip))
                    row.Flags << u"%1 has %2, remembered, %3"_s.arg(MacToText(u":"_s, device->MAC),
                                                                    *ip, LastSeenText(*device));
            }
        }
        const bool addressing = row.Changes.IPAddress || row.Changes.SubnetMask ||
                                row.Changes.Gateway || row.Changes.Dhcp;
        if (addressing && !dhcpOn)
            CheckNetwork(row, first);
        const int access = DeviceWebAccess(row.Device.TypeCode());
        if (row.Changes.Port && access == 0)
            row.Flags << u"its type has no HTTP port"_s;
        if (row.Changes.HttpsAccess && access != 3)
            row.Flags << u"its type has no choice of HTTP or HTTPS"_s;
        // A write by MAC reaches every device that answers to it: a clone would take the same
        // address.
        if (!row.Device.AlsoAt.isEmpty())
            row.Flags << u"it answers from %1 too: a second device has its MAC, or it has a second "
                         u"address"_s.arg(row.Device.AlsoAt.join(u", "_s));
        // A device that names itself only by its address cannot be told from the others
        // there: its settings request would reach them all.
        if (row.Device.MAC == 0 && at.value(row.Device.IPAddress).size() > 1)
            row.Flags << u"it has no MAC form and shares its address"_s;
    }
    if (FlagCircles(rows, after)) {
        for (qsizetype i = 0; i < rows.size(); ++i)
            rows[i].After = after[i];
    } else {
        OrderByWaits(rows, after);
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
