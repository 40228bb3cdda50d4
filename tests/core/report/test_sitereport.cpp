/*
 * Checks the site report built from ReportTestSite: per-type device and firmware counts, devices
 * not seen at the visit, the period's events turned into ordered change lines, the technician in
 * the header, and the HTML rendering. Each test calls BuildSiteReport with options whose period
 * starts at the visit, unless the test passes an earlier start. The HTML test renders the report
 * with FormatSiteReportHtml and scans the result character by character.
 */
#include "core/report/sitereport.h"
#include "reportsite.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// The visit is a local time; the report's Date is expected to be its calendar day.
const QDateTime Visit(QDate(2026, 12, 17), QTime(8, 0));

// The last field is the start of the period; at its default, the event of the day before falls
// outside it.
TReportOptions Options(const QDateTime &since = Visit)
{
    return {u"Harbour office"_s, u"Ana Ruiz"_s, u"Marivolen 3.1"_s, Visit.addSecs(7200), since};
}

// The pointer points into report.Types, so it is valid only while that report lives. It is null
// when no type has the name.
const TReportType *TypeNamed(const TSiteReport &report, const QString &name)
{
    for (const TReportType &type : report.Types)
        if (type.TypeName == name)
            return &type;
    return nullptr;
}

TEST(SiteReport, SummaryCountsDevicesAndFirmwarePerTypeAndTheDevicesNotSeenAtTheVisit)
{
    // With 14 devices: five relays and nine cameras, of which indices 4 and 8 run 2.4.1 and seven
    // run 2.5.0. Indices 6 and 13 were last seen two days early and form the not-seen pair.
    const TSiteReport report = BuildSiteReport(ReportTestSite(14, Visit), Options());

    // The replaced device's entry is history, not a device of the site.
    ASSERT_EQ(report.Devices.size(), 14);
    const TReportType *relay = TypeNamed(report, u"Relay 4"_s);
    const TReportType *camera = TypeNamed(report, u"Camera X"_s);
    ASSERT_TRUE(relay && camera);
    EXPECT_EQ(relay->Devices, 5);
    EXPECT_EQ(camera->Devices, 9);
    ASSERT_EQ(camera->Firmware.size(), 2);
    EXPECT_EQ(camera->Firmware[0].Label, u"2.5.0"_s); // most devices first
    EXPECT_EQ(camera->Firmware[0].Count, 7);
    EXPECT_EQ(camera->Firmware[1].Count, 2);
    QStringList notSeen;
    for (const TReportDevice &device : report.NotSeen)
        notSeen << device.Mac;
    notSeen.sort();
    EXPECT_EQ(notSeen, QStringList({u"00:50:C2:7A:00:06"_s, u"00:50:C2:7A:00:0D"_s}));
    // Seventeen characters is a MAC written as six hex pairs with five colons.
    EXPECT_EQ(report.Devices[0].Barcode.size(), 17);
    EXPECT_EQ(report.Date, u"2026-12-17"_s);
}

TEST(SiteReport, ChangesAreTheEventsOfThePeriodOldestFirstWithTheirDetails)
{
    const TSite site = ReportTestSite(14, Visit);
    const TSiteReport visit = BuildSiteReport(site, Options());
    // Five, not six: the upgrade of the day before lies before the period's start.
    ASSERT_EQ(visit.Changes.size(), 5);
    EXPECT_EQ(visit.Changes[0].Kind, u"Upgrade"_s);
    EXPECT_EQ(visit.Changes[0].Details,
              QStringList(
                  {u"2.4.1 -> 2.5.0, Verified"_s, u"camera-2.5.0.bin"_s,
                   u"SHA-256 9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08"_s}));
    EXPECT_EQ(visit.Changes[0].Technician, u"Ana Ruiz"_s);
    // An empty former value is written as (none).
    EXPECT_EQ(visit.Changes[1].Details,
              QStringList({u"IP address: 10.77.0.99 -> 10.77.0.12"_s,
                           u"Gateway: (none) -> 10.77.0.1"_s, u"Applied"_s}));
    EXPECT_EQ(visit.Changes[2].Details, QStringList{u"replaced by 00:50:C2:7A:00:03"_s});
    EXPECT_EQ(visit.Changes[3].Kind, u"New"_s);
    EXPECT_EQ(visit.Changes[4].Kind, u"Missing"_s);

    // The day before is in when the period starts earlier; events added out of order are sorted.
    TSite late = site;
    // Index 1 is the visit's upgrade in either insertion or time order, because the day-before
    // event is both the first added and the earliest.
    TSiteEvent early = site.Events().at(1);
    // Sixty seconds after the visit puts this copy before the original upgrade at 600 seconds,
    // although it is added last, so it must sort into second place.
    early.Time = Visit.addSecs(60).toUTC();
    early.File = u"early.bin"_s;
    late.AddEvent(early);
    // Three days back takes in the day-before upgrade as well, giving seven changes.
    const TSiteReport all = BuildSiteReport(late, Options(Visit.addDays(-3)));
    ASSERT_EQ(all.Changes.size(), 7);
    EXPECT_EQ(all.Changes[0].Details.value(1), u"yesterday.bin"_s);
    EXPECT_EQ(all.Changes[1].Details.value(1), u"early.bin"_s);
}

// Where the program knows no technician (no setting, no login name: a service), the header names
// those who recorded the visit's changes.
TEST(SiteReport, WithoutATechnicianTheHeaderNamesThoseOfTheVisitsChanges)
{
    TSite site = ReportTestSite(14, Visit);
    // A copy of the visit's upgrade, recorded by a second technician.
    TSiteEvent other = site.Events().at(1);
    other.Technician = u"Ben Ode"_s;
    site.AddEvent(other);
    TReportOptions options = Options();
    // With no technician in the options, the header joins the distinct technicians of the period's
    // changes with a comma. With one set, that name alone is shown.
    options.Technician.clear();
    EXPECT_EQ(BuildSiteReport(site, options).Technician, u"Ana Ruiz, Ben Ode"_s);
    EXPECT_EQ(BuildSiteReport(site, Options()).Technician, u"Ana Ruiz"_s);
}

TEST(SiteReport, HtmlIsOneFileWithEveryDeviceTextInertAndEveryMacAsABarcode)
{
    // Eight devices give indices 0 to 4 for the five texts below, and include device 6, so the
    // missing event is present too.
    TSite site = ReportTestSite(8, Visit);
    // Markup, a script, terminal and line control characters, format placeholders with quotes, and
    // a right-to-left override.
    const QString hostile[] = {u"<b>bold</b>"_s, u"<script>alert(1)</script>"_s,
                               u"a\x1b[2Jb\r\nc\u0085d"_s, u"%1 %2 & \"q\" 'q'"_s,
                               u"exe.\u202Efdp"_s};
    int i = 0;
    for (const QString &text : hostile) {
        // Dereferenced without a check; indices 0 to 4 exist because the site has eight devices.
        TSiteDevice device = *site.Find(ReportTestMac(i));
        device.Name = text;
        device.Note = text;
        device.TypeName = text;
        device.Firmware = text;
        site.Insert(device);
        ++i;
    }
    // The event's name and change texts carry hostile text too, so event rendering is tested as
    // well as device rendering.
    TSiteEvent event = site.Events().at(1);
    event.Name = hostile[1];
    event.Changes = {{hostile[0], hostile[2], hostile[1]}};
    site.AddEvent(event);
    const TSiteReport report = BuildSiteReport(site, Options());
    const QString html = QString::fromUtf8(FormatSiteReportHtml(report));

    EXPECT_FALSE(html.contains(u"<b>bold"_s));
    EXPECT_FALSE(html.contains(u"<script"_s, Qt::CaseInsensitive));
    EXPECT_TRUE(html.contains(u"&lt;script&gt;alert(1)&lt;/script&gt;"_s));
    EXPECT_TRUE(html.contains(u"&lt;b&gt;bold&lt;/b&gt;"_s));
    EXPECT_TRUE(html.contains(u"%1 %2 &amp; &quot;q&quot;"_s));
    for (const QChar c : html) {
        const char16_t u = c.unicode();
        // Of the C0 and C1 control ranges, only the newline may remain.
        EXPECT_FALSE((u < 0x20 && u != u'\n') || (u >= 0x7f && u <= 0x9f)) << int(u);
        // Nor may a name turn the text after it around on the page.
        EXPECT_FALSE((u >= 0x202a && u <= 0x202e) || (u >= 0x2066 && u <= 0x2069)) << int(u);
    }
    // Nothing is fetched: no script, no outside address, no linked file.
    for (const QString &reference : {u"http:"_s, u"https:"_s, u"src="_s, u"href="_s, u"url("_s,
                                     u"@import"_s, u"<link"_s, u"<img"_s})
        EXPECT_FALSE(html.contains(reference, Qt::CaseInsensitive)) << qPrintable(reference);
    // One inline SVG barcode per device, each labelled with that device's Barcode text.
    EXPECT_EQ(html.count(u"<svg class=\"barcode\""_s), report.Devices.size());
    for (const TReportDevice &device : report.Devices)
        EXPECT_TRUE(html.contains(u"aria-label=\"%1\""_s.arg(device.Barcode)));
}

} // namespace
