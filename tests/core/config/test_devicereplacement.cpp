/*
 * Checks CheckReplacement, which decides whether a device remembered in a site may hand its
 * identity and settings to a new device found by a scan, and the plan it returns. Each refusal row
 * starts from one valid setup, spoils a single input in place and expects the exact refusal text
 * with an empty plan. The accepted cases check the plan's rows of current against remembered
 * values and the options built to send. They also check how ShowsReplacement and
 * ReplacementSeenText judge what a device reports afterwards.
 */
#include "core/config/devicereplacement.h"
#include "core/locator/locatordatagram.h"
#include "core/locator/optionaccess.h"
#include "core/site/site.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The two MACs differ only in the last byte. Messages print them as colon pairs, so 0x0050C27A1042
// appears as 00:50:C2:7A:10:42.
constexpr quint64 OldMac = 0x0050'C27A'1042ULL;
constexpr quint64 NewMac = 0x0050'C27A'1043ULL;
constexpr quint32 Router = 0x11000400; // a type with the choice of HTTP or HTTPS
// A second type code, used only to make the types differ.
constexpr quint32 Press = 0x08050200;

// Every setting is filled and differs from what Answering reports, so each row of a plan shows a
// change.
TSiteDevice OldRouter()
{
    TSiteDevice old;
    old.MAC = OldMac;
    old.Name = u"Backup router"_s;
    old.TypeName = u"Edge Router R4"_s;
    old.TypeCode = Router;
    old.IP = u"10.77.10.42"_s;
    old.Mask = u"255.255.0.0"_s;
    old.Gateway = u"10.77.0.1"_s;
    old.DNS1 = u"10.77.0.53"_s;
    old.DNS2 = u"10.77.0.54"_s;
    old.HttpPort = 8080;
    old.Https = true;
    old.Note = u"rack 2"_s;
    return old;
}

TInfo Answering(quint64 mac, const QString &ip, quint32 type = Router)
{
    TInfo info;
    info.MAC = mac;
    info.Source = MakeMacForm(mac);
    info.IPAddress = ip;
    info.LocalIP = u"10.77.0.1"_s;
    info.Options[OptionSlot::DeviceType] = TOptionValue::fromU32(type);
    SetOptionAddress(info.Options[OptionSlot::IPAddress], ip);
    SetOptionAddress(info.Options[OptionSlot::SubnetMask], u"255.255.255.0"_s);
    SetOptionAddress(info.Options[OptionSlot::Gateway], u"192.168.0.1"_s);
    SetOptionAddress(info.Options[OptionSlot::Dns1], u"0.0.0.0"_s);
    SetOptionAddress(info.Options[OptionSlot::Dns2], u"0.0.0.0"_s);
    SetOptionInteger(info.Options[OptionSlot::HttpPort], 80);
    SetOptionBit(info.Options[OptionSlot::Flags], OptionFlag::Dhcp, true);
    return info;
}

// Name becomes the test's name. Spoil changes one baseline input in place before the check. Reason
// is the exact refusal text expected.
struct TRefusalCase
{
    const char *Name;
    std::function<void(TSite &site, quint64 &oldMac, quint64 &newMac, QList<TInfo> &answering)>
        Spoil;
    QString Reason;
};

class Refusal : public testing::TestWithParam<TRefusalCase>
{
};

TEST_P(Refusal, NamesItsReasonAndPlansNothing)
{
    TSite site;
    site.Insert(OldRouter());
    quint64 oldMac = OldMac;
    quint64 newMac = NewMac;
    QList<TInfo> answering{Answering(0x0050'C27A'1021ULL, u"10.77.10.21"_s, 0x04030200),
                           Answering(NewMac, u"192.168.0.100"_s)};
    GetParam().Spoil(site, oldMac, newMac, answering);
    const TReplacementCheck check = CheckReplacement(site, oldMac, newMac, answering);
    EXPECT_EQ(check.Refused, GetParam().Reason);
    // A refused check must plan no settings, so nothing would be written to a device.
    EXPECT_TRUE(check.Plan.Settings.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    DeviceReplacement, Refusal,
    testing::Values(
        TRefusalCase{"error_same_mac",
                     [](TSite &, quint64 &, quint64 &newMac, QList<TInfo> &) { newMac = OldMac; },
                     u"the old and the new MAC address are the same, 00:50:C2:7A:10:42"_s},
        TRefusalCase{"error_old_not_in_site",
                     [](TSite &, quint64 &oldMac, quint64 &, QList<TInfo> &) {
                         oldMac = 0x0050'C27A'1099ULL;
                     },
                     u"00:50:C2:7A:10:99 is not remembered in the site"_s},
        TRefusalCase{"error_old_still_answers",
                     [](TSite &, quint64 &, quint64 &, QList<TInfo> &answering) {
                         // The old MAC answers again at its remembered address.
                         answering.append(Answering(OldMac, u"10.77.10.42"_s));
                     },
                     u"00:50:C2:7A:10:42 still answers at 10.77.10.42: two devices would share "
                     u"one identity"_s},
        TRefusalCase{
            "error_new_not_answering",
            [](TSite &, quint64 &, quint64 &, QList<TInfo> &answering) { answering.removeLast(); },
            u"00:50:C2:7A:10:43 does not answer the scan"_s},
        TRefusalCase{"error_types_differ",
                     [](TSite &, quint64 &, quint64 &, QList<TInfo> &answering) {
                         // The new device's type name comes from its TypeName option and the old
                         // one's from the site record. Each name is followed by its type code in
                         // hex.
                         answering.last() = Answering(NewMac, u"192.168.0.100"_s, Press);
                         answering.last().Options[OptionSlot::TypeName] =
                             TOptionValue::fromText(u"Press"_s);
                     },
                     u"the types differ: 00:50:C2:7A:10:43 is of type Press (0x08050200), "
                     u"00:50:C2:7A:10:42 was of type Edge Router R4 (0x11000400)"_s},
        TRefusalCase{"error_old_address_held",
                     [](TSite &, quint64 &, quint64 &, QList<TInfo> &answering) {
                         // The unrelated device answers from the address the new one must take.
                         answering.first().IPAddress = u"10.77.10.42"_s;
                     },
                     u"10.77.10.42 is held by 00:50:C2:7A:10:21, which answers from it"_s},
        TRefusalCase{"error_old_address_held_as_a_second_address",
                     [](TSite &, quint64 &, quint64 &, QList<TInfo> &answering) {
                         // Holding the address only as a second address, in AlsoAt, gives the same
                         // refusal.
                         answering.first().AlsoAt = {u"10.77.10.42"_s};
                     },
                     u"10.77.10.42 is held by 00:50:C2:7A:10:21, which answers from it"_s},
        TRefusalCase{"error_new_mac_answers_twice",
                     [](TSite &, quint64 &, quint64 &, QList<TInfo> &answering) {
                         // A second address for the new MAC is refused too.
                         answering.last().AlsoAt = {u"192.168.0.101"_s};
                     },
                     u"00:50:C2:7A:10:43 answers from 192.168.0.101 too: a second device has its "
                     u"MAC, or it has a second address"_s},
        TRefusalCase{"error_old_replaced_already",
                     [](TSite &site, quint64 &, quint64 &, QList<TInfo> &) {
                         TSiteDevice old = OldRouter();
                         // As the expected text shows, inserting a record with the same MAC
                         // replaces the stored one, so the site now marks the old router as
                         // already replaced.
                         old.ReplacedBy = 0x0050'C27A'1044ULL;
                         site.Insert(old);
                     },
                     u"00:50:C2:7A:10:42 was replaced by 00:50:C2:7A:10:44 already"_s},
        TRefusalCase{"error_no_old_address",
                     [](TSite &site, quint64 &, quint64 &, QList<TInfo> &) {
                         TSiteDevice old = OldRouter();
                         old.IP.clear();
                         site.Insert(old);
                     },
                     u"the site remembers no address of 00:50:C2:7A:10:42"_s},
        // An address edited by hand would reach the device as 0.0.0.0, or as an address the
        // check of the held ones does not recognise.
        TRefusalCase{"error_old_address_not_an_address",
                     [](TSite &site, quint64 &, quint64 &, QList<TInfo> &) {
                         TSiteDevice old = OldRouter();
                         old.IP = u"10.77.10.4x"_s;
                         site.Insert(old);
                     },
                     u"the site's IP address of 00:50:C2:7A:10:42, \"10.77.10.4x\", is not "
                     u"usable"_s},
        TRefusalCase{"error_old_address_with_a_leading_zero_held",
                     [](TSite &site, quint64 &, quint64 &, QList<TInfo> &answering) {
                         TSiteDevice old = OldRouter();
                         old.IP = u"10.77.10.021"_s;
                         site.Insert(old);
                         answering.first().IPAddress = u"10.77.10.21"_s;
                     },
                     u"the site's IP address of 00:50:C2:7A:10:42, \"10.77.10.021\", is not "
                     u"usable"_s},
        TRefusalCase{"error_old_address_none",
                     [](TSite &site, quint64 &, quint64 &, QList<TInfo> &) {
                         TSiteDevice old = OldRouter();
                         // A well-formed address of all zeros is refused as well.
                         old.IP = u"0.0.0.0"_s;
                         site.Insert(old);
                     },
                     u"the site's IP address of 00:50:C2:7A:10:42, \"0.0.0.0\", is not "
                     u"usable"_s},
        TRefusalCase{"error_old_mask_not_an_address",
                     [](TSite &site, quint64 &, quint64 &, QList<TInfo> &) {
                         TSiteDevice old = OldRouter();
                         old.Mask = u"255.255.O.0"_s;
                         site.Insert(old);
                     },
                     u"the site's subnet mask of 00:50:C2:7A:10:42, \"255.255.O.0\", is not "
                     u"usable"_s},
        TRefusalCase{"error_old_dns_not_an_address",
                     [](TSite &site, quint64 &, quint64 &, QList<TInfo> &) {
                         TSiteDevice old = OldRouter();
                         // The DNS servers are checked too; the leading space makes this one
                         // unusable.
                         old.DNS2 = u" 10.77.0.54"_s;
                         site.Insert(old);
                     },
                     u"the site's DNS server 2 of 00:50:C2:7A:10:42, \" 10.77.0.54\", is not "
                     u"usable"_s}),
    [](const testing::TestParamInfo<TRefusalCase> &row) { return std::string(row.param.Name); });

// Flattens each setting to "Name: Now -> Then", the reported value beside the remembered one, so
// the whole plan is compared in one assertion.
QStringList Rows(const QList<TReplacementSetting> &settings)
{
    QStringList rows;
    for (const TReplacementSetting &s : settings)
        rows << s.Name + u": "_s + s.Now + u" -> "_s + s.Then;
    return rows;
}

TEST(DeviceReplacement, PlanGivesTheOldSettingsBesideTheCurrentOnes)
{
    TSite site;
    site.Insert(OldRouter());
    const QList<TInfo> answering{Answering(NewMac, u"192.168.0.100"_s)};
    const TReplacementCheck check = CheckReplacement(site, OldMac, NewMac, answering);
    ASSERT_FALSE(check.IsRefused()) << check.Refused.toStdString();
    EXPECT_EQ(check.Plan.New.MAC, NewMac);
    // Rows come in a fixed order: address, mask, gateway, both DNS servers, DHCP, web access, then
    // port.
    EXPECT_EQ(Rows(check.Plan.Settings),
              (QStringList{u"IP address: 192.168.0.100 -> 10.77.10.42"_s,
                           u"Subnet mask: 255.255.255.0 -> 255.255.0.0"_s,
                           u"Gateway: 192.168.0.1 -> 10.77.0.1"_s,
                           u"DNS server 1: 0.0.0.0 -> 10.77.0.53"_s,
                           u"DNS server 2: 0.0.0.0 -> 10.77.0.54"_s, u"DHCP: on -> off"_s,
                           u"Web access: HTTP -> HTTPS"_s, u"HTTP port: 80 -> 8080"_s}));
    // The answered options with every planned setting written in: the remembered addresses and
    // port, DHCP cleared and HTTPS set.
    const TOptions sent = check.Plan.NewOptions();
    EXPECT_EQ(GetOptionAddress(sent[OptionSlot::IPAddress]), u"10.77.10.42"_s);
    EXPECT_EQ(GetOptionAddress(sent[OptionSlot::Dns2]), u"10.77.0.54"_s);
    EXPECT_FALSE(GetOptionBit(sent[OptionSlot::Flags], OptionFlag::Dhcp));
    EXPECT_TRUE(GetOptionBit(sent[OptionSlot::Flags], OptionFlag::HttpsAccess));
    EXPECT_EQ(GetOptionInteger(sent[OptionSlot::HttpPort]), 8080);
    // Done only at the old address with every setting.
    EXPECT_TRUE(ShowsReplacement(check.Plan, u"10.77.10.42"_s, sent));
    // The full settings reported from the present address do not count as done, and neither do the
    // unchanged options at the old address.
    EXPECT_FALSE(ShowsReplacement(check.Plan, u"192.168.0.100"_s, sent));
    EXPECT_FALSE(ShowsReplacement(check.Plan, u"10.77.10.42"_s, answering.first().Options));
    // Starts with the address answered from, then lists each differing setting with the planned
    // value in parentheses. The setting names are lower-cased, but values such as HTTP keep their
    // case.
    EXPECT_EQ(ReplacementSeenText(check.Plan, u"192.168.0.100"_s, answering.first().Options),
              u"it answers from 192.168.0.100, subnet mask 255.255.255.0 (not 255.255.0.0), "
              u"gateway 192.168.0.1 (not 10.77.0.1), dns server 1 0.0.0.0 (not 10.77.0.53), "
              u"dns server 2 0.0.0.0 (not 10.77.0.54), dhcp on (not off), web access HTTP (not "
              u"HTTPS), http port 80 (not 8080)"_s);
}

TEST(DeviceReplacement, ASiteWithoutSettingsGivesTheAddressAndKeepsTheRest)
{
    // This overload takes the site record itself. With mask and gateway cleared only the address
    // is planned. DNS, DHCP, web access and port stay unset, although the record still holds DNS
    // servers, HTTPS and port 8080.
    TSiteDevice old = OldRouter();
    old.Mask.clear();
    old.Gateway.clear();
    const TReplacementCheck check =
        CheckReplacement(old, NewMac, {Answering(NewMac, u"192.168.0.100"_s)});
    ASSERT_FALSE(check.IsRefused());
    EXPECT_EQ(check.Plan.Changes.IPAddress, u"10.77.10.42"_s);
    EXPECT_FALSE(check.Plan.Changes.SubnetMask || check.Plan.Changes.Gateway ||
                 check.Plan.Changes.Dns1 || check.Plan.Changes.Dhcp ||
                 check.Plan.Changes.HttpsAccess || check.Plan.Changes.Port);
    // The mask row is kept, with an empty remembered value.
    EXPECT_EQ(check.Plan.Settings.at(1).Then, QString());
}

} // namespace
