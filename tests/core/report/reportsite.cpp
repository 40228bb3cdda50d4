/*
 * Builds a fixed TSite for the report tests: ReportTestSite inserts the requested number of
 * devices whose type, address, firmware, sighting and note all follow from the device index, then
 * adds events of each kind around the visit. ReportTestMac gives the MAC of index i, so tests can
 * find those devices again. Event times are converted to UTC, while device times keep the zone of
 * the given visit.
 */
#include "reportsite.h"

using namespace Qt::StringLiterals;

quint64 ReportTestMac(int i)
{
    // Consecutive indices give consecutive MACs; index 13 ends in 0x0D, which the report tests
    // expect as 00:50:C2:7A:00:0D.
    return 0x0050C27A0000ULL + quint64(i);
}

TSite ReportTestSite(int devices, const QDateTime &visit)
{
    TSite site;
    for (int i = 0; i < devices; ++i) {
        TSiteDevice device;
        device.MAC = ReportTestMac(i);
        device.Name = u"Door %1"_s.arg(i);
        // Every third index from 0 is a relay. With 14 devices that is indices 0, 3, 6, 9 and 12:
        // five relays and nine cameras.
        device.TypeName = i % 3 == 0 ? u"Relay 4"_s : u"Camera X"_s;
        device.IP = u"10.77.%1.%2"_s.arg(i / 200).arg(10 + i % 200);
        device.Mask = u"255.255.0.0"_s;
        device.Gateway = u"10.77.0.1"_s;
        // Every fourth index stays on the older firmware. Among 14 devices, cameras 4 and 8 have
        // it, leaving seven cameras on the newer one.
        device.Firmware = i % 4 == 0 ? u"2.4.1"_s : u"2.5.0"_s;
        device.FirstSeen = visit.addDays(-30);
        // Indices 6, 13 and so on were last seen two days before the visit, so they count as not
        // seen at it.
        device.LastSeen = i % 7 == 6 ? visit.addDays(-2) : visit.addSecs(3600);
        device.Note = i % 5 == 0 ? u"rack %1, shelf 2"_s.arg(i) : QString();
        site.Insert(device);
    }

    TSiteEvent before;
    before.What = TSiteEvent::Kind::Upgrade;
    before.Time = visit.addDays(-1).toUTC();
    before.MAC = ReportTestMac(0);
    before.Name = u"Door 0"_s;
    before.FirmwareBefore = u"2.3.0"_s;
    before.FirmwareAfter = u"2.4.1"_s;
    before.Outcome = u"Verified"_s;
    before.File = u"yesterday.bin"_s;
    site.AddEvent(before);

    TSiteEvent upgrade;
    upgrade.What = TSiteEvent::Kind::Upgrade;
    upgrade.Time = visit.addSecs(600).toUTC();
    upgrade.Technician = u"Ana Ruiz"_s;
    upgrade.MAC = ReportTestMac(1);
    upgrade.Name = u"Door 1"_s;
    upgrade.IP = u"10.77.0.11"_s;
    upgrade.FirmwareBefore = u"2.4.1"_s;
    upgrade.FirmwareAfter = u"2.5.0"_s;
    upgrade.Outcome = u"Verified"_s;
    upgrade.File = u"camera-2.5.0.bin"_s;
    upgrade.Sha256 = u"9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08"_s;
    site.AddEvent(upgrade);

    TSiteEvent settings;
    settings.What = TSiteEvent::Kind::Settings;
    settings.Time = visit.addSecs(1200).toUTC();
    settings.Technician = u"Ana Ruiz"_s;
    settings.MAC = ReportTestMac(2);
    settings.Name = u"Door 2"_s;
    settings.Changes = {{u"IP address"_s, u"10.77.0.99"_s, u"10.77.0.12"_s},
                        {u"Gateway"_s, QString(), u"10.77.0.1"_s}};
    settings.Outcome = u"Applied"_s;
    site.AddEvent(settings);

    TSiteEvent replacement;
    replacement.What = TSiteEvent::Kind::Replacement;
    replacement.Time = visit.addSecs(1800).toUTC();
    // This MAC lies far past the small indices, so it never matches a ReportTestMac device. Its
    // entry, inserted below with ReplacedBy set, is history rather than another device.
    replacement.MAC = 0x0050C27AFF01ULL;
    replacement.Name = u"Old door"_s;
    replacement.OtherMAC = ReportTestMac(3);
    site.AddEvent(replacement);
    TSiteDevice replaced;
    replaced.MAC = 0x0050C27AFF01ULL;
    replaced.Name = u"Old door"_s;
    replaced.TypeName = u"Camera X"_s;
    replaced.ReplacedBy = ReportTestMac(3);
    replaced.ReplacedOn = visit.addSecs(1800);
    site.Insert(replaced);

    TSiteEvent added;
    added.What = TSiteEvent::Kind::New;
    added.Time = visit.addSecs(2400).toUTC();
    added.MAC = ReportTestMac(4);
    added.Name = u"Door 4"_s;
    site.AddEvent(added);

    // The missing event names device 6, which exists only when more than six devices were asked
    // for.
    if (devices > 6) {
        TSiteEvent missing;
        missing.What = TSiteEvent::Kind::Missing;
        missing.Time = visit.addSecs(2400).toUTC();
        missing.MAC = ReportTestMac(6);
        missing.Name = u"Door 6"_s;
        site.AddEvent(missing);
    }
    return site;
}
