/*
 * Tests bulk planning: PlanBulkSettings turns selected devices and shared settings into one row
 * per device. CheckBulkPlan then drops changes a device already has and flags rows that must not
 * be sent. It also orders moves so that each row waits for the row named in its After field. The
 * tests expect BulkPlanReady to be false whenever a row has a flag. ShowsBulkChanges,
 * CommonBulkFields and the report writers are checked on the same kind of rows. The device helper
 * fakes a scanned device whose reported options agree with its address, so the checks see a
 * consistent network.
 */
#include "core/config/bulkplan.h"
#include "core/config/bulkreport.h"
#include "core/locator/locatordatagram.h"
#include "core/locator/optionaccess.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <set>

using namespace Qt::StringLiterals;

namespace {

constexpr quint32 WebType = 0x04030200;  // port and HTTP/HTTPS
constexpr quint32 PortType = 0x08050200; // port only
constexpr quint32 PlainType = 257;       // neither

TInfo device(int n, const QString &ip, quint32 type = WebType)
{
    TInfo d;
    d.MAC = 0x0050'C230'0000ULL + quint64(n);
    d.Source = MakeMacForm(d.MAC);
    d.IPAddress = ip;
    d.Options[OptionSlot::DeviceType] = TOptionValue::fromU32(type);
    d.Options[OptionSlot::IPAddress] = TOptionValue::fromU32(TextToIP(ip));
    d.Options[OptionSlot::SubnetMask] = TOptionValue::fromU32(0xFFFFFF00);
    d.Options[OptionSlot::Gateway] = TOptionValue::fromU32(TextToIP(u"192.168.0.1"_s));
    d.Options[OptionSlot::Flags] = TOptionValue::fromU8(0x02);
    d.Options[OptionSlot::DeviceName] = TOptionValue::fromText(u"unit %1"_s.arg(n));
    return d;
}

// All devices share one address, so only the plan can give them distinct ones.
QList<TInfo> factoryDevices(int count)
{
    QList<TInfo> devices;
    for (int n = 1; n <= count; ++n)
        devices.append(device(n, u"192.168.0.100"_s));
    return devices;
}

} // namespace

// Addresses count up by one from FirstIP in the devices' order: row i gets .101+i, so row 3 gets
// .104 and row 19 gets .120.
TEST(BulkPlan, AddressesCountUpInTheGivenOrderAndPassTheChecks)
{
    const QList<TInfo> devices = factoryDevices(20);
    TBulkSettings settings;
    settings.FirstIP = u"192.168.0.101"_s;
    settings.Common.Gateway = u"192.168.0.254"_s;
    QList<TBulkRow> rows = PlanBulkSettings(devices, settings);
    CheckBulkPlan(rows, devices);
    ASSERT_EQ(rows.size(), 20);
    EXPECT_EQ(rows[0].Changes.IPAddress, u"192.168.0.101"_s);
    EXPECT_EQ(rows[19].Changes.IPAddress, u"192.168.0.120"_s);
    EXPECT_EQ(BulkAddressChangeText(rows[19]), u"192.168.0.100 -> 192.168.0.120"_s);
    EXPECT_TRUE(BulkPlanReady(rows)) << rows[0].Flags.join(u"; "_s).toStdString();

    // What goes out: the changed settings, the others as the device reported them.
    const TOptions sent = rows[3].NewOptions();
    // NewOptions lays the changes over the reported options: the gateway goes out as .254, while
    // the mask and flags go out as the device reported them.
    EXPECT_EQ(GetOptionAddress(sent[OptionSlot::IPAddress]), u"192.168.0.104"_s);
    EXPECT_EQ(GetOptionAddress(sent[OptionSlot::Gateway]), u"192.168.0.254"_s);
    EXPECT_EQ(GetOptionAddress(sent[OptionSlot::SubnetMask]), u"255.255.255.0"_s);
    EXPECT_EQ(sent[OptionSlot::Flags], TOptionValue::fromU8(0x02));
}

TEST(BulkPlan, FlagsWhatMustNotBeSent)
{
    struct Case
    {
        const char *name;
        QList<TInfo> devices;
        TBulkSettings settings;
        int row;
        QString flag; // "" for none
    };
    // Each case checks against withNeighbour plus its own devices, so device 3 always answers from
    // 192.168.0.51. In collide, FirstIP .50 puts row 1 on .51. In ownAddress, row 0 keeps .100,
    // which is free once the others leave it.
    const QList<TInfo> withNeighbour{device(1, u"192.168.0.100"_s), device(2, u"192.168.0.100"_s),
                                     device(3, u"192.168.0.51"_s)};
    TBulkSettings collide;
    collide.FirstIP = u"192.168.0.50"_s;
    TBulkSettings ownAddress;
    ownAddress.FirstIP = u"192.168.0.100"_s;
    TBulkSettings otherNet;
    otherNet.FirstIP = u"10.1.0.1"_s;
    TBulkSettings maskTooNarrow;
    maskTooNarrow.Common.SubnetMask = u"255.255.255.252"_s;
    TBulkSettings dhcpOn = otherNet;
    // The same out-of-network address as otherNet passes here, because with DHCP on the network
    // check is skipped.
    dhcpOn.Common.Dhcp = true;
    TBulkSettings overflow;
    overflow.FirstIP = u"255.255.255.255"_s;
    TBulkSettings port;
    port.Common.Port = 8080;
    TBulkSettings https;
    https.Common.HttpsAccess = true;

    const Case cases[] = {
        {"collision_with_answering_device", factoryDevices(2), collide, 1,
         u"00:50:C2:30:00:03 already answers from 192.168.0.51"_s},
        {"factory_address_kept_by_one_while_the_others_leave_it", withNeighbour, ownAddress, 0, {}},
        {"outside_gateway_network", withNeighbour, otherNet, 0,
         u"10.1.0.1 is outside the network of gateway 192.168.0.1 with mask 255.255.255.0"_s},
        {"mask_leaves_gateway_out", withNeighbour, maskTooNarrow, 2,
         u"192.168.0.51 is outside the network of gateway 192.168.0.1 with mask "
         u"255.255.255.252"_s},
        {"dhcp_on_skips_the_network_check", withNeighbour, dhcpOn, 0, {}},
        {"no_address_left", factoryDevices(2), overflow, 1,
         u"no address left after 255.255.255.255"_s},
        {"port_on_a_type_without",
         {device(1, u"192.168.0.100"_s, PlainType)},
         port,
         0,
         u"its type has no HTTP port"_s},
        {"https_on_a_port_only_type",
         {device(1, u"192.168.0.100"_s, PortType)},
         https,
         0,
         u"its type has no choice of HTTP or HTTPS"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<TBulkRow> rows = PlanBulkSettings(c.devices, c.settings);
        CheckBulkPlan(rows, withNeighbour + c.devices);
        if (c.flag.isEmpty()) {
            EXPECT_TRUE(BulkPlanReady(rows));
        } else {
            EXPECT_TRUE(rows[c.row].Flags.contains(c.flag))
                << rows[c.row].Flags.join(u" | "_s).toStdString();
            EXPECT_FALSE(BulkPlanReady(rows));
        }
    }
}

// Every address that would break the network, with and without a gateway, and the address of
// a device the site remembers but that did not answer. The devices sit in 192.168.0.0/24 with
// gateway 192.168.0.1; "0.0.0.0" as the gateway means none.
TEST(BulkPlan, AddressChecks)
{
    struct Case
    {
        const char *name;
        QString firstIP;
        QString gateway; // "" keeps the devices' own 192.168.0.1
        QString mask;    // "" keeps the devices' own 255.255.255.0
        int count;
        int row;
        QString flag; // "" for a plan that is ready
    };
    const QString none = u"0.0.0.0"_s;
    const Case cases[] = {
        {"range_ends_on_broadcast_gw",
         u"192.168.0.254"_s,
         {},
         {},
         2,
         1,
         u"192.168.0.255 is the broadcast address of network 192.168.0.0 with mask "
         u"255.255.255.0"_s},
        {"range_ends_on_broadcast_nogw",
         u"192.168.0.254"_s,
         none,
         {},
         2,
         1,
         u"192.168.0.255 is the broadcast address of network 192.168.0.0 with mask "
         u"255.255.255.0"_s},
        {"network_address_gw",
         u"192.168.0.0"_s,
         {},
         {},
         1,
         0,
         u"192.168.0.0 is the network's own address with mask 255.255.255.0"_s},
        {"network_address_nogw",
         u"192.168.0.0"_s,
         none,
         {},
         1,
         0,
         u"192.168.0.0 is the network's own address with mask 255.255.255.0"_s},
        {"network_address_small_net", u"192.168.0.8"_s, u"192.168.0.9"_s, u"255.255.255.248"_s, 1,
         0, u"192.168.0.8 is the network's own address with mask 255.255.255.248"_s},
        {"gateways_own_address",
         u"192.168.0.1"_s,
         {},
         {},
         1,
         0,
         u"192.168.0.1 is the gateway's own address"_s},
        {"gateways_address_is_free_without_one", u"192.168.0.1"_s, none, {}, 1, 0, {}},
        {"zero_gw", u"0.0.0.0"_s, {}, {}, 1, 0, u"0.0.0.0 is no address a device can have"_s},
        {"zero_nogw", u"0.0.0.0"_s, none, {}, 1, 0, u"0.0.0.0 is no address a device can have"_s},
        {"mask_not_contiguous_gw",
         u"192.168.0.10"_s,
         {},
         u"255.0.255.0"_s,
         1,
         0,
         u"255.0.255.0 is not a subnet mask: its ones must run unbroken from the left"_s},
        {"mask_not_contiguous_nogw", u"192.168.0.10"_s, none, u"255.0.255.0"_s, 1, 0,
         u"255.0.255.0 is not a subnet mask: its ones must run unbroken from the left"_s},
        {"gateway_is_the_network_address",
         u"192.168.0.10"_s,
         u"192.168.0.0"_s,
         {},
         2,
         1,
         u"gateway 192.168.0.0 is the network's own address with mask 255.255.255.0"_s},
        {"gateway_is_the_broadcast_address",
         u"192.168.0.10"_s,
         u"192.168.0.255"_s,
         {},
         2,
         1,
         u"gateway 192.168.0.255 is the broadcast address of network 192.168.0.0 with mask "
         u"255.255.255.0"_s},
        {"gateway_outside_the_network",
         u"192.168.0.10"_s,
         u"192.168.1.1"_s,
         {},
         2,
         1,
         u"192.168.0.11 is outside the network of gateway 192.168.1.1 with mask "
         u"255.255.255.0"_s},
        {"range_walks_out_gw",
         u"192.168.0.253"_s,
         {},
         {},
         5,
         4,
         u"192.168.1.1 is outside the network of gateway 192.168.0.1 with mask "
         u"255.255.255.0"_s},
        {"range_walks_out_nogw",
         u"192.168.0.253"_s,
         none,
         {},
         5,
         4,
         u"192.168.1.1 is outside the network of the first address 192.168.0.253 with mask "
         u"255.255.255.0"_s},
        {"range_walks_into_the_next_network_nogw",
         u"192.168.0.253"_s,
         none,
         {},
         5,
         3,
         u"192.168.1.0 is the network's own address with mask 255.255.255.0"_s},
        {"range_inside_the_network_gw", u"192.168.0.2"_s, {}, {}, 20, 0, {}},
        {"range_inside_the_network_nogw", u"192.168.0.2"_s, none, {}, 20, 0, {}},
        {"remembered_device_gw",
         u"192.168.0.101"_s,
         {},
         {},
         3,
         1,
         u"00:50:C2:30:00:99 has 192.168.0.102, remembered, not seen since 2026-12-01 09:40"_s},
        {"remembered_device_nogw",
         u"192.168.0.101"_s,
         none,
         {},
         3,
         1,
         u"00:50:C2:30:00:99 has 192.168.0.102, remembered, not seen since 2026-12-01 09:40"_s},
        {"remembered_devices_that_answered_this_scan", u"192.168.0.103"_s, {}, {}, 2, 0, {}},
        {"remembered_device_never_seen",
         u"192.168.0.110"_s,
         none,
         {},
         1,
         0,
         u"00:50:C2:30:00:98 has 192.168.0.110, remembered, not seen yet"_s},
    };

    // Remembered: one absent device, one that is never seen, one that answered this scan from
    // another address (its remembered address is free now) and one of the selection itself.
    TSiteDevice absent;
    // absent has a last-seen time and holds .102, which the plan gives row 1, so its flag says
    // when it was last seen.
    absent.MAC = 0x0050'C230'0099ULL;
    absent.IP = u"192.168.0.102"_s;
    absent.LastSeen = QDateTime(QDate(2026, 12, 1), QTime(9, 40));
    // unseen has no last-seen time, so its flag reads "not seen yet".
    TSiteDevice unseen;
    unseen.MAC = 0x0050'C230'0098ULL;
    unseen.IP = u"192.168.0.110"_s;
    // moved is remembered at .103 but answers this scan from .60 (movedNow), so .103 counts as
    // free.
    TSiteDevice moved;
    moved.MAC = 0x0050'C230'0097ULL;
    moved.IP = u"192.168.0.103"_s;
    moved.LastSeen = absent.LastSeen;
    // selectedOne carries the MAC of device 1 of the selection, so its remembered .104 belongs to
    // the selection and is not in the way.
    TSiteDevice selectedOne = moved;
    selectedOne.MAC = 0x0050'C230'0001ULL;
    selectedOne.IP = u"192.168.0.104"_s;
    const QList<TSiteDevice> remembered{absent, unseen, moved, selectedOne};
    // n=0x97 gives moved's MAC, so this answer is the remembered device seen at a new address.
    TInfo movedNow = device(0x97, u"192.168.0.60"_s);

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<TInfo> devices = factoryDevices(c.count);
        TBulkSettings settings;
        settings.FirstIP = c.firstIP;
        if (!c.gateway.isEmpty())
            settings.Common.Gateway = c.gateway;
        if (!c.mask.isEmpty())
            settings.Common.SubnetMask = c.mask;
        QList<TBulkRow> rows = PlanBulkSettings(devices, settings);
        // The third argument adds the remembered devices to the ones that answered.
        CheckBulkPlan(rows, devices + QList<TInfo>{movedNow}, remembered);
        ASSERT_EQ(rows.size(), c.count);
        if (c.flag.isEmpty()) {
            // A ready case must leave every row unflagged, not merely pass BulkPlanReady.
            for (const TBulkRow &row : rows)
                EXPECT_EQ(row.Flags, QStringList()) << row.NewAddress().toStdString();
            EXPECT_TRUE(BulkPlanReady(rows));
        } else {
            EXPECT_TRUE(rows[c.row].Flags.contains(c.flag))
                << rows[c.row].Flags.join(u" | "_s).toStdString();
            EXPECT_FALSE(BulkPlanReady(rows));
        }
    }
}

// Whether a device's address is free once the devices of the selection that leave it have
// left: rows given as (current address, new address).
TEST(BulkPlan, MovesWithinTheSelection)
{
    // Builds one device per move at 192.168.0.<from>, with Line counting from 2 as in a file; an
    // empty target leaves the address unchanged.
    const auto plan = [](const QList<std::pair<QString, QString>> &moves) {
        QList<TInfo> devices;
        for (const auto &[from, to] : moves)
            devices.append(device(int(devices.size()) + 1, u"192.168.0."_s + from));
        QList<TBulkRow> rows = PlanBulkSettings(devices, {});
        for (qsizetype i = 0; i < rows.size(); ++i) {
            rows[i].Line = int(i) + 2;
            if (!moves[i].second.isEmpty())
                rows[i].Changes.IPAddress = u"192.168.0."_s + moves[i].second;
        }
        // CheckBulkPlan may reorder rows: Line keeps the file line, and After indexes the
        // reordered list, with -1 for none.
        CheckBulkPlan(rows, devices);
        return rows;
    };
    // No row is sent before the row it waits for, and none while another device still
    // answers from its new address: replay the order.
    const auto replayed = [](const QList<TBulkRow> &rows) {
        std::multiset<QString> held;
        for (const TBulkRow &row : rows)
            held.insert(row.Device.IPAddress);
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const TBulkRow &row = rows[i];
            if (row.After >= i)
                return false;
            held.erase(held.find(row.Device.IPAddress));
            if (row.NewAddress() != row.Device.IPAddress && held.count(row.NewAddress()) > 0)
                return false;
            held.insert(row.NewAddress());
        }
        return true;
    };

    // A range shifted by one: every row waits for the one that leaves its new address, the
    // last of the range first.
    QList<std::pair<QString, QString>> shift;
    for (int n = 10; n <= 19; ++n)
        shift.append({QString::number(n), QString::number(n + 1)});
    QList<TBulkRow> rows = plan(shift);
    EXPECT_TRUE(BulkPlanReady(rows)) << rows[0].Flags.join(u" | "_s).toStdString();
    EXPECT_TRUE(replayed(rows));
    EXPECT_EQ(rows[0].Device.IPAddress, u"192.168.0.19"_s);
    EXPECT_EQ(rows[0].After, -1);
    EXPECT_EQ(rows[9].Device.IPAddress, u"192.168.0.10"_s);
    EXPECT_EQ(rows[9].After, 8);
    EXPECT_EQ(rows[8].Line, 3);

    // Shifted down by one the file's order already is the order to send in.
    QList<std::pair<QString, QString>> down;
    // Here 10→9 goes first into the free .9, and each later row follows the one before, so row i
    // waits for row i-1.
    for (int n = 10; n <= 19; ++n)
        down.append({QString::number(n), QString::number(n - 1)});
    rows = plan(down);
    EXPECT_TRUE(BulkPlanReady(rows));
    EXPECT_TRUE(replayed(rows));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].Line, i + 2);
        EXPECT_EQ(rows[i].After, i - 1);
    }

    // A device of the selection that keeps its address is still in the way.
    rows = plan({{u"10"_s, u"11"_s}, {u"11"_s, {}}});
    EXPECT_EQ(rows[0].Flags, QStringList{u"00:50:C2:30:00:02 already answers from 192.168.0.11"_s});

    // Moves that wait on each other in a circle cannot be ordered.
    rows = plan({{u"10"_s, u"11"_s}, {u"11"_s, u"12"_s}, {u"12"_s, u"10"_s}, {u"20"_s, u"21"_s}});
    EXPECT_FALSE(BulkPlanReady(rows));
    const auto flagOf = [&](const QString &from) {
        for (const TBulkRow &row : rows) {
            if (row.Device.IPAddress == u"192.168.0."_s + from)
                return row.Flags.join(u" | "_s);
        }
        return u"no such row"_s;
    };
    EXPECT_EQ(flagOf(u"11"_s),
              u"the moves 192.168.0.11 -> 192.168.0.12 -> 192.168.0.10 -> 192.168.0.11 go "
              u"round in a circle; move one of these devices to a free address first"_s);
    EXPECT_TRUE(flagOf(u"10"_s).contains(u"go round in a circle"_s));
    EXPECT_TRUE(flagOf(u"12"_s).contains(u"go round in a circle"_s));
    EXPECT_EQ(flagOf(u"20"_s), QString());
    // A swap of two devices is the smallest circle.
    rows = plan({{u"10"_s, u"11"_s}, {u"11"_s, u"10"_s}});
    EXPECT_EQ(rows[0].Flags,
              QStringList{u"the moves 192.168.0.10 -> 192.168.0.11 -> 192.168.0.10 go round in a "
                          u"circle; move one of these devices to a free address first"_s});

    // An address two devices of the selection leave: there is no one device to wait for.
    rows = plan({{u"10"_s, u"20"_s}, {u"10"_s, u"21"_s}, {u"30"_s, u"10"_s}});
    EXPECT_EQ(rows[2].Flags,
              QStringList{u"2 devices of the selection leave 192.168.0.10; give it to one of "
                          u"them or to a free address"_s});
}

// The program's own export, edited in its ip column only, gives every other setting as the device
// has it: those are no changes, and nothing about them is flagged.
TEST(BulkPlan, ValuesTheDeviceAlreadyHasAreNoChanges)
{
    // Rows built by hand as read from an export: every setting but the address equals what the
    // device reports. CheckBulkPlan drops those as no change, so the HTTPS choice on the port-only
    // type is not flagged.
    const QList<TInfo> devices{device(1, u"192.168.0.10"_s, PortType),
                               device(2, u"192.168.0.11"_s, PlainType)};
    QList<TBulkRow> rows(2);
    for (int i : {0, 1}) {
        rows[i].Device = devices[i];
        rows[i].Changes.HttpsAccess = false; // as exported for a type without the choice
        rows[i].Changes.Dns2 = u"0.0.0.0"_s; // a server not set, as exported
        rows[i].Changes.Dhcp = false;
        rows[i].Changes.SubnetMask = u"255.255.255.0"_s;
        rows[i].Changes.Gateway = u"192.168.0.1"_s;
    }
    rows[0].Changes.IPAddress = u"192.168.0.20"_s;
    rows[1].Changes.IPAddress = u"192.168.0.11"_s; // its own
    CheckBulkPlan(rows, devices);
    EXPECT_TRUE(BulkPlanReady(rows)) << rows[0].Flags.join(u"; "_s).toStdString() << " / "
                                     << rows[1].Flags.join(u"; "_s).toStdString();
    EXPECT_EQ(BulkAddressChangeText(rows[0]), u"192.168.0.10 -> 192.168.0.20"_s);
    // The unchanged HTTPS choice is removed from the changes, not just left unflagged.
    EXPECT_FALSE(rows[0].Changes.HttpsAccess.has_value());
    EXPECT_EQ(rows[0].NewOptions()[OptionSlot::IPAddress].toU32(), TextToIP(u"192.168.0.20"_s));
    // A real change is kept, and flagged where the type cannot take it.
    rows[1].Changes.HttpsAccess = true;
    CheckBulkPlan(rows, devices);
    EXPECT_EQ(rows[1].Flags, QStringList{u"its type has no choice of HTTP or HTTPS"_s});
}

// A MAC that answered from a second address holds that address too, and is not sent settings by
// MAC: a second device with its MAC would take them as well.
TEST(BulkPlan, AMacAnsweringFromTwoAddressesHoldsBothAndIsNotSent)
{
    // Device 9 answers from .9 and from .60. Row 0 asks for .60, which device 9 holds. Row 1,
    // device 9 itself, gets one flag naming .60.
    TInfo twice = device(9, u"192.168.0.9"_s);
    twice.AlsoAt = {u"192.168.0.60"_s};
    const QList<TInfo> devices{device(1, u"192.168.0.10"_s), twice};
    QList<TBulkRow> rows(2);
    rows[0].Device = devices[0];
    rows[0].Changes.IPAddress = u"192.168.0.60"_s;
    rows[1].Device = twice;
    rows[1].Changes.IPAddress = u"192.168.0.70"_s;
    CheckBulkPlan(rows, devices);
    EXPECT_EQ(rows[0].Flags, QStringList{u"00:50:C2:30:00:09 already answers from 192.168.0.60"_s});
    ASSERT_EQ(rows[1].Flags.size(), 1);
    EXPECT_TRUE(rows[1].Flags[0].contains(u"192.168.0.60"_s)) << rows[1].Flags[0].toStdString();
}

TEST(BulkPlan, TwoRowsGivenOneAddressAreBothFlagged)
{
    const QList<TInfo> devices = factoryDevices(2);
    QList<TBulkRow> rows = PlanBulkSettings(devices, {});
    rows[0].Changes.IPAddress = u"192.168.0.7"_s;
    rows[1].Changes.IPAddress = u"192.168.0.7"_s;
    CheckBulkPlan(rows, devices);
    // Each of the two rows is flagged with the other device's MAC.
    EXPECT_EQ(rows[0].Flags, QStringList{u"00:50:C2:30:00:02 is to get 192.168.0.7 too"_s});
    EXPECT_EQ(rows[1].Flags, QStringList{u"00:50:C2:30:00:01 is to get 192.168.0.7 too"_s});
}

TEST(BulkPlan, FieldsOnlyWhenEverySelectedTypeHasThem)
{
    const auto fields = [](std::initializer_list<quint32> types) {
        QList<TInfo> devices;
        for (quint32 type : types)
            devices.append(device(int(devices.size()), u"10.0.0.1"_s, type));
        const TBulkFields f = CommonBulkFields(devices);
        return std::pair{f.Port, f.WebAccess};
    };
    EXPECT_EQ(fields({WebType, WebType}), std::pair(true, true));
    EXPECT_EQ(fields({WebType, PortType}), std::pair(true, false));
    EXPECT_EQ(fields({WebType, PlainType}), std::pair(false, false));
    EXPECT_EQ(fields({}), std::pair(false, false));
}

TEST(BulkPlan, ConfirmationComparesOnlyTheChanges)
{
    TOptions reported = device(1, u"192.168.0.105"_s).Options;
    TConfigChanges changes;
    changes.IPAddress = u"192.168.0.105"_s;
    EXPECT_TRUE(ShowsBulkChanges(reported, changes));
    changes.Gateway = u"192.168.0.254"_s;
    EXPECT_FALSE(ShowsBulkChanges(reported, changes));
    // With DHCP on the addresses are the server's to give.
    SetOptionBit(reported[OptionSlot::Flags], OptionFlag::Dhcp, true);
    changes.Dhcp = true;
    EXPECT_TRUE(ShowsBulkChanges(reported, changes));
    changes.Port = 8080;
    EXPECT_FALSE(ShowsBulkChanges(reported, changes));
}

TEST(BulkReport, CsvHoldsEveryRowAndIsWrittenWhole)
{
    // Aggregate order is FirstIP then Common, so the two rows get .101 and .102.
    QList<TBulkRow> rows = PlanBulkSettings(factoryDevices(2), {u"192.168.0.101"_s, {}});
    rows[0].Outcome = TBulkOutcome::Applied;
    rows[1].Outcome = TBulkOutcome::Failed;
    rows[1].Reason = u"Connection Error: busy, \"port\""_s;
    rows[1].Device.Options[OptionSlot::DeviceName] = TOptionValue::fromText(u"=cmd"_s);
    // Lines end in CRLF and the check column stays empty. The name starting with '=' gets a
    // leading apostrophe. The reason holds a comma and quotes, so it is quoted with its quotes
    // doubled.
    EXPECT_EQ(QString::fromUtf8(FormatBulkReportCsv(rows)),
              u"mac,name,oldIp,newIp,check,outcome,reason\r\n"
              u"00:50:C2:30:00:01,unit 1,192.168.0.100,192.168.0.101,,Applied,\r\n"
              u"00:50:C2:30:00:02,'=cmd,192.168.0.100,192.168.0.102,,Failed,"
              u"\"Connection Error: busy, \"\"port\"\"\"\r\n"_s);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Success gives nullopt. A path into a missing directory yields an error beginning "Cannot
    // write " and leaves no file behind.
    EXPECT_EQ(SaveBulkReport(dir.filePath(u"report.csv"_s), rows), std::nullopt);
    const auto error = SaveBulkReport(dir.filePath(u"missing/report.csv"_s), rows);
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->startsWith(u"Cannot write "_s));
    EXPECT_FALSE(QFile::exists(dir.filePath(u"missing/report.csv"_s)));
}
