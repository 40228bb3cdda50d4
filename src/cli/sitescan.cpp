#include "cli/sitescan.h"

#include "core/site/sitefile.h"

#include <QDateTime>
#include <QFileInfo>

using namespace Qt::StringLiterals;

bool CheckScanSite(const QString &path, QTextStream &err)
{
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

std::optional<QString> RecordScanInSite(const QString &path, const QList<TInfo> &devices,
                                        const QMap<QString, QString> &adapters)
{
    const QDateTime seen = QDateTime::currentDateTimeUtc();
    return UpdateSiteFile(path, [&](TSite &site) { site.Record(devices, seen, adapters); });
}
