/*
 * Reads and writes a site as a JSON file, guarded by a file lock and a backup copy. FormatSite
 * writes a format marker and a version, then the devices keyed by MAC text, then the events list.
 * CheckSite reads it back and sorts any failure into foreign, later or damaged; its field readers
 * throw TSiteDamage, which is caught for each device or event. ReadSite falls back to the .bak
 * copy when the main file is damaged or empty. LoadSiteFile and UpdateSiteFile take the lock, read
 * through ReadSite and refuse any faulted file. UpdateSiteFile then applies a change to what the
 * file holds now and rewrites it, keeping the previous readable copy as the backup.
 */
#include "core/site/sitefile.h"

#include "core/files/filelock.h"
#include "core/files/wholefile.h"
#include "core/locator/locatordatagram.h"
#include "core/logging/logcategories.h"
#include "core/settings/propertiessettings.h"
#include "core/text/mactext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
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
    // Written in UTC with milliseconds; TimeField reads it back with Qt::ISODate and returns UTC
    // again.
    return time.toUTC().toString(Qt::ISODateWithMs);
}

// A malformed entry of a file that says it is ours.
struct TSiteDamage
{
    // Thrown by the field readers and caught in CheckSite, which adds which device or event it
    // was.
    QString Reason;
};

QString TextField(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    // A missing or null field reads as empty, so a file that lacks the field still opens. Any
    // other type that is not a string counts as damage.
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
    // A text that does not parse, such as "yesterday", is damage rather than an empty time.
    QDateTime time = QDateTime::fromString(text, Qt::ISODate);
    if (!time.isValid())
        throw TSiteDamage{u"\"%1\" is not a time: \"%2\""_s.arg(key, text)};
    return time.toUTC();
}

bool BoolField(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return false;
    if (!value.isBool())
        throw TSiteDamage{u"\"%1\" is neither true nor false"_s.arg(key)};
    return value.toBool();
}

quint16 PortField(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return 0;
    // A value that is not a number becomes -1, so the single range check below rejects it. For
    // example, 8080 passes, while 8080.5 and 70000 do not.
    const double number = value.isDouble() ? value.toDouble() : -1;
    if (!(number >= 0 && number <= 65535 && number == double(quint16(number))))
        throw TSiteDamage{u"\"%1\" is not a port number"_s.arg(key)};
    return quint16(number);
}

quint64 MacField(const QJsonObject &object, const QString &key)
{
    const QString text = TextField(object, key);
    if (text.isEmpty())
        return 0;
    const auto mac = MacFromText(text);
    // A text that parses to 0 is refused as well, since 0 stands for no MAC throughout TSiteDevice
    // and TSiteEvent.
    if (!mac || *mac == 0)
        throw TSiteDamage{u"\"%1\" is not a MAC address: \"%2\""_s.arg(key, text)};
    return *mac;
}

quint32 TypeCodeField(const QJsonObject &object)
{
    const QJsonValue value = object.value(u"typeCode"_s);
    if (value.isUndefined() || value.isNull())
        return 0;
    bool ok = false;
    quint32 code = 0;
    // Hex text with "0x" is what DeviceToJson writes; plain decimal text and JSON numbers are
    // accepted too. "0x0000001A", "26" and 26 all read as 26.
    if (value.isString()) {
        const QString text = value.toString();
        code = text.startsWith(u"0x"_s, Qt::CaseInsensitive) ? text.mid(2).toUInt(&ok, 16)
                                                             : text.toUInt(&ok, 10);
    } else if (value.isDouble()) {
        const double number = value.toDouble();
        // A JSON number must be a whole value that fits in 32 bits; 26.5 and -1 fail.
        ok = number >= 0 && number <= 0xFFFF'FFFF && number == double(quint32(number));
        code = ok ? quint32(number) : 0;
    }
    // Any other JSON type, such as a bool or an array, also leaves ok false and counts as damage.
    if (!ok)
        throw TSiteDamage{u"\"typeCode\" is not a type code"_s};
    return code;
}

TSiteDevice DeviceFromJson(quint64 mac, const QJsonObject &object)
{
    TSiteDevice device;
    // The MAC comes from the object's key in "devices", not from a field inside it.
    device.MAC = mac;
    device.Name = TextField(object, u"name"_s);
    device.TypeName = TextField(object, u"typeName"_s);
    device.TypeCode = TypeCodeField(object);
    device.IP = TextField(object, u"ip"_s);
    device.Firmware = TextField(object, u"firmware"_s);
    device.Adapter = TextField(object, u"adapter"_s);
    device.Mask = TextField(object, u"mask"_s);
    device.Gateway = TextField(object, u"gateway"_s);
    device.DNS1 = TextField(object, u"dns1"_s);
    device.DNS2 = TextField(object, u"dns2"_s);
    device.HttpPort = PortField(object, u"httpPort"_s);
    device.Https = BoolField(object, u"https"_s);
    device.Dhcp = BoolField(object, u"dhcp"_s);
    device.ReplacedBy = MacField(object, u"replacedBy"_s);
    device.ReplacedOn = TimeField(object, u"replacedOn"_s);
    device.FirstSeen = TimeField(object, u"firstSeen"_s);
    device.LastSeen = TimeField(object, u"lastSeen"_s);
    device.Note = TextField(object, u"note"_s);
    return device;
}

QJsonObject DeviceToJson(const TSiteDevice &device)
{
    // The texts and settings are always written, even when empty; only the times and the
    // replacement mark are left out when unset.
    QJsonObject object{{u"name"_s, device.Name},
                       {u"typeName"_s, device.TypeName},
                       {u"typeCode"_s, u"0x%1"_s.arg(device.TypeCode, 8, 16, QLatin1Char('0'))},
                       {u"ip"_s, device.IP},
                       {u"firmware"_s, device.Firmware},
                       {u"adapter"_s, device.Adapter},
                       {u"mask"_s, device.Mask},
                       {u"gateway"_s, device.Gateway},
                       {u"dns1"_s, device.DNS1},
                       {u"dns2"_s, device.DNS2},
                       {u"httpPort"_s, int(device.HttpPort)},
                       {u"https"_s, device.Https},
                       {u"dhcp"_s, device.Dhcp},
                       {u"note"_s, device.Note}};
    if (device.FirstSeen.isValid())
        object.insert(u"firstSeen"_s, TimeText(device.FirstSeen));
    if (device.LastSeen.isValid())
        object.insert(u"lastSeen"_s, TimeText(device.LastSeen));
    if (device.ReplacedBy != 0)
        object.insert(u"replacedBy"_s, MacToText(u":"_s, device.ReplacedBy));
    if (device.ReplacedOn.isValid())
        object.insert(u"replacedOn"_s, TimeText(device.ReplacedOn));
    return object;
}

struct TKindKey
{
    TSiteEvent::Kind Kind;
    const char16_t *Key;
};

// The file key for each event kind. One table serves both KindKey when writing and EventFromJson
// when reading, so the two cannot disagree.
constexpr TKindKey KindKeys[] = {
    {TSiteEvent::Kind::Upgrade, u"upgrade"},
    {TSiteEvent::Kind::Settings, u"settings"},
    {TSiteEvent::Kind::Replacement, u"replacement"},
    {TSiteEvent::Kind::Forgotten, u"forgotten"},
    {TSiteEvent::Kind::Note, u"note"},
    {TSiteEvent::Kind::New, u"new"},
    {TSiteEvent::Kind::Missing, u"missing"},
};

QString KindKey(TSiteEvent::Kind kind)
{
    for (const TKindKey &key : KindKeys) {
        if (key.Kind == kind)
            return QString::fromUtf16(key.Key);
    }
    // A kind missing from the table gives an empty key, which EventFromJson would refuse on
    // reading.
    return {};
}

void InsertText(QJsonObject &object, const QString &key, const QString &text)
{
    // Empty texts are omitted to keep events short. TextField reads a missing key back as empty,
    // so the event is the same after a round trip.
    if (!text.isEmpty())
        object.insert(key, text);
}

QJsonObject EventToJson(const TSiteEvent &event)
{
    QJsonObject object{{u"kind"_s, KindKey(event.What)}};
    if (event.Time.isValid())
        object.insert(u"time"_s, TimeText(event.Time));
    InsertText(object, u"technician"_s, event.Technician);
    if (event.MAC != 0)
        object.insert(u"mac"_s, MacToText(u":"_s, event.MAC));
    InsertText(object, u"name"_s, event.Name);
    InsertText(object, u"ip"_s, event.IP);
    InsertText(object, u"typeName"_s, event.TypeName);
    InsertText(object, u"outcome"_s, event.Outcome);
    InsertText(object, u"file"_s, event.File);
    InsertText(object, u"sha256"_s, event.Sha256);
    InsertText(object, u"firmwareBefore"_s, event.FirmwareBefore);
    InsertText(object, u"firmwareAfter"_s, event.FirmwareAfter);
    if (!event.Changes.isEmpty()) {
        QJsonArray changes;
        for (const TSettingChange &change : event.Changes)
            changes.append(QJsonObject{{u"setting"_s, change.Setting},
                                       {u"before"_s, change.Before},
                                       {u"after"_s, change.After}});
        object.insert(u"changes"_s, changes);
    }
    if (event.OtherMAC != 0)
        object.insert(u"otherMac"_s, MacToText(u":"_s, event.OtherMAC));
    return object;
}

TSiteEvent EventFromJson(const QJsonObject &object)
{
    TSiteEvent event;
    const QString kind = TextField(object, u"kind"_s);
    // A missing kind reads as empty text and matches no key, so it counts as damage like an
    // unknown one.
    const auto known = std::find_if(std::begin(KindKeys), std::end(KindKeys),
                                    [&kind](const TKindKey &key) { return kind == key.Key; });
    if (known == std::end(KindKeys))
        throw TSiteDamage{u"\"kind\" is no kind of event: \"%1\""_s.arg(kind)};
    event.What = known->Kind;
    event.Time = TimeField(object, u"time"_s);
    event.Technician = TextField(object, u"technician"_s);
    event.MAC = MacField(object, u"mac"_s);
    event.Name = TextField(object, u"name"_s);
    event.IP = TextField(object, u"ip"_s);
    event.TypeName = TextField(object, u"typeName"_s);
    event.Outcome = TextField(object, u"outcome"_s);
    event.File = TextField(object, u"file"_s);
    event.Sha256 = TextField(object, u"sha256"_s);
    event.FirmwareBefore = TextField(object, u"firmwareBefore"_s);
    event.FirmwareAfter = TextField(object, u"firmwareAfter"_s);
    const QJsonValue changes = object.value(u"changes"_s);
    if (!changes.isUndefined() && !changes.isNull()) {
        if (!changes.isArray())
            throw TSiteDamage{u"\"changes\" is not a list"_s};
        // Each change must be an object; any of its three texts may be missing and then reads as
        // empty.
        for (const QJsonValue &change : changes.toArray()) {
            if (!change.isObject())
                throw TSiteDamage{u"a change is not an object"_s};
            const QJsonObject fields = change.toObject();
            event.Changes.append({TextField(fields, u"setting"_s), TextField(fields, u"before"_s),
                                  TextField(fields, u"after"_s)});
        }
    }
    event.OtherMAC = MacField(object, u"otherMac"_s);
    return event;
}

// Indents a JSON value written by the JSON writer to sit one level into the site's object.
QByteArray Nested(const QJsonDocument &document)
{
    // The writer puts the closing brace at column 0. Adding four spaces after every newline shifts
    // every line after the first, so the brace lines up with the "devices" and "events" keys.
    QByteArray body = document.toJson(QJsonDocument::Indented).trimmed();
    body.replace('\n', "\n    ");
    return body;
}

} // namespace

QByteArray FormatSite(const TSite &site)
{
    QJsonObject devices;
    for (const TSiteDevice &device : site.Devices())
        devices.insert(MacToText(u":"_s, device.MAC), DeviceToJson(device));
    // The marker and the version go first, where the JSON writer would put them last: a file
    // cut short by a crash then still says it is ours, and is called damaged, not foreign.
    QJsonArray events;
    for (const TSiteEvent &event : site.Events())
        events.append(EventToJson(event));
    // The four-space indentation of the hand-written keys matches what Nested gives the nested
    // values.
    return "{\n    \"format\": \"" + FormatMarker.toUtf8() +
           "\",\n    \"version\": " + QByteArray::number(SiteFileVersion) +
           ",\n    \"devices\": " + Nested(QJsonDocument(devices)) +
           ",\n    \"events\": " + Nested(QJsonDocument(events)) + "\n}\n";
}

namespace {

// Line and column (1-based) of a byte offset of the content, as an editor shows them.
QString PositionText(const QByteArray &content, qsizetype offset)
{
    // The parser's offset is clamped into the content, so even an offset past the end gives a
    // valid position.
    offset = std::clamp<qsizetype>(offset, 0, content.size());
    const QByteArrayView before(content.constData(), offset);
    const qsizetype line = before.count('\n') + 1;
    const qsizetype lineStart = before.lastIndexOf('\n') + 1;
    // The column counts the decoded characters (UTF-16 units) of the line, not its bytes, so a
    // two-byte UTF-8 letter counts once.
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
        // Text that does not parse and lacks the marker belongs to another program, so it is
        // refused as foreign.
        return TSiteFault{Kind::Foreign, u"it is not a Marivolen site file"_s};
    }
    // Valid JSON whose "format" is missing or different is foreign too.
    if (!document.isObject() || document.object().value(u"format"_s) != FormatMarker)
        return TSiteFault{Kind::Foreign, u"it is not a Marivolen site file"_s};
    const QJsonObject root = document.object();
    const QJsonValue version = root.value(u"version"_s);
    // Whole numbers only, in the range an int holds exactly: "2", 2.5, 0 and 2^32 are no version.
    const double number = version.isDouble() ? version.toDouble() : 0;
    // The upper bound also makes the int conversions below exact.
    if (!(number >= 1 && number <= 1'000'000 && number == double(qint64(number))))
        return TSiteFault{Kind::Damaged, u"it has no usable version number"_s};
    // A version above SiteFileVersion is refused as Later, so this code never rewrites a file it
    // may not fully understand.
    if (int(number) > SiteFileVersion)
        return TSiteFault{
            Kind::Later,
            u"it was written by a later version of Marivolen (site format %1)"_s.arg(int(number))};
    if (!root.value(u"devices"_s).isObject())
        return TSiteFault{Kind::Damaged, u"it holds no \"devices\" object"_s};

    // Devices and events go into a local site first. `site` is replaced only after everything has
    // been read, so any fault leaves the caller's site as it was.
    TSite read;
    const QJsonObject devices = root.value(u"devices"_s).toObject();
    for (auto it = devices.begin(); it != devices.end(); ++it) {
        // Keys are MAC texts; one key that does not parse, or that parses to 0, makes the whole
        // file damaged.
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
    const QJsonValue events = root.value(u"events"_s);
    // A missing or null events list is allowed: toArray gives an empty array, so the site has no
    // events.
    if (!events.isUndefined() && !events.isNull() && !events.isArray())
        return TSiteFault{Kind::Damaged, u"its \"events\" are not a list"_s};
    const QJsonArray list = events.toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (!list.at(i).isObject())
            return TSiteFault{Kind::Damaged, u"event %1 is not an object"_s.arg(i + 1)};
        try {
            read.AddEvent(EventFromJson(list.at(i).toObject()));
        } catch (const TSiteDamage &damage) {
            // Events are numbered from 1 in messages, as a person counts them.
            return TSiteFault{Kind::Damaged, u"event %1: %2"_s.arg(i + 1).arg(damage.Reason)};
        }
    }
    site = std::move(read);
    return std::nullopt;
}

std::optional<QString> ParseSite(const QByteArray &content, TSite &site)
{
    // Only the reason is passed on; the fault's kind is dropped.
    if (const auto fault = CheckSite(content, site))
        return fault->Reason;
    return std::nullopt;
}

namespace {

// What was read of a site, before it is told to the user.
struct TSiteRead
{
    TSite Site;
    std::optional<TSiteFault> Fault;
    std::optional<QString> ReadError; // the system's reason the file could not be read
    std::optional<QString> Notice;
};

std::optional<QByteArray> ReadAll(const QString &path, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return std::nullopt;
    }
    return file.readAll();
}

// Reads the site of `path` under a lock its caller holds. An empty file is what a crash can
// leave of a site being rewritten: it opens from the backup where there is one, and is an empty
// site where there is none.
TSiteRead ReadSite(const QString &path)
{
    TSiteRead read;
    // A file that does not exist is an empty site with no fault.
    if (!QFileInfo::exists(path))
        return read;
    QString error;
    const auto content = ReadAll(path, error);
    if (!content) {
        read.ReadError = error;
        return read;
    }
    std::optional<TSiteFault> fault;
    // An empty file is treated as damaged, which sends it on to the backup below.
    if (content->isEmpty())
        fault = TSiteFault{TSiteFault::Kind::Damaged, u"the file is empty"_s};
    else
        fault = CheckSite(*content, read.Site);
    // Success, a foreign file and a later version are returned as they are; only damage tries the
    // backup.
    if (!fault || fault->What != TSiteFault::Kind::Damaged) {
        read.Fault = fault;
        return read;
    }
    const QString backup = SiteBackupPath(path);
    TSite kept;
    const auto saved =
        QFileInfo::exists(backup) ? ReadAll(backup, error) : std::optional<QByteArray>();
    // The backup is used only when it reads without any fault itself; a faulted backup is ignored.
    if (saved && !CheckSite(*saved, kept)) {
        read.Site = std::move(kept);
        read.Notice =
            u"The site \"%1\" is damaged (%2). Its previous copy \"%3\", of %4, was opened "
            "instead; the next save replaces the damaged file."_s.arg(
                QDir::toNativeSeparators(path), fault->Reason, QDir::toNativeSeparators(backup),
                QFileInfo(backup).lastModified().toString(u"yyyy-MM-dd HH:mm"_s));
        qCWarning(lcDevices) << "site" << path << "is damaged; opened its backup" << backup;
        return read;
    }
    // No usable backup exists at this point. A damaged file with content keeps its fault, while an
    // empty file opens as an empty site.
    if (!content->isEmpty())
        read.Fault = fault;
    return read;
}

// Writes the previous copy of a site before it is rewritten in place, unless that copy is no
// site (the damaged file a backup was opened in place of): the backup then stays as it is.
std::optional<QString> KeepBackup(const QString &path, const QByteArray &old)
{
    TSite previous;
    // Empty or faulted old content is not copied, so a readable backup is never replaced by a
    // damaged file.
    if (old.isEmpty() || CheckSite(old, previous))
        return std::nullopt;
    const QString backup = SiteBackupPath(path);
    if (const auto problem = WriteWholeFile(backup, old))
        return u"its previous copy \"%1\" could not be kept: %2"_s.arg(
            QDir::toNativeSeparators(backup), *problem);
    return std::nullopt;
}

} // namespace

QString SiteBackupPath(const QString &path)
{
    // Example: "site.json" keeps its previous copy in "site.json.bak".
    return path + u".bak"_s;
}

TSiteLoad LoadSiteFile(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    // A missing file opens as an empty site, with no lock taken and no error.
    if (!QFileInfo::exists(path))
        return {};
    // The lock is held for the whole read, so another window's save under the same lock does not
    // run during it.
    TFileLock lock(path, u"site"_s);
    if (const auto busy = lock.Acquire())
        return {{}, *busy + u" The site was not opened."_s, {}};
    TSiteRead read = ReadSite(path);
    TSiteLoad load;
    // Every error leaves load.Site empty and load.Notice unset.
    if (read.ReadError) {
        load.Error = u"The site \"%1\" could not be read: %2."_s.arg(shown, *read.ReadError);
    } else if (read.Fault) {
        if (read.Fault->What == TSiteFault::Kind::Damaged)
            load.Error = u"The site \"%1\" is damaged (%2). It was not opened, and it was not "
                         "written over."_s.arg(shown, read.Fault->Reason);
        else
            load.Error = u"The site \"%1\" was not opened: %2. The file was left as it is."_s.arg(
                shown, read.Fault->Reason);
    } else {
        load.Site = std::move(read.Site);
        load.Notice = std::move(read.Notice);
    }
    // On an error this logs the empty site's count of 0.
    qCDebug(lcDevices) << "site" << path << "holds" << load.Site.size() << "devices";
    return load;
}

std::optional<QString> UpdateSiteFile(const QString &path,
                                      const std::function<void(TSite &)> &change, TSite *result,
                                      QString *notice)
{
    const QString shown = QDir::toNativeSeparators(path);
    // The folder is created before the lock is taken, so a site in a folder that does not exist
    // yet can still be saved.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return u"The site was not saved to \"%1\": its folder cannot be made."_s.arg(shown);
    TFileLock lock(path, u"site"_s);
    if (const auto busy = lock.Acquire())
        return u"The site was not saved. "_s + *busy;
    // The rule that opens a file decides whether it may be replaced: a file that does not open
    // (another program's, a later version's, or ours but damaged) keeps every byte, so that
    // what it holds can still be mended or rescued.
    TSiteRead read = ReadSite(path);
    if (read.ReadError)
        return u"The site was not saved: \"%1\" could not be read: %2."_s.arg(shown,
                                                                              *read.ReadError);
    if (read.Fault) {
        if (read.Fault->What == TSiteFault::Kind::Damaged)
            return u"The site was not saved: \"%1\" is damaged (%2), and it was not "
                   "written over."_s.arg(shown, read.Fault->Reason);
        return u"The site was not saved: \"%1\" was left as it is: %2."_s.arg(shown,
                                                                              read.Fault->Reason);
    }
    // The change is applied to what the file holds now, under the lock, so writes made by others
    // since this site was loaded are kept and the change goes on top of them.
    change(read.Site);
    // The lambda binds the path so that KeepBackup can be handed to WriteWholeFile, which needs
    // only the old bytes.
    const auto keepBackup = [&path](const QByteArray &old) { return KeepBackup(path, old); };
    if (const auto problem = WriteWholeFile(path, FormatSite(read.Site), keepBackup))
        return u"The site was not saved to \"%1\": %2."_s.arg(shown, *problem);
    // The outputs are filled only after a successful write; on any error `result` and `notice` are
    // left untouched.
    if (notice)
        *notice = read.Notice.value_or(QString());
    if (result)
        *result = std::move(read.Site);
    return std::nullopt;
}

std::optional<QString> SaveSiteFile(const QString &path, const TSite &site)
{
    // Replacing the whole site still goes through UpdateSiteFile's lock, fault checks and backup,
    // so a foreign, later or damaged file at `path` is not overwritten.
    return UpdateSiteFile(path, [&site](TSite &current) { current = site; });
}

QString DefaultSitePath(const QString &title)
{
#ifdef Q_OS_WIN
    // The settings live in the registry: the site goes to the user's application data.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/"_s + title +
           u"/site.json"_s;
#else
    // Elsewhere the site sits beside the settings file: settings at "<dir>/<name>.conf" give
    // "<dir>/<name>.site.json".
    const auto settings = OpenProperties(title);
    const QFileInfo settingsFile(settings->fileName());
    return settingsFile.absolutePath() + u'/' + settingsFile.completeBaseName() + u".site.json"_s;
#endif
}
