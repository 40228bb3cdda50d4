/*
 * Loads and updates the site file of scan-type commands. CheckScanSite and ReadRememberedSite load
 * a site but treat a missing file differently. RecordScanInSite turns one scan into site events
 * and device records in a single UpdateSiteFile pass. Load errors and notices go to stderr with
 * the program prefix.
 */
#include "cli/sitescan.h"

#include "cli/siterecord.h"
#include "core/site/siteevents.h"
#include "core/site/sitefile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>

using namespace Qt::StringLiterals;

bool CheckScanSite(const QString &path, QTextStream &err)
{
    // An empty path means there is no --site; like a missing file, it lets the scan go on.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return true;
    const TSiteLoad load = LoadSiteFile(path);
    if (load.Error) {
        err << u"marivolen-cli: "_s << *load.Error << Qt::endl;
        return false;
    }
    if (load.Notice)
        err << u"marivolen-cli: "_s << *load.Notice << Qt::endl;
    return true;
}

std::optional<TSite> ReadRememberedSite(const QString &path, QTextStream &err)
{
    // isFile also refuses a path that names a directory.
    if (!QFileInfo(path).isFile()) {
        err << u"marivolen-cli: The site \"%1\" could not be read: there is no such file."_s.arg(
                   QDir::toNativeSeparators(path))
            << Qt::endl;
        return std::nullopt;
    }
    TSiteLoad load = LoadSiteFile(path);
    if (load.Error) {
        err << u"marivolen-cli: "_s << *load.Error << Qt::endl;
        return std::nullopt;
    }
    if (load.Notice)
        err << u"marivolen-cli: "_s << *load.Notice << Qt::endl;
    return std::move(load.Site);
}

std::optional<QString> RecordScanInSite(const CliArguments &args, const QList<TInfo> &devices,
                                        const QMap<QString, QString> &adapters,
                                        const std::function<bool(quint64 mac)> &mayBeBack)
{
    const QDateTime seen = QDateTime::currentDateTimeUtc();
    const QString technician = CliTechnician(args);
    const QList<TSiteDevice> answered = SiteDevicesOf(devices, adapters);
    // The adapters the scan went out from, as the site names them: by name or by address.
    QSet<QString> scanned(adapters.keyBegin(), adapters.keyEnd());
    for (const QString &name : adapters)
        scanned.insert(name);
    return UpdateSiteFile(args.SiteFile, [&](TSite &site) {
        for (const TSiteEvent &event : ScanEvents(site, answered, technician, seen)) {
            const TSiteDevice *known = site.Find(event.MAC);
            // A Missing event is dropped when mayBeBack says the device may return, or when
            // --interface limited the scan and the device is remembered behind an adapter the scan
            // did not go out from. Events of any other kind always go in.
            if (event.What == TSiteEvent::Kind::Missing &&
                ((mayBeBack && mayBeBack(event.MAC)) ||
                 (!args.Interfaces.isEmpty() && known && !known->Adapter.isEmpty() &&
                  !scanned.contains(known->Adapter))))
                continue;
            site.AddEvent(event);
        }
        // Events are worked out against the site before Record stores this scan's devices with
        // their adapters.
        site.Record(devices, seen, adapters);
    });
}
