#include "core/site/siteorlist.h"

#include "core/devices/devicelistreader.h"
#include "core/site/sitefile.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

TSiteOrListLoad LoadSiteOrList(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{},
                u"\"%1\" could not be read: %2."_s.arg(QDir::toNativeSeparators(path),
                                                       file.errorString()),
                {}};
    const QByteArray content = file.read(1 << 26);
    const QJsonDocument document = QJsonDocument::fromJson(content);
    // A site cut short is no JSON any more, but still names its format: it is a damaged site,
    // not a malformed list.
    if ((document.isObject() && document.object().contains(u"format"_s)) ||
        (document.isNull() && content.contains("\"marivolen-site\""))) {
        TSiteLoad load = LoadSiteFile(path);
        return {std::move(load.Site), std::move(load.Error), std::move(load.Notice)};
    }
    const TDeviceListRead read = LoadDeviceListFile(path);
    TSiteOrListLoad load{{}, read.Error, {}};
    if (!read.Error)
        load.Site.Remember(read.Devices);
    return load;
}
