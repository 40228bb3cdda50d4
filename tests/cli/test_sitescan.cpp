// What scan --site records of the devices that did not answer: a scan limited to some adapters
// says nothing of the others', and the watch's one lost answer is no absence.
#include "cli/sitescan.h"
#include "core/locator/locatordatagram.h"
#include "core/site/sitefile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// The last byte of each MAC sets its address in Remembered and Answering: 0x11 gives 10.0.0.17.
constexpr quint64 Eth0Mac = 0x0050C27A1011;
constexpr quint64 Eth1Mac = 0x0050C27A1012;
constexpr quint64 OtherMac = 0x0050C27A1013;

// A device the site file knows, last seen at a fixed time that the final check compares against.
TSiteDevice Remembered(quint64 mac, const QString &adapter)
{
    TSiteDevice device;
    device.MAC = mac;
    device.IP = u"10.0.0.%1"_s.arg(mac & 0xFF);
    device.Adapter = adapter;
    device.LastSeen = QDateTime::fromString(u"2026-12-14T08:00:00Z"_s, Qt::ISODate);
    return device;
}

TInfo Answering(quint64 mac)
{
    TInfo info;
    info.MAC = mac;
    info.IPAddress = u"10.0.0.%1"_s.arg(mac & 0xFF);
    info.LocalIP = u"10.0.0.1"_s;
    return info;
}

} // namespace

TEST(ScanSite, MissingOnlyBehindTheAdaptersScannedAndNotWhileTheWatchWaits)
{
    // Only OtherMac answers. A whole scan misses both others; limited to eth0 it misses only
    // Eth0Mac, eth1 not being scanned; while the watch waits on Eth0Mac only Eth1Mac is recorded.
    const struct
    {
        const char *Name;
        QStringList Interfaces;
        bool WatchWaits;
        QList<quint64> Missing;
    } cases[] = {
        {"whole scan", {}, false, {Eth0Mac, Eth1Mac}},
        {"limited to eth0", {u"eth0"_s}, false, {Eth0Mac}},
        {"watch waits for a second miss", {}, true, {Eth1Mac}},
    };
    for (const auto &c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        CliArguments args;
        args.SiteFile = dir.filePath(u"site.json"_s);
        args.Interfaces = c.Interfaces;
        args.Technician = u"ana"_s;
        TSite site;
        site.Insert(Remembered(Eth0Mac, u"eth0"_s));
        site.Insert(Remembered(Eth1Mac, u"eth1"_s));
        site.Insert(Remembered(OtherMac, u"eth0"_s));
        ASSERT_EQ(SaveSiteFile(args.SiteFile, site), std::nullopt);

        // True only for Eth0Mac in the watch case: that device may still come back, so its miss is
        // not recorded.
        const auto mayBeBack = [&c](quint64 mac) { return c.WatchWaits && mac == Eth0Mac; };
        ASSERT_EQ(
            RecordScanInSite(args, {Answering(OtherMac)}, {{u"10.0.0.1"_s, u"eth0"_s}}, mayBeBack),
            std::nullopt);
        const TSiteLoad load = LoadSiteFile(args.SiteFile);
        ASSERT_EQ(load.Error, std::nullopt);
        QList<quint64> missing;
        // Every event must be a Missing one by the technician, and the MACs are compared in order.
        for (const TSiteEvent &event : load.Site.Events()) {
            EXPECT_EQ(event.What, TSiteEvent::Kind::Missing) << c.Name;
            EXPECT_EQ(event.Technician, u"ana"_s) << c.Name;
            missing.append(event.MAC);
        }
        EXPECT_EQ(missing, c.Missing) << c.Name;
        // Remembered(0, {}) just supplies the fixed time; the device that answered must now be
        // seen later.
        EXPECT_TRUE(load.Site.Find(OtherMac)->LastSeen > Remembered(0, {}).LastSeen) << c.Name;
    }
}
