#include "core/config/bulkplan.h"
#include "core/config/bulkreport.h"
#include "core/locator/locatordatagram.h"
#include "core/locator/optionaccess.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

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

QList<TInfo> factoryDevices(int count)
{
    QList<TInfo> devices;
    for (int n = 1; n <= count; ++n)
        devices.append(device(n, u"192.168.0.100"_s));
    return devices;
}

} // namespace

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
    dhcpOn.Common.Dhcp = true;
    TBulkSettings overflow;
    overflow.FirstIP = u"255.255.255.255"_s;
    TBulkSettings port;
    port.Common.Port = 8080;
    TBulkSettings https;
    https.Common.HttpsAccess = true;

    const Case cases[] = {
        {"collision_with_answering_device", withNeighbour, collide, 1,
         u"00:50:C2:30:00:03 already answers from 192.168.0.51"_s},
        {"own_factory_address_held_by_the_others", withNeighbour, ownAddress, 0,
         u"00:50:C2:30:00:02 already answers from 192.168.0.100"_s},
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

TEST(BulkPlan, TwoRowsGivenOneAddressAreBothFlagged)
{
    const QList<TInfo> devices = factoryDevices(2);
    QList<TBulkRow> rows = PlanBulkSettings(devices, {});
    rows[0].Changes.IPAddress = u"192.168.0.7"_s;
    rows[1].Changes.IPAddress = u"192.168.0.7"_s;
    CheckBulkPlan(rows, devices);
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
    QList<TBulkRow> rows = PlanBulkSettings(factoryDevices(2), {u"192.168.0.101"_s, {}});
    rows[0].Outcome = TBulkOutcome::Applied;
    rows[1].Outcome = TBulkOutcome::Failed;
    rows[1].Reason = u"Connection Error: busy, \"port\""_s;
    rows[1].Device.Options[OptionSlot::DeviceName] = TOptionValue::fromText(u"=cmd"_s);
    EXPECT_EQ(QString::fromUtf8(FormatBulkReportCsv(rows)),
              u"mac,name,oldIp,newIp,check,outcome,reason\r\n"
              u"00:50:C2:30:00:01,unit 1,192.168.0.100,192.168.0.101,,Applied,\r\n"
              u"00:50:C2:30:00:02,'=cmd,192.168.0.100,192.168.0.102,,Failed,"
              u"\"Connection Error: busy, \"\"port\"\"\"\r\n"_s);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(SaveBulkReport(dir.filePath(u"report.csv"_s), rows), std::nullopt);
    const auto error = SaveBulkReport(dir.filePath(u"missing/report.csv"_s), rows);
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->startsWith(u"Cannot write "_s));
    EXPECT_FALSE(QFile::exists(dir.filePath(u"missing/report.csv"_s)));
}
