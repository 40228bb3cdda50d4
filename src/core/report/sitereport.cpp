/*
 * Builds a site report from a site's devices and events. Each device not replaced becomes a row
 * with its texts cleaned. The rows are sorted; those not seen since options.Since are listed
 * again, and each type gets its firmware counts. Events at or after Since are ordered by time and
 * turned into change rows with detail lines. When no technician is given, the report names the
 * technicians of those changes.
 */
#include "core/report/sitereport.h"

#include "core/site/siteevents.h"
#include "core/text/controlcharacters.h"
#include "core/text/mactext.h"

#include <QCollator>
#include <QMap>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Every text of the report comes from a device, a file or a user: none may break a line or
// the page with a control character, nor turn the text after it around with a direction
// override ("exe.<RLO>fdp" shown as "pdf.exe").
QString Safe(const QString &text)
{
    return ReplaceControlAndDirectionCharacters(text);
}

QString LocalTime(const QDateTime &time)
{
    // An invalid time gives an empty cell instead of a formatted date.
    return time.isValid() ? time.toLocalTime().toString(u"yyyy-MM-dd HH:mm"_s) : QString();
}

QString OrNone(const QString &text)
{
    // A cleared value shows as "(none)", as in "Mode: 2 -> (none)".
    return text.isEmpty() ? u"(none)"_s : Safe(text);
}

TReportDevice ReportDevice(const TSiteDevice &device, const QDateTime &since)
{
    TReportDevice row;
    row.Name = Safe(device.Name);
    row.TypeName = Safe(device.TypeName);
    row.IP = Safe(device.IP);
    row.Mask = Safe(device.Mask);
    row.Gateway = Safe(device.Gateway);
    // One MAC gives two texts: colons for the MAC column, hyphens for the barcode.
    row.Mac = MacToText(u":"_s, device.MAC);
    row.Barcode = MacToText(u"-"_s, device.MAC);
    row.Firmware = Safe(device.Firmware);
    row.LastSeen = LocalTime(device.LastSeen);
    row.Note = Safe(device.Note);
    // Needs a valid LastSeen. Without Since, any such device counts as seen; with Since, only one
    // seen at or after it.
    row.SeenThisVisit = device.LastSeen.isValid() && (!since.isValid() || device.LastSeen >= since);
    return row;
}

// Upgrade events put the outcome on their first line, for example "1.2 -> 1.3, done". Other kinds
// append it after their setting changes.
QStringList ChangeDetails(const TSiteEvent &event)
{
    QStringList lines;
    switch (event.What) {
    case TSiteEvent::Kind::Upgrade: {
        QStringList parts;
        if (!event.FirmwareBefore.isEmpty() || !event.FirmwareAfter.isEmpty())
            parts << OrNone(event.FirmwareBefore) + u" -> "_s + OrNone(event.FirmwareAfter);
        if (!event.Outcome.isEmpty())
            parts << Safe(event.Outcome);
        if (!parts.isEmpty())
            lines << parts.join(u", "_s);
        if (!event.File.isEmpty())
            lines << Safe(event.File);
        if (!event.Sha256.isEmpty())
            lines << u"SHA-256 "_s + Safe(event.Sha256);
        break;
    }
    case TSiteEvent::Kind::Replacement:
        // An OtherMAC of 0 gives just "replaced".
        lines << (event.OtherMAC ? u"replaced by "_s + MacToText(u":"_s, event.OtherMAC)
                                 : u"replaced"_s);
        break;
    case TSiteEvent::Kind::Forgotten:
        lines << u"removed from the site"_s;
        break;
    case TSiteEvent::Kind::New:
        lines << u"answered at this site for the first time"_s;
        break;
    case TSiteEvent::Kind::Missing:
        lines << u"did not answer a scan"_s;
        break;
    case TSiteEvent::Kind::Settings:
    // These kinds add no line of their own; their setting changes still follow.
    case TSiteEvent::Kind::Note:
        break;
    }
    for (const TSettingChange &change : event.Changes)
        lines << Safe(change.Setting) + u": "_s + OrNone(change.Before) + u" -> "_s +
                     OrNone(change.After);
    if (event.What != TSiteEvent::Kind::Upgrade && !event.Outcome.isEmpty())
        lines << Safe(event.Outcome);
    return lines;
}

TReportChange ReportChange(const TSiteEvent &event)
{
    TReportChange change;
    change.Time = LocalTime(event.Time);
    change.Kind = EventKindText(event.What);
    change.Mac = event.MAC ? MacToText(u":"_s, event.MAC) : QString();
    // A nameless event shows its MAC, which is empty when the MAC is 0.
    change.Device = event.Name.isEmpty() ? change.Mac : Safe(event.Name);
    change.IP = Safe(event.IP);
    change.Details = ChangeDetails(event);
    change.Technician = Safe(event.Technician);
    return change;
}

QList<TReportType> TypesOf(const QList<TReportDevice> &devices)
{
    QMap<QString, QMap<QString, int>> firmware;
    for (const TReportDevice &device : devices) {
        const QString type = device.TypeName.isEmpty() ? u"(unknown type)"_s : device.TypeName;
        ++firmware[type][device.Firmware.isEmpty() ? u"(unknown)"_s : device.Firmware];
    }
    QList<TReportType> types;
    for (auto type = firmware.cbegin(); type != firmware.cend(); ++type) {
        TReportType row{type.key(), 0, {}};
        for (auto version = type->cbegin(); version != type->cend(); ++version) {
            row.Devices += version.value();
            row.Firmware.append({version.key(), version.value()});
        }
        std::stable_sort(
            row.Firmware.begin(), row.Firmware.end(),
            [](const TReportCount &a, const TReportCount &b) { return a.Count > b.Count; });
        types.append(row);
    }
    return types;
}

} // namespace

QStringList ReportDeviceColumns()
{
    return {u"Name"_s, u"Type"_s,     u"IP address"_s, u"Subnet mask"_s, u"Gateway"_s,
            u"MAC"_s,  u"Firmware"_s, u"Last seen"_s,  u"Note"_s};
}

QStringList ReportChangeColumns()
{
    return {u"Time"_s, u"Change"_s, u"Device"_s, u"MAC"_s, u"What"_s, u"Technician"_s};
}

TSiteReport BuildSiteReport(const TSite &site, const TReportOptions &options)
{
    TSiteReport report;
    report.SiteName = Safe(options.SiteName);
    // The date is taken from options.Now in local time, so the report can be dated without the
    // real clock.
    report.Date = options.Now.toLocalTime().toString(u"yyyy-MM-dd"_s);
    report.Technician = Safe(options.Technician);
    report.ProgramVersion = Safe(options.ProgramVersion);
    report.Period = options.Since.isValid() ? u"Changes since "_s + LocalTime(options.Since)
                                            : u"Every change the site recorded"_s;

    report.Devices.reserve(site.size());
    for (const TSiteDevice &device : site.Devices()) {
        // A replaced device is no longer at the site; its replacement's change says so.
        if (device.ReplacedBy != 0)
            continue;
        report.Devices.append(ReportDevice(device, options.Since));
    }
    // "Door 2" before "Door 10", as a technician numbers them.
    QCollator collator;
    collator.setNumericMode(true);
    // Devices are sorted by type name (plain string order), then by name with numbers compared by
    // value, then by MAC text.
    std::stable_sort(report.Devices.begin(), report.Devices.end(),
                     [&collator](const TReportDevice &a, const TReportDevice &b) {
                         if (a.TypeName != b.TypeName)
                             return a.TypeName < b.TypeName;
                         if (const int order = collator.compare(a.Name, b.Name); order != 0)
                             return order < 0;
                         return a.Mac < b.Mac;
                     });
    // NotSeen is filled from the sorted list, so it keeps the same order.
    for (const TReportDevice &device : std::as_const(report.Devices)) {
        if (!device.SeenThisVisit)
            report.NotSeen.append(device);
    }
    report.Types = TypesOf(report.Devices);

    // Two programs writing one site may add their events a little out of order.
    QList<const TSiteEvent *> events;
    for (const TSiteEvent &event : site.Events()) {
        // Without a valid Since, every event is kept; with one, events at Since are kept.
        if (!options.Since.isValid() || event.Time >= options.Since)
            events.append(&event);
    }
    // The stable sort keeps events with the same time in the order the site holds them.
    std::stable_sort(events.begin(), events.end(),
                     [](const TSiteEvent *a, const TSiteEvent *b) { return a->Time < b->Time; });
    QStringList technicians;
    for (const TSiteEvent *event : std::as_const(events)) {
        report.Changes.append(ReportChange(*event));
        // Technicians are listed once each, in the order they first appear, using the already
        // cleaned text.
        const QString &technician = report.Changes.last().Technician;
        if (!technician.isEmpty() && !technicians.contains(technician))
            technicians << technician;
    }
    // A program that knows no technician (no setting, no login name, as a service) names those
    // who did the visit's work.
    if (report.Technician.isEmpty())
        report.Technician = technicians.join(u", "_s);
    return report;
}
