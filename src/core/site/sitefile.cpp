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

#include <algorithm>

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

namespace {

// Line and column (1-based) of a byte offset of the content, as an editor shows them.
QString PositionText(const QByteArray &content, qsizetype offset)
{
    offset = std::clamp<qsizetype>(offset, 0, content.size());
    const QByteArrayView before(content.constData(), offset);
    const qsizetype line = before.count('\n') + 1;
    const qsizetype lineStart = before.lastIndexOf('\n') + 1;
    const qsizetype column =
        QString::fromUtf8(content.constData() + lineStart, offset - lineStart).size() + 1;
    return u"line %1, column %2"_s.arg(line).arg(column);
}

} // namespace

std::optional<TSiteFault> CheckSite(const QByteArray &content, TSite &site)
{
    using Kind = TSiteFault::Kind;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(content, &error);
    if (error.error != QJsonParseError::NoError) {
        // A file cut short by a crash or a full disk is still ours: it names our format.
        if (content.contains(QByteArray('"' + FormatMarker.toUtf8() + '"')))
            return TSiteFault{Kind::Damaged, u"%1: %2"_s.arg(PositionText(content, error.offset),
                                                             error.errorString())};
        return TSiteFault{Kind::Foreign, u"it is not a Marivolen site file"_s};
    }
    if (!document.isObject() || document.object().value(u"format"_s) != FormatMarker)
        return TSiteFault{Kind::Foreign, u"it is not a Marivolen site file"_s};
    const QJsonObject root = document.object();
    const QJsonValue version = root.value(u"version"_s);
    // Whole numbers only, in the range an int holds exactly: "2", 2.5, 0 and 2^32 are no version.
    const double number = version.isDouble() ? version.toDouble() : 0;
    if (!(number >= 1 && number <= 1'000'000 && number == double(qint64(number))))
        return TSiteFault{Kind::Damaged, u"it has no usable version number"_s};
    if (int(number) > SiteFileVersion)
        return TSiteFault{
            Kind::Later,
            u"it was written by a later version of Marivolen (site format %1)"_s.arg(int(number))};
    if (!root.value(u"devices"_s).isObject())
        return TSiteFault{Kind::Damaged, u"it holds no \"devices\" object"_s};

    TSite read;
    const QJsonObject devices = root.value(u"devices"_s).toObject();
    for (auto it = devices.begin(); it != devices.end(); ++it) {
        const auto mac = MacFromText(it.key());
        if (!mac || *mac == 0)
            return TSiteFault{Kind::Damaged, u"\"%1\" is not a MAC address"_s.arg(it.key())};
        if (!it.value().isObject())
            return TSiteFault{Kind::Damaged, u"device %1 is not an object"_s.arg(it.key())};
        try {
            read.Insert(DeviceFromJson(*mac, it.value().toObject()));
        } catch (const TSiteDamage &damage) {
            return TSiteFault{Kind::Damaged, u"device %1: %2"_s.arg(it.key(), damage.Reason)};
        }
    }
    site = std::move(read);
    return std::nullopt;
}

std::optional<QString> ParseSite(const QByteArray &content, TSite &site)
{
    if (const auto fault = CheckSite(content, site))
        return fault->Reason;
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
    if (const auto fault = CheckSite(file.readAll(), load.Site)) {
        if (fault->What == TSiteFault::Kind::Damaged)
            load.Error = u"The site \"%1\" is damaged (%2). It was not opened, and it was not "
                         "written over."_s.arg(shown, fault->Reason);
        else
            load.Error = u"The site \"%1\" was not opened: %2. The file was left as it is."_s.arg(
                shown, fault->Reason);
    }
    qCDebug(lcDevices) << "site" << path << "holds" << load.Site.size() << "devices";
    return load;
}

std::optional<QString> SaveSiteFile(const QString &path, const TSite &site)
{
    const QString shown = QDir::toNativeSeparators(path);
    {
        // The rule that opens a file decides whether it may be replaced: a file that does not
        // open (another program's, a later version's, or ours but damaged) keeps every byte,
        // so that what it holds can still be mended or rescued.
        QFile existing(path);
        TSite current;
        if (existing.size() > 0 && existing.open(QIODevice::ReadOnly)) {
            if (const auto fault = CheckSite(existing.readAll(), current)) {
                if (fault->What == TSiteFault::Kind::Damaged)
                    return u"The site was not saved: \"%1\" is damaged (%2), and it was not "
                           "written over."_s.arg(shown, fault->Reason);
                return u"The site was not saved: \"%1\" was left as it is: %2."_s.arg(
                    shown, fault->Reason);
            }
        }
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
