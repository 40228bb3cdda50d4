#include "core/site/sitecompare.h"
#include "core/site/sitewatch.h"

#include <gtest/gtest.h>

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

TSiteDevice Device(quint64 mac, const QString &ip, const QString &name = u"Press"_s,
                   const QString &firmware = u"2.4"_s)
{
    TSiteDevice d;
    d.MAC = mac;
    d.IP = ip;
    d.Name = name;
    d.Firmware = firmware;
    return d;
}

QStringList Macs(const QList<TSiteDevice> &devices)
{
    QStringList macs;
    for (const TSiteDevice &d : devices)
        macs << QString::number(d.MAC);
    return macs;
}

} // namespace

// A replaced device is not missing: its successor, at its address, answers for it. Its entry
// stays, and its note and first sighting went to the successor.
TEST(SiteCompare, ReplacedIsNotMissing)
{
    TSite site;
    TSiteDevice broken = Device(1, u"10.0.0.1"_s);
    broken.FirstSeen = QDateTime::fromString(u"2026-01-05T08:00:00Z"_s, Qt::ISODate);
    site.Remember({broken});
    site.SetNote(1, u"left of the door"_s);
    const QDateTime when = QDateTime::fromString(u"2026-12-17T10:00:00Z"_s, Qt::ISODate);
    EXPECT_FALSE(site.RecordReplacement(1, Device(1, u"10.0.0.1"_s), when));
    EXPECT_FALSE(site.RecordReplacement(9, Device(2, u"10.0.0.1"_s), when));
    ASSERT_TRUE(site.RecordReplacement(1, Device(2, u"10.0.0.1"_s), when));

    EXPECT_EQ(site.Find(1)->ReplacedBy, 2u);
    EXPECT_EQ(site.Find(2)->FirstSeen, broken.FirstSeen);
    EXPECT_EQ(site.Find(2)->Note, u"left of the door\nreplaced 00:00:00:00:00:01 on 2026-12-17"_s);
    EXPECT_TRUE(CompareWithSite(site, {Device(2, u"10.0.0.1"_s)}).IsEmpty());
    EXPECT_EQ(Macs(CompareWithSite(site, {}).Missing), QStringList{u"2"_s});
    EXPECT_TRUE(site.Forget(1));
    EXPECT_FALSE(site.Forget(1));
}

// The case of a technician's second visit: one device gone, one new, one moved.
TEST(SiteCompare, GoneNewAndMoved)
{
    TSite site;
    site.Remember({Device(1, u"10.0.0.1"_s), Device(2, u"10.0.0.5"_s), Device(3, u"10.0.0.3"_s)});
    site.SetNote(3, u"a note is no change"_s);

    const TSiteComparison c =
        CompareWithSite(site, {Device(4, u"10.0.0.4"_s), Device(2, u"10.0.0.9"_s),
                               Device(3, u"10.0.0.3"_s), Device(0, u"10.0.0.8"_s)});
    EXPECT_FALSE(c.IsEmpty());
    EXPECT_EQ(Macs(c.New), QStringList{u"4"_s});
    EXPECT_EQ(Macs(c.Missing), QStringList{u"1"_s});
    ASSERT_EQ(c.Changed.size(), 1);
    EXPECT_EQ(c.Changed[0].Now.MAC, 2u);
    EXPECT_EQ(ChangeText(c.Changed[0].Fields), u"10.0.0.5 -> 10.0.0.9"_s);

    const QJsonObject json = ComparisonJson(c);
    EXPECT_EQ(json[u"changed"_s][0][u"changes"_s][u"ip"_s][u"to"_s].toString(), u"10.0.0.9"_s);
    EXPECT_EQ(json[u"missing"_s][0][u"mac"_s].toString(), u"00:00:00:00:00:01"_s);
    EXPECT_TRUE(FormatComparison(c).contains(u"changed  10.0.0.9"_s));

    EXPECT_TRUE(CompareWithSite(site, site.Devices().values()).IsEmpty());
}

TEST(SiteCompare, ChangedFieldsAndTheirText)
{
    const auto fields = ChangedFields(Device(1, u"10.0.0.5"_s, u"A"_s, u"1.0"_s),
                                      Device(1, u"10.0.0.9"_s, u"B"_s, u""_s));
    EXPECT_EQ(ChangeText(fields), u"10.0.0.5 -> 10.0.0.9, name A -> B, firmware 1.0 -> (none)"_s);
    // Device texts reach the terminal without their control characters.
    TSiteComparison c;
    c.New = {Device(5, u"10.0.0.5"_s, u"Evil\x1b[2J"_s)};
    EXPECT_FALSE(FormatComparison(c).contains(u'\x1b'));
    // So do the texts of a file: an address field is a text like any other there.
    c.Missing = {Device(6, u"10.0.0.6\x1b]0;owned\x07"_s)};
    c.Changed = {{Device(7, u"10.0.0.7"_s), Device(7, u"10.0.0.7\x1b[2J"_s), {}}};
    const QString shown = FormatComparison(c);
    EXPECT_FALSE(shown.contains(u'\x1b') || shown.contains(u'\x07')) << shown.toStdString();
}

// One lost answer must not make a device flap: it is gone after two missed scans, once.
TEST(SiteWatch, AppearDropOneLeaveForTwo)
{
    const QDateTime t = QDateTime::currentDateTimeUtc();
    const TSiteDevice a = Device(0xA, u"10.0.0.10"_s);
    const TSiteDevice b = Device(0xB, u"10.0.0.11"_s);
    TSiteWatch watch;

    struct TStep
    {
        QList<TSiteDevice> seen;
        QStringList events; // kind:mac
    };
    const TStep steps[] = {
        {{a}, {u"appeared:10"_s}},    // the first scan reports what is there
        {{a, b}, {u"appeared:11"_s}}, // b plugged in
        {{a}, {}},                    // b drops one answer: nothing
        {{a, b}, {}},                 // and is back
        {{a}, {}},                    // b unplugged: one miss
        {{a}, {u"gone:11"_s}},        // two misses: gone, once
        {{a}, {}},                    // and not again
        {{a, b}, {u"appeared:11"_s}}, // plugged in again
        {{Device(0xA, u"10.0.0.20"_s), b}, {u"changed:10"_s}},
    };
    int number = 0;
    for (const TStep &step : steps) {
        QStringList events;
        for (const TWatchEvent &e : watch.ScanEnded(step.seen, t)) {
            const char *kind = e.What == TWatchEvent::Kind::Appeared ? "appeared"
                               : e.What == TWatchEvent::Kind::Gone   ? "gone"
                                                                     : "changed";
            events << QString::fromLatin1(kind) + u':' + QString::number(e.Device.MAC);
        }
        EXPECT_EQ(events, step.events) << "scan " << ++number;
    }
}

TEST(SiteWatch, SeedAndQuietFirstScan)
{
    const QDateTime t = QDateTime::currentDateTimeUtc();
    TSiteWatch quiet(false);
    EXPECT_TRUE(quiet.ScanEnded({Device(1, u"10.0.0.1"_s)}, t).isEmpty());
    EXPECT_EQ(quiet.ScanEnded({Device(1, u"10.0.0.1"_s), Device(2, u"10.0.0.2"_s)}, t).size(), 1);

    TSiteWatch seeded;
    seeded.Seed({Device(1, u"10.0.0.1"_s)});
    const auto events = seeded.ScanEnded({Device(1, u"10.0.0.2"_s)}, t);
    ASSERT_EQ(events.size(), 1);
    const QJsonObject json = WatchEventJson(events[0]);
    EXPECT_EQ(json[u"event"_s].toString(), u"changed"_s);
    EXPECT_EQ(json[u"changes"_s][u"ip"_s][u"from"_s].toString(), u"10.0.0.1"_s);
    EXPECT_TRUE(json[u"time"_s].toString().endsWith(u'Z'));
}
