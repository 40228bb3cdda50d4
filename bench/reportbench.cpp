// Writes the handover report of a large site, as PDF and as HTML, and prints the time of each
// step and the peak memory of the process. Needs no network: the site is made in memory.
//
//   reportbench [DEVICES]     (default 2000; goal: under 10 s and 300 MiB in all)

#include "core/report/sitereport.h"
#include "gui/report/reportfiles.h"
#include "gui/report/reportpages.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// A site after a long day: every device upgraded, every third given new settings, a note on
// every fifth, a few not seen.
TSite LargeSite(int count, const QDateTime &visit)
{
    // Each device gets one upgrade event, and each device whose index is a multiple of 3 also gets
    // a settings event, so 2000 devices give 2000 + 667 = 2667 events.
    TSite site;
    for (int i = 0; i < count; ++i) {
        TSiteDevice device;
        // Consecutive MACs from one base keep every device's MAC distinct.
        device.MAC = 0x0050C2000000ULL + quint64(i);
        device.Name = u"Camera %1, hall %2"_s.arg(i).arg(i / 40);
        // Indices divisible by 3 become the relay type, the same devices that receive a settings
        // event below.
        device.TypeName = i % 3 ? u"Camera X"_s : u"Relay 4"_s;
        // The third octet advances every 250 devices: i = 260 gives 10.77.1.11.
        device.IP = u"10.77.%1.%2"_s.arg(i / 250).arg(1 + i % 250);
        device.Mask = u"255.255.0.0"_s;
        device.Gateway = u"10.77.0.1"_s;
        // Every tenth device stays on 2.4.1, so its upgrade event shows the same firmware before
        // and after.
        device.Firmware = i % 10 ? u"2.5.0"_s : u"2.4.1"_s;
        // Every fiftieth device was last seen a week before the visit, 40 of 2000; the rest an
        // hour after 08:00.
        device.LastSeen = i % 50 ? visit.addSecs(3600) : visit.addDays(-7);
        if (i % 5 == 0)
            device.Note = u"above door %1, ladder needed"_s.arg(i);
        site.Insert(device);

        TSiteEvent upgrade;
        upgrade.What = TSiteEvent::Kind::Upgrade;
        // Upgrades run one second apart from 08:10, so 2000 of them end at 08:43:19 local time,
        // stored in UTC; settings events start at 10:00 the same way.
        upgrade.Time = visit.addSecs(600 + i).toUTC();
        upgrade.Technician = u"Ana Ruiz"_s;
        upgrade.MAC = device.MAC;
        upgrade.Name = device.Name;
        upgrade.FirmwareBefore = u"2.4.1"_s;
        upgrade.FirmwareAfter = device.Firmware;
        upgrade.Outcome = u"Verified"_s;
        upgrade.File = u"camera-2.5.0.bin"_s;
        upgrade.Sha256 = u"9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08"_s;
        site.AddEvent(upgrade);
        if (i % 3 == 0) {
            TSiteEvent settings;
            settings.What = TSiteEvent::Kind::Settings;
            settings.Time = visit.addSecs(7200 + i).toUTC();
            settings.MAC = device.MAC;
            settings.Name = device.Name;
            settings.Changes = {{u"Gateway"_s, u"10.77.0.254"_s, u"10.77.0.1"_s},
                                {u"DNS 1"_s, QString(), u"10.77.0.2"_s}};
            settings.Outcome = u"Applied"_s;
            site.AddEvent(settings);
        }
    }
    return site;
}

long PeakKiB()
{
    // Linux gives ru_maxrss in KiB and as the peak over the process's life, so each call shows the
    // largest size reached so far.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char *argv[])
{
    // Must be set before QGuiApplication is built, since the platform plugin is chosen then;
    // offscreen lets the report be drawn with no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // A non-numeric argument converts to 0 and is refused below with exit code 2.
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 2000;
    if (count <= 0) {
        std::fprintf(stderr, "reportbench: DEVICES must be a positive number\n");
        return 2;
    }
    const QDateTime visit(QDate::currentDate(), QTime(8, 0));
    const TSite site = LargeSite(count, visit);
    std::printf("site: %d devices, %lld events; peak so far %.1f MiB\n", count,
                qlonglong(site.Events().size()), PeakKiB() / 1024.0);

    QTemporaryDir dir;
    QElapsedTimer total;
    total.start();
    QElapsedTimer step;
    step.start();
    // Timing starts after the site is built, so only the report model, the PDF and the HTML are
    // measured; the two times passed are 17:00 and 08:00 of the visit day.
    const TSiteReport report = BuildSiteReport(
        site, {u"Bench site"_s, u"Ana Ruiz"_s, u"bench"_s, visit.addSecs(9 * 3600), visit});
    std::printf("model:  %7.0f ms (%lld rows, %lld changes)\n", double(step.nsecsElapsed()) / 1e6,
                qlonglong(report.Devices.size()), qlonglong(report.Changes.size()));

    step.restart();
    const QString pdf = dir.filePath(u"report.pdf"_s);
    // A set error stops the run with exit code 1 before the HTML is written.
    if (const auto error = SaveSiteReportPdf(report, pdf, QPageSize(QPageSize::A4))) {
        std::fprintf(stderr, "reportbench: %s\n", qPrintable(*error));
        return 1;
    }
    std::printf("PDF:    %7.0f ms (%.1f MiB)\n", double(step.nsecsElapsed()) / 1e6,
                QFileInfo(pdf).size() / 1048576.0);

    step.restart();
    const QString html = dir.filePath(u"report.html"_s);
    if (const auto error = SaveSiteReportHtml(report, html)) {
        std::fprintf(stderr, "reportbench: %s\n", qPrintable(*error));
        return 1;
    }
    std::printf("HTML:   %7.0f ms (%.1f MiB)\n", double(step.nsecsElapsed()) / 1e6,
                QFileInfo(html).size() / 1048576.0);

    const double seconds = double(total.nsecsElapsed()) / 1e9;
    const double peakMiB = PeakKiB() / 1024.0;
    // The goal counts as met only when both the time and the memory stay under their limits.
    std::printf("total:  %7.2f s, peak memory %.1f MiB (goal: under 10 s and 300 MiB) %s\n",
                seconds, peakMiB, seconds < 10 && peakMiB < 300 ? "met" : "MISSED");
    return 0;
}
