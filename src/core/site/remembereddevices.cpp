/*
 * Holds the site open in the window. m_site is the current state with every change applied, and
 * m_baseline is the site as opened, plus remembered lists, which states are compared against.
 * m_unsaved holds the change functions not yet written. Each change is applied to m_site at once
 * and, when the site has a file, kept; Save replays the changes onto the file's current content
 * through UpdateSiteFile, so what another writer put there survives. m_open decides whether scans
 * and events are recorded.
 */
#include "core/site/remembereddevices.h"

#include "core/site/sitecompare.h"
#include "core/site/sitefile.h"
#include "core/text/mactext.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

using namespace Qt::StringLiterals;

// On a load error the site, baseline and path are cleared, but m_open is still set, so later scans
// are recorded into a site held only in memory. The error is returned with a hint to save under a
// new name.
std::optional<QString> TRememberedDevices::Open(const QString &path)
{
    TSiteLoad load = LoadSiteFile(path);
    m_open = true;
    m_watchMarks.clear();
    m_unsaved.clear();
    m_notice = load.Notice.value_or(QString());
    if (load.Error) {
        m_site = {};
        m_baseline = {};
        m_path.clear();
        return *load.Error +
               u" The devices of this session are remembered only if saved with File > Save "
               "Site As."_s;
    }
    m_site = std::move(load.Site);
    m_baseline = m_site;
    m_path = path;
    return std::nullopt;
}

namespace {

bool IsSameFile(const QString &a, const QString &b)
{
    const QFileInfo x(a);
    const QFileInfo y(b);
    if (x.exists() && y.exists())
        return x.canonicalFilePath() == y.canonicalFilePath();
    return QDir::cleanPath(x.absoluteFilePath()) == QDir::cleanPath(y.absoluteFilePath());
}

} // namespace

// Writes the whole in-memory site over whatever the target holds, takes the written state as the
// site, and makes the target the site's file. Pending changes are cleared because the whole site
// was written.
std::optional<QString> TRememberedDevices::SaveAs(const QString &path)
{
    // Onto the site's own file it is a save: a whole write would drop what another window or
    // a CLI wrote there since this one read it.
    if (!m_path.isEmpty() && QFileInfo::exists(m_path) && IsSameFile(path, m_path))
        return Save();
    // The site is copied so m_site stays untouched until the write succeeds; on an error the path
    // and pending changes stay as they were.
    const TSite site = m_site;
    TSite written;
    if (auto error = UpdateSiteFile(
            path, [&site](TSite &current) { current = site; }, &written))
        return error;
    m_open = true;
    m_path = path;
    m_site = std::move(written);
    m_unsaved.clear();
    return std::nullopt;
}

std::optional<QString> TRememberedDevices::Save()
{
    // With no file or no pending changes there is nothing to write. On a failed update the changes
    // stay pending for a later Save.
    if (m_path.isEmpty() || m_unsaved.isEmpty())
        return std::nullopt;
    const QList<TChange> changes = m_unsaved;
    TSite merged;
    QString notice;
    if (auto error = UpdateSiteFile(
            m_path,
            [&changes](TSite &current) {
                for (const TChange &change : changes)
                    change(current);
            },
            &merged, &notice))
        return error;
    m_site = std::move(merged);
    m_unsaved.clear();
    // A notice from the update replaces the one from opening; an empty one keeps it.
    if (!notice.isEmpty())
        m_notice = notice;
    return std::nullopt;
}

void TRememberedDevices::Change(TChange change)
{
    change(m_site);
    // A site kept in no file is written whole by Save As: its changes need not be kept.
    if (!m_path.isEmpty())
        m_unsaved.append(std::move(change));
}

qsizetype TRememberedDevices::RememberList(const QList<TSiteDevice> &devices)
{
    m_open = true;
    const qsizetype before = m_site.size();
    // Remembered devices also go into the baseline, so StateOf does not call them "New". The
    // result is how much the site's size grew.
    Change([devices](TSite &site) { site.Remember(devices); });
    m_baseline.Remember(devices);
    return m_site.size() - before;
}

void TRememberedDevices::ScanEnded(const QList<TInfo> &devices, const QDateTime &time,
                                   const QMap<QString, QString> &adapters)
{
    // Before any Open or RememberList, scans are not recorded.
    if (m_open)
        Change([devices, time, adapters](TSite &site) { site.Record(devices, time, adapters); });
}

void TRememberedDevices::AddEvents(std::function<QList<TSiteEvent>(const TSite &site)> make)
{
    if (!m_open)
        return;
    // make runs inside the change, so on Save it runs again against the file's current site, and
    // its events are built from that.
    Change([make = std::move(make)](TSite &site) {
        for (const TSiteEvent &event : make(site))
            site.AddEvent(event);
    });
}

void TRememberedDevices::SetNote(const TSiteDevice &device, const QString &note)
{
    Change([device, note](TSite &site) {
        // A device not yet in the site is inserted first, so a note can be set on it.
        if (!site.Find(device.MAC))
            site.Insert(device);
        site.SetNote(device.MAC, note);
    });
}

bool TRememberedDevices::Forget(quint64 mac)
{
    // An unknown MAC records no change and gives false.
    if (!m_site.Find(mac))
        return false;
    Change([mac](TSite &site) { site.Forget(mac); });
    return true;
}

bool TRememberedDevices::RecordReplacement(quint64 oldMac, const TSiteDevice &newDevice,
                                           const QDateTime &when)
{
    // The replacement is tried on a copy first, so a refused one adds no pending change; on Save
    // the change is replayed without its result being checked.
    TSite tried = m_site;
    if (!tried.RecordReplacement(oldMac, newDevice, when))
        return false;
    Change([oldMac, newDevice, when](TSite &site) {
        site.RecordReplacement(oldMac, newDevice, when);
    });
    return true;
}

// Returns the site's devices, in the site's order, whose MAC is in no scanned device.
QList<TSiteDevice> TRememberedDevices::AbsentFrom(const QList<TInfo> &devices) const
{
    QSet<quint64> present;
    for (const TInfo &device : devices)
        present.insert(device.MAC);
    QList<TSiteDevice> absent;
    for (const TSiteDevice &device : m_site.Devices()) {
        if (!present.contains(device.MAC))
            absent.append(device);
    }
    return absent;
}

// A watch mark wins, then "New" for a MAC missing from the baseline, then the fields changed
// against the baseline, else empty. A MAC of 0 or a site not open gives no state.
QString TRememberedDevices::StateOf(const TInfo &device) const
{
    if (!m_open || device.MAC == 0)
        return {};
    if (const auto mark = m_watchMarks.constFind(device.MAC); mark != m_watchMarks.cend())
        return *mark;
    const TSiteDevice *before = m_baseline.Find(device.MAC);
    if (!before)
        return u"New"_s;
    const QList<TFieldChange> changes = ChangedFields(*before, SiteDeviceOf(device));
    return changes.isEmpty() ? QString() : u"Changed: "_s + ChangeText(changes);
}

// A replaced device shows its successor and the day of the replacement. Otherwise it shows when it
// was last seen, with any watch mark placed first.
QString TRememberedDevices::StateOfAbsent(const TSiteDevice &device) const
{
    // A replaced device is not missing: its successor answers for it.
    if (device.ReplacedBy != 0)
        return u"replaced by %1 on %2"_s.arg(
            MacToText(u":"_s, device.ReplacedBy),
            device.ReplacedOn.toLocalTime().toString(u"yyyy-MM-dd"_s));
    const QString seen =
        device.LastSeen.isValid()
            ? u"not seen since "_s + device.LastSeen.toLocalTime().toString(u"yyyy-MM-dd HH:mm"_s)
            : u"not seen yet"_s;
    if (const auto mark = m_watchMarks.constFind(device.MAC); mark != m_watchMarks.cend())
        return *mark + u", "_s + seen;
    return seen;
}

QString TRememberedDevices::NoteOf(quint64 mac) const
{
    const TSiteDevice *device = m_site.Find(mac);
    return device ? device->Note : QString();
}
