/*
 * Keeps the main window's remembered devices. Open and SaveAs tie them to a file, RememberList,
 * ScanEnded and SetNote change them, and StateOf compares each row with a baseline copy taken when
 * the site was opened; a watch mark takes precedence over that comparison. m_open decides whether
 * scans are recorded and states shown, and Save writes only once a path is set.
 */
#include "gui/mainwindow/remembereddevices.h"

#include "core/site/sitecompare.h"
#include "core/site/sitefile.h"

#include <QSet>

using namespace Qt::StringLiterals;

std::optional<QString> TRememberedDevices::Open(const QString &path)
{
    TSiteLoad load = LoadSiteFile(path);
    // The site counts as open even when loading fails: the session's devices are then kept in an
    // empty site with no path, so Save writes nothing until Save Site As gives one.
    m_open = true;
    m_watchMarks.clear();
    if (load.Error) {
        m_site = {};
        m_baseline = {};
        m_path.clear();
        return *load.Error +
               u" The devices of this session are remembered only if saved with File > Save "
               "Site As."_s;
    }
    m_site = std::move(load.Site);
    // The baseline is the site as loaded, and scans change only m_site, so StateOf reports New and
    // Changed against what was on file.
    m_baseline = m_site;
    m_path = path;
    return std::nullopt;
}

std::optional<QString> TRememberedDevices::SaveAs(const QString &path)
{
    if (auto error = SaveSiteFile(path, m_site))
        return error;
    m_open = true;
    m_path = path;
    return std::nullopt;
}

std::optional<QString> TRememberedDevices::Save() const
{
    if (m_path.isEmpty())
        return std::nullopt;
    return SaveSiteFile(m_path, m_site);
}

qsizetype TRememberedDevices::RememberList(const QList<TSiteDevice> &devices)
{
    m_open = true;
    const qsizetype added = m_site.Remember(devices);
    // Listed devices go into the baseline too, so they do not show as New.
    m_baseline.Remember(devices);
    return added;
}

void TRememberedDevices::ScanEnded(const QList<TInfo> &devices, const QDateTime &time,
                                   const QMap<QString, QString> &adapters)
{
    if (m_open)
        m_site.Record(devices, time, adapters);
}

void TRememberedDevices::SetNote(const TSiteDevice &device, const QString &note)
{
    if (!m_site.Find(device.MAC))
        m_site.Insert(device);
    m_site.SetNote(device.MAC, note);
}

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

QString TRememberedDevices::StateOf(const TInfo &device) const
{
    // A device with a MAC of zero gets no state.
    if (!m_open || device.MAC == 0)
        return {};
    if (const auto mark = m_watchMarks.constFind(device.MAC); mark != m_watchMarks.cend())
        return *mark;
    const TSiteDevice *before = m_baseline.Find(device.MAC);
    if (!before)
        return u"New"_s;
    const QList<TFieldChange> changes = ChangedFields(*before, SiteDeviceOf(device));
    // Equal fields give an empty state; otherwise "Changed: " followed by ChangeText's wording of
    // the fields.
    return changes.isEmpty() ? QString() : u"Changed: "_s + ChangeText(changes);
}

QString TRememberedDevices::StateOfAbsent(const TSiteDevice &device) const
{
    const QString seen =
        device.LastSeen.isValid()
            ? u"not seen since "_s + device.LastSeen.toLocalTime().toString(u"yyyy-MM-dd HH:mm"_s)
            : u"not seen yet"_s;
    // A watch mark comes first, then when the device was last seen, in local time.
    if (const auto mark = m_watchMarks.constFind(device.MAC); mark != m_watchMarks.cend())
        return *mark + u", "_s + seen;
    return seen;
}

QString TRememberedDevices::NoteOf(quint64 mac) const
{
    const TSiteDevice *device = m_site.Find(mac);
    return device ? device->Note : QString();
}
