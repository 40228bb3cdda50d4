// Which scanned devices an upgrade of many goes to, and what it reports as missing.
#include "cli/fleettargets.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TInfo Device(const char *ip, quint64 mac)
{
    TInfo device;
    device.IPAddress = QString::fromLatin1(ip);
    device.MAC = mac;
    return device;
}

TSiteDevice Listed(quint64 mac, const char *name = "")
{
    TSiteDevice device;
    device.MAC = mac;
    device.Name = QString::fromUtf8(name);
    return device;
}

QStringList Addresses(const QList<TInfo> &devices)
{
    QStringList addresses;
    for (const TInfo &device : devices)
        addresses.append(device.IPAddress + u'/' + QString::number(device.MAC));
    return addresses;
}

const QList<TInfo> Scanned = {Device("10.0.0.1", 1), Device("10.0.0.2", 2), Device("10.0.0.3", 3),
                              Device("10.0.0.3", 4)};

} // namespace

TEST(FleetTargets, ByAddressTakesEveryDeviceThereInTheOrderNamed)
{
    // Both devices of a shared address go to the run, which refuses them with the reason.
    const TFleetChoice choice =
        ChooseFleetByAddress(Scanned, {u"10.0.0.3"_s, u"10.0.0.9"_s, u"10.0.0.1"_s});
    EXPECT_EQ(Addresses(choice.Devices),
              (QStringList{u"10.0.0.3/3"_s, u"10.0.0.3/4"_s, u"10.0.0.1/1"_s}));
    EXPECT_EQ(choice.Missing, QStringList{u"10.0.0.9"_s});
}

TEST(FleetTargets, ByMacFindsMovedDevicesOnceAndNamesTheMissing)
{
    // Device 2 now answers from another address than the list says; a list may name it twice.
    const TFleetChoice choice = ChooseFleetByMac(
        Scanned, {Listed(2), Listed(0x0250C2600001, "hall\x1b"), Listed(2), Listed(0x99)});
    EXPECT_EQ(Addresses(choice.Devices), QStringList{u"10.0.0.2/2"_s});
    EXPECT_EQ(choice.Missing,
              (QStringList{u"02:50:C2:60:00:01 (hall\x1b)"_s, u"00:00:00:00:00:99"_s}));
}
