#include "core/config/settingsevents.h"
#include "core/locator/locatordatagram.h"
#include "core/locator/optionaccess.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TInfo Device(quint64 mac, const QString &ip)
{
    TInfo d;
    d.MAC = mac;
    d.IPAddress = ip;
    d.Options[OptionSlot::IPAddress] = TOptionValue::fromU32(TextToIP(ip));
    d.Options[OptionSlot::SubnetMask] = TOptionValue::fromU32(0xFFFFFF00);
    d.Options[OptionSlot::Gateway] = TOptionValue::fromU32(TextToIP(u"192.168.0.1"_s));
    d.Options[OptionSlot::HttpPort] = TOptionValue::fromU16(80);
    d.Options[OptionSlot::Flags] = TOptionValue::fromU8(0x02);
    d.Options[OptionSlot::DeviceName] = TOptionValue::fromText(u"unit %1"_s.arg(mac));
    d.Options[OptionSlot::TypeName] = TOptionValue::fromText(u"RS-Link 200"_s);
    return d;
}

const QDateTime When = QDateTime::fromString(u"2026-12-17T09:20:00Z"_s, Qt::ISODate);

} // namespace

// Each row that went out is one event: what its changes altered, before -> after (a setting
// given its own value is no change), and its outcome with the reason of a failure. Rows that
// were never sent are no event.
TEST(SettingsEvents, BulkRowsRecordBeforeAfterAndOutcome)
{
    TBulkRow moved;
    moved.Device = Device(0x1, u"192.168.0.10"_s);
    moved.Changes.IPAddress = u"192.168.0.20"_s;
    moved.Changes.SubnetMask = u"255.255.255.0"_s; // its own
    moved.Changes.Gateway = u"192.168.0.254"_s;
    moved.Changes.Port = 8080;
    moved.Changes.HttpsAccess = true;
    moved.Outcome = TBulkOutcome::Applied;
    TBulkRow failed;
    failed.Device = Device(0x2, u"192.168.0.11"_s);
    failed.Changes.Dns1 = u"192.168.0.53"_s;
    failed.Outcome = TBulkOutcome::Failed;
    failed.Reason = u"no acknowledgement"_s;
    TBulkRow waiting;
    waiting.Device = Device(0x3, u"192.168.0.12"_s);
    waiting.Changes.IPAddress = u"192.168.0.30"_s;
    waiting.Outcome = TBulkOutcome::NotStarted;

    const QList<TSiteEvent> events = BulkSettingsEvents({moved, failed, waiting}, u"ana"_s, When);
    ASSERT_EQ(events.size(), 2);
    const TSiteEvent &first = events[0];
    EXPECT_EQ(first.What, TSiteEvent::Kind::Settings);
    EXPECT_EQ(first.MAC, 0x1u);
    EXPECT_EQ(first.IP, u"192.168.0.10"_s);
    EXPECT_EQ(first.Name, u"unit 1"_s);
    EXPECT_EQ(first.Technician, u"ana"_s);
    EXPECT_EQ(first.Time, When);
    EXPECT_EQ(first.Outcome, u"Applied"_s);
    EXPECT_EQ(first.Changes, (QList<TSettingChange>{
                                 {u"IP address"_s, u"192.168.0.10"_s, u"192.168.0.20"_s},
                                 {u"Gateway"_s, u"192.168.0.1"_s, u"192.168.0.254"_s},
                                 {u"HTTP port"_s, u"80"_s, u"8080"_s},
                                 {u"HTTPS access"_s, u"off"_s, u"on"_s},
                             }));
    EXPECT_EQ(events[1].Outcome, u"Failed: no acknowledgement"_s);
    // A setting the device did not report reads empty before.
    EXPECT_EQ(events[1].Changes, (QList<TSettingChange>{{u"DNS 1"_s, u""_s, u"192.168.0.53"_s}}));

    // The site then knows the applied device at its new address with its new settings.
    const QList<TInfo> after = DevicesAfterSettings({moved, failed, waiting});
    ASSERT_EQ(after.size(), 1);
    EXPECT_EQ(after[0].IPAddress, u"192.168.0.20"_s);
    EXPECT_EQ(GetOptionAddress(after[0].Options[OptionSlot::Gateway]), u"192.168.0.254"_s);
}

TEST(SettingsEvents, PropertiesChangeOfOneDevice)
{
    TConfigChanges sent;
    sent.Dhcp = true;
    sent.IPAddress = u"192.168.0.10"_s; // the form sends every setting, changed or not
    sent.LumiroAuthorized = true;
    const TSiteEvent event =
        PropertiesSettingsEvent(Device(0x1, u"192.168.0.10"_s), sent, u"Applied"_s, u"ana"_s, When);
    EXPECT_EQ(event.What, TSiteEvent::Kind::Settings);
    EXPECT_EQ(event.Outcome, u"Applied"_s);
    EXPECT_EQ(event.Changes, (QList<TSettingChange>{{u"DHCP"_s, u"off"_s, u"on"_s},
                                                    {u"Lumiro authorized"_s, u"off"_s, u"on"_s}}));
}
