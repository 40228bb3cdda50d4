// What a site records of what was done at it: the events of a scan, their one-line texts, and
// the events kept in the site file beside the devices.
#include "core/site/siteevents.h"
#include "core/site/sitefile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <ctime>

using namespace Qt::StringLiterals;

namespace {

constexpr quint64 MacA = 0x0050C27A1011;
constexpr quint64 MacB = 0x0050C27A1012;
constexpr quint64 MacC = 0x0050C27A1013;
constexpr quint64 MacNew = 0x0050C27A1099;

const QDateTime Monday = QDateTime::fromString(u"2026-12-14T08:00:00Z"_s, Qt::ISODate);

QDateTime At(int minutes)
{
    return Monday.addSecs(60 * minutes);
}

TSiteDevice Device(quint64 mac, const QString &ip)
{
    TSiteDevice device;
    device.MAC = mac;
    device.IP = ip;
    device.Name = u"Press"_s;
    device.TypeName = u"RS-Link 200"_s;
    return device;
}

// One scan as the command line records it: events against the site as it is, then the devices.
QList<TSiteEvent> Scan(TSite &site, const QList<TSiteDevice> &seen, const QDateTime &when)
{
    const QList<TSiteEvent> events = ScanEvents(site, seen, u"ana"_s, when);
    for (const TSiteEvent &event : events)
        site.AddEvent(event);
    for (TSiteDevice device : seen) {
        const TSiteDevice *known = site.Find(device.MAC);
        device.FirstSeen = known ? known->FirstSeen : when;
        device.ReplacedBy = known ? known->ReplacedBy : 0;
        device.LastSeen = when;
        site.Insert(device);
    }
    return events;
}

QList<std::pair<TSiteEvent::Kind, quint64>> KindsOf(const QList<TSiteEvent> &events)
{
    QList<std::pair<TSiteEvent::Kind, quint64>> kinds;
    for (const TSiteEvent &event : events)
        kinds.append({event.What, event.MAC});
    return kinds;
}

using K = TSiteEvent::Kind;

} // namespace

// New once, Missing once per absence (a watch scanning every half minute must not flood the
// history), Missing again after the device answered in between; a replaced device never.
TEST(ScanEvents, NewOnceMissingOncePerAbsence)
{
    TSite site;
    EXPECT_EQ(
        KindsOf(Scan(site, {Device(MacA, u"10.0.0.5"_s), Device(MacB, u"10.0.0.6"_s)}, At(0))),
        (QList<std::pair<K, quint64>>{{K::New, MacA}, {K::New, MacB}}));
    const QList<TSiteEvent> first = Scan(site, {Device(MacA, u"10.0.0.5"_s)}, At(1));
    ASSERT_EQ(KindsOf(first), (QList<std::pair<K, quint64>>{{K::Missing, MacB}}));
    EXPECT_EQ(first[0].IP, u"10.0.0.6"_s);
    EXPECT_EQ(first[0].Technician, u"ana"_s);
    EXPECT_EQ(first[0].Time, At(1));
    EXPECT_TRUE(Scan(site, {Device(MacA, u"10.0.0.5"_s)}, At(2)).isEmpty());
    EXPECT_TRUE(Scan(site, {Device(MacA, u"10.0.0.5"_s)}, At(3)).isEmpty());
    // Back, then gone again: a new absence.
    EXPECT_TRUE(
        Scan(site, {Device(MacA, u"10.0.0.5"_s), Device(MacB, u"10.0.0.6"_s)}, At(4)).isEmpty());
    EXPECT_EQ(KindsOf(Scan(site, {Device(MacA, u"10.0.0.5"_s)}, At(5))),
              (QList<std::pair<K, quint64>>{{K::Missing, MacB}}));

    // A replaced device is not missing; its successor is new where the site did not know it.
    site.Insert(Device(MacC, u"10.0.0.7"_s));
    ASSERT_TRUE(site.RecordReplacement(MacC, Device(MacNew, u"10.0.0.7"_s), At(6)));
    EXPECT_TRUE(
        Scan(site, {Device(MacA, u"10.0.0.5"_s), Device(MacNew, u"10.0.0.7"_s)}, At(7)).isEmpty());
    // A device without a MAC is nobody the site can remember.
    EXPECT_TRUE(
        Scan(site,
             {Device(MacA, u"10.0.0.5"_s), Device(MacNew, u"10.0.0.7"_s), Device(0, u"10.0.0.8"_s)},
             At(8))
            .isEmpty());
}

// A sighting stamped later than this scan (another computer whose clock runs ahead wrote the
// site, or this clock was set back) still says the device missing once, not at every scan of a
// watch until this clock catches up.
TEST(ScanEvents, MissingOnceAfterASightingFromAClockAhead)
{
    TSite site;
    Scan(site, {Device(MacA, u"10.0.0.5"_s), Device(MacB, u"10.0.0.6"_s)}, At(60));
    EXPECT_EQ(KindsOf(Scan(site, {Device(MacA, u"10.0.0.5"_s)}, At(1))),
              (QList<std::pair<K, quint64>>{{K::Missing, MacB}}));
    EXPECT_TRUE(Scan(site, {Device(MacA, u"10.0.0.5"_s)}, At(2)).isEmpty());
    EXPECT_TRUE(Scan(site, {Device(MacA, u"10.0.0.5"_s)}, At(3)).isEmpty());
}

TEST(SiteEvents, SummaryReadsAsOneLine)
{
    TSiteEvent upgrade;
    upgrade.What = K::Upgrade;
    upgrade.FirmwareBefore = u"2.4.1"_s;
    upgrade.FirmwareAfter = u"2.5.0"_s;
    upgrade.Outcome = u"Verified"_s;
    upgrade.File = u"/srv/images/fw.bin"_s;
    upgrade.Sha256 = u"ab12cd34ef56ab12cd34ef56ab12cd34ef56ab12cd34ef56ab12cd34ef56ab12"_s;
    TSiteEvent failed = upgrade;
    failed.FirmwareAfter.clear();
    failed.Outcome = u"Failed: the device did not acknowledge"_s;
    failed.Sha256.clear();

    TSiteEvent settings;
    settings.What = K::Settings;
    settings.Changes = {{u"IP address"_s, u"10.0.0.5"_s, u"10.0.0.9"_s},
                        {u"DNS 2"_s, u""_s, u"8.8.8.8"_s}};
    settings.Outcome = u"Applied"_s;

    const TSiteDevice device = Device(MacA, u"10.0.0.5"_s);
    const struct
    {
        TSiteEvent Event;
        QString Kind;
        QString Summary;
    } cases[] = {
        {upgrade, u"Upgrade"_s, u"2.4.1 -> 2.5.0, Verified, fw.bin (SHA-256 ab12cd34ef56...)"_s},
        {failed, u"Upgrade"_s, u"2.4.1 -> ?, Failed: the device did not acknowledge, fw.bin"_s},
        {settings, u"Settings"_s,
         u"IP address 10.0.0.5 -> 10.0.0.9, DNS 2 (none) -> 8.8.8.8; Applied"_s},
        {ReplacementEvent(device, Device(MacNew, u"10.0.0.5"_s), u"ana"_s, Monday),
         u"Replacement"_s, u"replaced by 00:50:C2:7A:10:99"_s},
        {ForgetEvent(device, u"ana"_s, Monday), u"Forgotten"_s, u"removed from the site"_s},
        {NoteEvent(device, u"left of\nthe door"_s, u"ana"_s, Monday), u"Note"_s,
         u"note: left of / the door"_s},
        {NoteEvent(device, {}, u"ana"_s, Monday), u"Note"_s, u"note removed"_s},
        {ScanEvents({}, {device}, u"ana"_s, Monday).value(0), u"New"_s,
         u"first seen at 10.0.0.5"_s},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(EventKindText(c.Event.What), c.Kind);
        EXPECT_EQ(EventSummary(c.Event), c.Summary);
    }
}

TEST(SiteEvents, VisitStartsAtLocalMidnight)
{
    const QDateTime now = QDateTime(QDate(2026, 12, 17), QTime(15, 42));
    EXPECT_EQ(VisitStart(now), QDateTime(QDate(2026, 12, 17), QTime(0, 0)));
    EXPECT_EQ(VisitStart(now.toUTC()), VisitStart(now));
}

// Where the clocks go forward at midnight the day starts at one: the visit still starts that
// day, not at no time (which would report every change the site ever recorded).
TEST(SiteEvents, VisitStartsWhereMidnightIsSkipped)
{
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "America/Santiago");
    tzset();
    const QDateTime now(QDate(2026, 9, 6), QTime(10, 0));
    const QDateTime start = VisitStart(now);
    const bool sameDay = start.isValid() && start.toLocalTime().date() == now.date();
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    tzset();
    ASSERT_TRUE(start.isValid());
    EXPECT_LE(start, now);
    EXPECT_TRUE(sameDay);
    EXPECT_GE(start, now.addSecs(-10 * 3600));
}

// Every kind and field survives the file, in order, and a site without events (of an earlier
// release) still opens.
TEST(SiteEventsFile, RoundTripAndOlderSites)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"site.json"_s);
    TSite site;
    site.Insert(Device(MacA, u"10.0.0.5"_s));
    TSiteEvent upgrade;
    upgrade.What = K::Upgrade;
    upgrade.Time = At(1);
    upgrade.Technician = u"Zoë \"ana\" Müller"_s;
    upgrade.MAC = MacA;
    upgrade.Name = u"<b>Press</b>\n"_s;
    upgrade.IP = u"10.0.0.5"_s;
    upgrade.TypeName = u"RS-Link 200"_s;
    upgrade.Outcome = u"Verified"_s;
    upgrade.File = u"/srv/fw.bin"_s;
    upgrade.Sha256 = u"ab12"_s;
    upgrade.FirmwareBefore = u"2.4.1"_s;
    upgrade.FirmwareAfter = u"2.5.0"_s;
    TSiteEvent settings = upgrade;
    settings.What = K::Settings;
    settings.Changes = {{u"IP address"_s, u"10.0.0.5"_s, u"10.0.0.9"_s},
                        {u"Gateway"_s, {}, u"10.0.0.1"_s}};
    site.AddEvent(upgrade);
    site.AddEvent(settings);
    site.AddEvent(
        ReplacementEvent(Device(MacA, u"10.0.0.5"_s), Device(MacNew, {}), u"ana"_s, At(2)));
    for (const TSiteEvent &event : ScanEvents(site, {Device(MacB, u"10.0.0.6"_s)}, {}, At(3)))
        site.AddEvent(event); // an event with no technician
    site.AddEvent(ForgetEvent(Device(MacA, u"10.0.0.5"_s), u"ana"_s, At(4)));
    site.AddEvent(NoteEvent(Device(MacA, u"10.0.0.5"_s), u"n"_s, u"ana"_s, At(5)));
    ASSERT_EQ(site.Events().size(), 7);

    ASSERT_EQ(SaveSiteFile(path, site), std::nullopt);
    const TSiteLoad load = LoadSiteFile(path);
    ASSERT_EQ(load.Error, std::nullopt);
    EXPECT_EQ(load.Site.Events(), site.Events());
    EXPECT_EQ(load.Site, site);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    EXPECT_TRUE(content.contains("\"version\": 3,")) << content.constData();
    EXPECT_TRUE(content.contains("\"kind\": \"upgrade\"")) << content.constData();
    EXPECT_TRUE(content.contains("\"otherMac\": \"00:50:C2:7A:10:99\"")) << content.constData();

    for (const QByteArray &older :
         {QByteArray(R"({"format": "marivolen-site", "version": 2, "devices":
                        {"00:50:C2:7A:10:11": {"ip": "10.0.0.5"}}})"),
          QByteArray(R"({"format": "marivolen-site", "version": 1, "devices": {}})")}) {
        TSite read;
        ASSERT_EQ(CheckSite(older, read), std::nullopt);
        EXPECT_TRUE(read.Events().isEmpty());
    }
}

constexpr int EventsPerWriter = 25;

// Run only as a child of the test below: adds EventsPerWriter events, one save each, to the site
// of SITE_FILE in the name of SITE_WRITER.
TEST(SiteEventsChild, Job)
{
    const QString path = qEnvironmentVariable("SITE_FILE");
    if (path.isEmpty())
        GTEST_SKIP() << "run by the tests of this file only";
    const QString writer = qEnvironmentVariable("SITE_WRITER");
    for (int i = 0; i < EventsPerWriter; ++i) {
        const auto error = UpdateSiteFile(path, [&](TSite &site) {
            site.AddEvent(NoteEvent(Device(MacA, {}), QString::number(i), writer, At(i)));
        });
        if (error) {
            std::printf("RESULT %s\n", qPrintable(*error));
            return;
        }
    }
    std::printf("RESULT saved\n");
}

// Two programs adding events to one site at the same time, each from its own reading of the
// file, lose none of them, and each one's events stay in its order.
TEST(SiteEventsFile, TwoWritersLoseNoEvent)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"site.json"_s);
    TSite start;
    start.Insert(Device(MacA, u"10.0.0.5"_s));
    ASSERT_EQ(SaveSiteFile(path, start), std::nullopt);

    QProcess writers[2];
    for (int w = 0; w < 2; ++w) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"SITE_FILE"_s, path);
        env.insert(u"SITE_WRITER"_s, u"writer %1"_s.arg(w));
        writers[w].setProcessEnvironment(env);
        writers[w].start(QFileInfo(u"/proc/self/exe"_s).canonicalFilePath(),
                         {u"--gtest_filter=SiteEventsChild.Job"_s});
    }
    for (QProcess &writer : writers) {
        ASSERT_TRUE(writer.waitForFinished(120000));
        EXPECT_TRUE(writer.readAllStandardOutput().contains("RESULT saved"))
            << writer.readAllStandardError().toStdString();
    }

    const TSiteLoad load = LoadSiteFile(path);
    ASSERT_EQ(load.Error, std::nullopt);
    ASSERT_EQ(load.Site.Events().size(), 2 * EventsPerWriter);
    for (int w = 0; w < 2; ++w) {
        QStringList notes;
        for (const TSiteEvent &event : load.Site.Events()) {
            if (event.Technician == u"writer %1"_s.arg(w))
                notes.append(event.Changes.value(0).After);
        }
        QStringList expected;
        for (int i = 0; i < EventsPerWriter; ++i)
            expected.append(QString::number(i));
        EXPECT_EQ(notes, expected);
    }
}
