#include "core/site/sitefile.h"

#include "core/files/wholefile.h"
#include "core/locator/locatordatagram.h"
#include "core/logging/logcategories.h"
#include "core/settings/propertiessettings.h"
#include "core/text/mactext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

const QString FormatMarker = u"marivolen-site"_s;

QString TimeText(const QDateTime &time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

// A malformed entry of a file that says it is ours.
struct TSiteDamage
{
    QString Reason;
};

QString TextField(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isString())
        throw TSiteDamage{u"\"%1\" is not a text"_s.arg(key)};
    return value.toString();
}

QDateTime TimeField(const QJsonObject &object, const QString &key)
{
    const QString text = TextField(object, key);
    if (text.isEmpty())
        return {};
    QDateTime time = QDateTime::fromString(text, Qt::ISODate);
    if (!time.isValid())
        throw TSiteDamage{u"\"%1\" is not a time: \"%2\""_s.arg(key, text)};
    return time.toUTC();
}

quint32 TypeCodeField(const QJsonObject &object)
{
    const QJsonValue value = object.value(u"typeCode"_s);
    if (value.isUndefined() || value.isNull())
        return 0;
    bool ok = false;
    quint32 code = 0;
    if (value.isString()) {
        const QString text = value.toString();
        code = text.startsWith(u"0x"_s, Qt::CaseInsensitive) ? text.mid(2).toUInt(&ok, 16)
                                                             : text.toUInt(&ok, 10);
    } else if (value.isDouble()) {
        const double number = value.toDouble();
        ok = number >= 0 && number <= 0xFFFF'FFFF && number == double(quint32(number));
        code = ok ? quint32(number) : 0;
    }
    if (!ok)
        throw TSiteDamage{u"\"typeCode\" is not a type code"_s};
    return code;
}

TSiteDevice DeviceFromJson(quint64 mac, const QJsonObject &object)
{
    TSiteDevice device;
    device.MAC = mac;
    device.Name = TextField(object, u"name"_s);
    device.TypeName = TextField(object, u"typeName"_s);
    device.TypeCode = TypeCodeField(object);
    device.IP = TextField(object, u"ip"_s);
    device.Firmware = TextField(object, u"firmware"_s);
    device.Adapter = TextField(object, u"adapter"_s);
    device.FirstSeen = TimeField(object, u"firstSeen"_s);
    device.LastSeen = TimeField(object, u"lastSeen"_s);
    device.Note = TextField(object, u"note"_s);
    return device;
}

QJsonObject DeviceToJson(const TSiteDevice &device)
{
    QJsonObject object{{u"name"_s, device.Name},
                       {u"typeName"_s, device.TypeName},
                       {u"typeCode"_s, u"0x%1"_s.arg(device.TypeCode, 8, 16, QLatin1Char('0'))},
                       {u"ip"_s, device.IP},
                       {u"firmware"_s, device.Firmware},
                       {u"adapter"_s, device.Adapter},
                       {u"note"_s, device.Note}};
    if (device.FirstSeen.isValid())
        object.insert(u"firstSeen"_s, TimeText(device.FirstSeen));
    if (device.LastSeen.isValid())
        object.insert(u"lastSeen"_s, TimeText(device.LastSeen));
    return object;
}

// Whether a file may be replaced by a site: one of ours, of this layout or an older one, even
// when damaged. Another program's file, or a later version's, is left alone.
bool MayReplace(const QByteArray &content)
{
    const QJsonDocument document = QJsonDocument::fromJson(content);
    return document.isObject() && document.object().value(u"format"_s) == FormatMarker &&
           document.object().value(u"version"_s).toInt() <= SiteFileVersion;
}

} // namespace

QByteArray FormatSite(const TSite &site)
{
    QJsonObject devices;
    for (const TSiteDevice &device : site.Devices())
        devices.insert(MacToText(u":"_s, device.MAC), DeviceToJson(device));
    const QJsonObject root{
        {u"format"_s, FormatMarker}, {u"version"_s, SiteFileVersion}, {u"devices"_s, devices}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::optional<QString> ParseSite(const QByteArray &content, TSite &site)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(content, &error);
    if (!document.isObject() || document.object().value(u"format"_s) != FormatMarker)
        return u"it is not a Marivolen site file"_s;
    const QJsonObject root = document.object();
    const QJsonValue version = root.value(u"version"_s);
    if (!version.isDouble() || version.toDouble() < 1 ||
        version.toDouble() != double(version.toInt()))
        return u"it has no usable version number"_s;
    if (version.toInt() > SiteFileVersion)
        return u"it was written by a later version of Marivolen (site format %1)"_s.arg(
            version.toInt());
    if (!root.value(u"devices"_s).isObject())
        return u"it holds no \"devices\" object"_s;

    TSite read;
    const QJsonObject devices = root.value(u"devices"_s).toObject();
    for (auto it = devices.begin(); it != devices.end(); ++it) {
        const auto mac = MacFromText(it.key());
        if (!mac || *mac == 0)
            return u"\"%1\" is not a MAC address"_s.arg(it.key());
        if (!it.value().isObject())
            return u"device %1 is not an object"_s.arg(it.key());
        try {
            read.Insert(DeviceFromJson(*mac, it.value().toObject()));
        } catch (const TSiteDamage &damage) {
            return u"device %1: %2"_s.arg(it.key(), damage.Reason);
        }
    }
    site = std::move(read);
    return std::nullopt;
}

TSiteLoad LoadSiteFile(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        return {{}, u"The site \"%1\" could not be read: %2."_s.arg(shown, file.errorString())};
    TSiteLoad load;
    if (const auto reason = ParseSite(file.readAll(), load.Site))
        load.Error = u"The site \"%1\" was not opened: %2. The file was left as it is."_s.arg(
            shown, *reason);
    qCDebug(lcDevices) << "site" << path << "holds" << load.Site.size() << "devices";
    return load;
}

std::optional<QString> SaveSiteFile(const QString &path, const TSite &site)
{
    const QString shown = QDir::toNativeSeparators(path);
    {
        QFile existing(path);
        if (existing.size() > 0 && existing.open(QIODevice::ReadOnly) &&
            !MayReplace(existing.readAll()))
            return u"The site was not saved: \"%1\" is not a site file of this version of "
                   "Marivolen, and was left as it is."_s.arg(shown);
    }
    const QByteArray content = FormatSite(site);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return u"The site was not saved to \"%1\": its folder cannot be made."_s.arg(shown);
    if (const auto problem = WriteWholeFile(path, content))
        return u"The site was not saved to \"%1\": %2."_s.arg(shown, *problem);
    return std::nullopt;
}

QString DefaultSitePath(const QString &title)
{
#ifdef Q_OS_WIN
    // The settings live in the registry: the site goes to the user's application data.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/"_s + title +
           u"/site.json"_s;
#else
    const auto settings = OpenProperties(title);
    const QFileInfo settingsFile(settings->fileName());
    return settingsFile.absolutePath() + u'/' + settingsFile.completeBaseName() + u".site.json"_s;
#endif
}
