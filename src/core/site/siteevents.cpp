/*
 * Builds the events that a scan or a user action adds to a site's history, and turns any event
 * into a one-line summary. DeviceEvent stamps an event with its kind, UTC time and technician, and
 * with the device's identity as it was at that moment. ScanEvents derives New and Missing events
 * by comparing a scan with the site before the scan is recorded, and uses StillReportedMissing to
 * avoid reporting the same absence again. EventKindText and EventSummary render events, the latter
 * through one helper per kind. VisitStart gives the default start of a visit.
 */
#include "core/site/siteevents.h"

#include "core/text/mactext.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

TSiteEvent DeviceEvent(TSiteEvent::Kind kind, const TSiteDevice &device, const QString &technician,
                       const QDateTime &when)
{
    TSiteEvent event;
    event.What = kind;
    // Times are stored in UTC whatever zone `when` carries, which is what TSiteEvent::Time and the
    // site file expect.
    event.Time = when.toUTC();
    event.Technician = technician;
    event.MAC = device.MAC;
    event.Name = device.Name;
    event.IP = device.IP;
    event.TypeName = device.TypeName;
    return event;
}

// The devices already reported missing and not seen since: the time of that report is later
// than their last sighting. A sighting later than this scan was stamped by a clock ahead of this
// one (another computer's, or this one before it was set back): it cannot be told to come after
// the report, and taking it so would say the device missing again at every scan of a watch.
QSet<quint64> StillReportedMissing(const TSite &site, const QDateTime &when)
{
    // Events are oldest first, so each insert overwrites the previous one and the hash ends up
    // holding the latest Missing time for each MAC.
    QHash<quint64, QDateTime> lastMissing;
    for (const TSiteEvent &event : site.Events()) {
        if (event.What == TSiteEvent::Kind::Missing)
            lastMissing.insert(event.MAC, event.Time);
    }
    QSet<quint64> still;
    for (auto it = lastMissing.cbegin(); it != lastMissing.cend(); ++it) {
        // A MAC whose device has since been forgotten is not found and is left out.
        const TSiteDevice *device = site.Find(it.key());
        // Worked cases with a Missing report at 10:00. Last seen at 09:50: still reported, so no
        // new event. Last seen at 10:30 with a scan at 11:00: the device answered since, so it may
        // be reported again. Last seen at 12:00 with a scan at 11:00: the clock was ahead, so it
        // counts as still reported.
        if (device && (!device->LastSeen.isValid() || device->LastSeen <= it.value() ||
                       device->LastSeen > when))
            still.insert(it.key());
    }
    return still;
}

QString MacText(quint64 mac)
{
    return mac != 0 ? MacToText(u":"_s, mac) : QString();
}

QString ShortHash(const QString &sha256)
{
    // Example: a 64-character hash shows as its first 12 characters followed by "..."; a hash of
    // 12 characters or fewer is shown whole.
    return sha256.size() > 12 ? sha256.left(12) + u"..."_s : sha256;
}

QString ChangeText(const TSettingChange &change)
{
    const QString before = change.Before.isEmpty() ? u"(none)"_s : change.Before;
    const QString after = change.After.isEmpty() ? u"(none)"_s : change.After;
    return u"%1 %2 -> %3"_s.arg(change.Setting, before, after);
}

QString UpgradeSummary(const TSiteEvent &event)
{
    QStringList parts;
    if (!event.FirmwareBefore.isEmpty() || !event.FirmwareAfter.isEmpty()) {
        // An unknown side of the version change shows "?", so an upgrade with only an
        // after-version reads "? -> 2.5.0".
        const QString after = event.FirmwareAfter.isEmpty() ? u"?"_s : event.FirmwareAfter;
        parts << (event.FirmwareBefore.isEmpty() ? u"?"_s : event.FirmwareBefore) + u" -> "_s +
                     after;
    }
    if (!event.Outcome.isEmpty())
        parts << event.Outcome;
    if (!event.File.isEmpty()) {
        // Only the file's name is shown, without its folder.
        QString file = QFileInfo(event.File).fileName();
        if (!event.Sha256.isEmpty())
            file += u" (SHA-256 %1)"_s.arg(ShortHash(event.Sha256));
        parts << file;
    }
    return parts.join(u", "_s);
}

QString SettingsSummary(const TSiteEvent &event)
{
    QStringList changes;
    for (const TSettingChange &change : event.Changes)
        changes << ChangeText(change);
    QString text = changes.isEmpty() ? u"no setting changed"_s : changes.join(u", "_s);
    if (!event.Outcome.isEmpty())
        text += u"; "_s + event.Outcome;
    return text;
}

} // namespace

QList<TSiteEvent> ScanEvents(const TSite &before, const QList<TSiteDevice> &seen,
                             const QString &technician, const QDateTime &when)
{
    QList<TSiteEvent> events;
    QSet<quint64> answered;
    QMap<quint64, TSiteDevice> fresh; // in MAC order
    // `answered` collects every MAC that replied, known or not. `fresh` holds only the unknown
    // ones; keying it by MAC gives MAC order and drops repeated answers.
    for (const TSiteDevice &device : seen) {
        if (device.MAC == 0)
            continue;
        answered.insert(device.MAC);
        if (!before.Find(device.MAC))
            fresh.insert(device.MAC, device);
    }
    for (const TSiteDevice &device : fresh)
        events.append(DeviceEvent(TSiteEvent::Kind::New, device, technician, when));
    // Computed from `before` with this scan's time, so a sighting stamped later than the scan
    // counts as not seen since the report.
    const QSet<quint64> reported = StillReportedMissing(before, when);
    for (const TSiteDevice &device : before.Devices()) {
        // Three kinds of device are skipped: one that answered now, one that was replaced, and one
        // whose absence is already on record.
        if (answered.contains(device.MAC) || device.ReplacedBy != 0 ||
            reported.contains(device.MAC))
            continue;
        events.append(DeviceEvent(TSiteEvent::Kind::Missing, device, technician, when));
    }
    return events;
}

TSiteEvent ForgetEvent(const TSiteDevice &device, const QString &technician, const QDateTime &when)
{
    return DeviceEvent(TSiteEvent::Kind::Forgotten, device, technician, when);
}

TSiteEvent NoteEvent(const TSiteDevice &device, const QString &newNote, const QString &technician,
                     const QDateTime &when)
{
    TSiteEvent event = DeviceEvent(TSiteEvent::Kind::Note, device, technician, when);
    // The change's Before is the note the device holds now, so this event must be made before the
    // new note is set.
    event.Changes = {{u"Note"_s, device.Note, newNote}};
    return event;
}

TSiteEvent ReplacementEvent(const TSiteDevice &oldDevice, const TSiteDevice &newDevice,
                            const QString &technician, const QDateTime &when)
{
    // The event carries the old device's name, address and type; the new device appears only as
    // OtherMAC.
    TSiteEvent event = DeviceEvent(TSiteEvent::Kind::Replacement, oldDevice, technician, when);
    event.OtherMAC = newDevice.MAC;
    return event;
}

QString EventKindText(TSiteEvent::Kind kind)
{
    switch (kind) {
    case TSiteEvent::Kind::Upgrade:
        return u"Upgrade"_s;
    case TSiteEvent::Kind::Settings:
        return u"Settings"_s;
    case TSiteEvent::Kind::Replacement:
        return u"Replacement"_s;
    case TSiteEvent::Kind::Forgotten:
        return u"Forgotten"_s;
    case TSiteEvent::Kind::Note:
        return u"Note"_s;
    case TSiteEvent::Kind::New:
        return u"New"_s;
    case TSiteEvent::Kind::Missing:
        return u"Missing"_s;
    }
    // Reached only for a value outside the enum, which gives an empty text.
    return {};
}

QString EventSummary(const TSiteEvent &event)
{
    switch (event.What) {
    case TSiteEvent::Kind::Upgrade:
        return UpgradeSummary(event);
    case TSiteEvent::Kind::Settings:
        return SettingsSummary(event);
    case TSiteEvent::Kind::Replacement:
        return u"replaced by %1"_s.arg(MacText(event.OtherMAC));
    case TSiteEvent::Kind::Forgotten:
        return u"removed from the site"_s;
    case TSiteEvent::Kind::Note:
        // No change at all, or an empty After, reads as the note being removed.
        if (event.Changes.isEmpty() || event.Changes.first().After.isEmpty())
            return u"note removed"_s;
        // A multi-line note is flattened to one line: "rack 3\nspare" becomes "note: rack 3 /
        // spare".
        return u"note: %1"_s.arg(event.Changes.first().After.split(u'\n').join(u" / "_s));
    case TSiteEvent::Kind::New:
        return u"first seen at %1"_s.arg(event.IP.isEmpty() ? u"no address"_s : event.IP);
    case TSiteEvent::Kind::Missing:
        return u"did not answer; last known at %1"_s.arg(event.IP.isEmpty() ? u"no address"_s
                                                                            : event.IP);
    }
    return {};
}

// `now` is turned into local time before its date is taken, so the day is the local one even when
// `now` is given in UTC.
QDateTime VisitStart(const QDateTime &now)
{
    // Where the clocks go forward at midnight, the day starts at the first hour it has.
    return now.toLocalTime().date().startOfDay();
}
