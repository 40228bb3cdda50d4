/*
 * Turns the JSON of a simulator config file into TSimDevice records, and turns their settings back
 * into JSON for the log. LoadSimConfig walks the devices list. For each entry, readDevice reads
 * the address and MAC first, then the settings into the option slots, then the behaviour, and each
 * reader checks type and range. Any failure throws TConfigError from deep inside the readers,
 * carrying a dotted path such as devices[2].behaviour.delayMs; LoadSimConfig catches it and hands
 * it back as text, so the first bad value ends loading. SettingKeys is shared by the reader and by
 * SettingsToJson, so a setting's JSON name and its slot are kept in one place.
 */
#include "devsim/simconfig.h"

#include "core/text/mactext.h"

#include "core/locator/locatordatagram.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// Thrown inside the loader only; LoadSimConfig turns it into its error text.
struct TConfigError
{
    // The path of the offending value, a colon and a space, then what is wrong with it, as fail
    // builds it.
    QString Text;
};

// Throws instead of returning, so the nested readers need no error checks; only the catch blocks
// in LoadSimConfig and LoadSpareAddresses stop the unwinding.
[[noreturn]] void fail(const QString &where, const QString &what)
{
    throw TConfigError{where + u": "_s + what};
}

// Reports the first key, in the object's iteration order, that is not in known; known is the
// caller's list of the keys it reads, so a misspelt key stops loading.
void checkKeys(const QJsonObject &object, const QSet<QString> &known, const QString &where)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!known.contains(it.key()))
            fail(where, u"unknown key \"%1\""_s.arg(it.key()));
    }
}

quint32 readAddress(const QJsonValue &value, const QString &where)
{
    // Four dotted fields: QHostAddress alone would also take the short forms such as 10.77.1.
    QHostAddress address;
    // The protocol test turns away IPv6 text, which setAddress also accepts.
    if (!value.isString() || value.toString().count(u'.') != 3 ||
        !address.setAddress(value.toString()) ||
        address.protocol() != QAbstractSocket::IPv4Protocol)
        fail(where, u"not an IPv4 address"_s);
    return address.toIPv4Address();
}

// A number, or a text in decimal or with 0x in hex, as codes read best in hex.
quint64 readNumber(const QJsonValue &value, quint64 max, const QString &where)
{
    bool ok = false;
    quint64 number = 0;
    // A JSON number must be a whole value within max: 2.5 fails because quint64(2.5) is 2, and a
    // negative fails before the cast.
    if (value.isDouble()) {
        const double d = value.toDouble();
        ok = d >= 0 && d <= double(max) && d == double(quint64(d));
        number = ok ? quint64(d) : 0;
    } else if (value.isString()) {
        // Base 0 lets the text choose its base, so "0x1325" and "4901" give the same 4901.
        number = value.toString().toULongLong(&ok, 0);
    }
    // The max test also bounds texts, which toULongLong reads without a limit of their own.
    if (!ok || number > max)
        fail(where, u"not a number from 0 to %1"_s.arg(max));
    return number;
}

// A non-string counts as a failed parse, so both cases give the same message.
quint64 readMac(const QJsonValue &value, const QString &where)
{
    const std::optional<quint64> mac =
        value.isString() ? MacFromText(value.toString()) : std::nullopt;
    if (!mac)
        fail(where, u"not a MAC address"_s);
    return *mac;
}

// Ties a setting's JSON name to its option slot and value kind; Address marks the U32 slots that
// are read and written as dotted IPv4 text instead of as numbers.
struct TSettingKey
{
    const char16_t *Name;
    int Slot;
    TOptionValue::Kind Kind;
    bool Address;
};

// Shared by readSettings and SettingsToJson; this order is the order in which keys are read and
// written. The type code is not in the table, and each of the two callers handles it on its own.
constexpr TSettingKey SettingKeys[] = {
    {u"mask", OptionSlot::SubnetMask, TOptionValue::Kind::U32, true},
    {u"ip", OptionSlot::IPAddress, TOptionValue::Kind::U32, true},
    {u"gateway", OptionSlot::Gateway, TOptionValue::Kind::U32, true},
    {u"port", OptionSlot::HttpPort, TOptionValue::Kind::U16, false},
    {u"typeName", OptionSlot::TypeName, TOptionValue::Kind::Text, false},
    {u"flags", OptionSlot::Flags, TOptionValue::Kind::U8, false},
    {u"name", OptionSlot::DeviceName, TOptionValue::Kind::Text, false},
    {u"firmware", OptionSlot::FirmwareVersion, TOptionValue::Kind::Text, false},
    {u"dns1", OptionSlot::Dns1, TOptionValue::Kind::U32, true},
    {u"dns2", OptionSlot::Dns2, TOptionValue::Kind::U32, true},
};

// Address keys are handled first, whatever their Kind. A numeric Kind is read against its width,
// so port 70000 fails with "not a number from 0 to 65535"; everything else must be text.
TOptionValue readSetting(const TSettingKey &key, const QJsonValue &value, const QString &where)
{
    if (key.Address)
        return TOptionValue::fromU32(readAddress(value, where));
    switch (key.Kind) {
    case TOptionValue::Kind::U8:
        return TOptionValue::fromU8(quint8(readNumber(value, 0xFF, where)));
    case TOptionValue::Kind::U16:
        return TOptionValue::fromU16(quint16(readNumber(value, 0xFFFF, where)));
    default:
        if (!value.isString())
            fail(where, u"not a text"_s);
        // Measured in Latin-1 bytes, because the answer carries one byte per character behind a
        // one-byte length.
        if (value.toString().toLatin1().size() > 255)
            fail(where, u"longer than 255 bytes"_s);
        return TOptionValue::fromText(value.toString());
    }
}

// Must run after device.IP is set, because the ip setting defaults to it.
void readSettings(TSimDevice &device, const QJsonObject &settings, const QString &where)
{
    // What a device on the test network reports unless told otherwise; texts stay unsent.
    TOptions &o = device.Options;
    // The defaults go in first, so a key given in settings overwrites them; 0xFFFF0000 is the mask
    // 255.255.0.0.
    o[OptionSlot::SubnetMask] = TOptionValue::fromU32(0xFFFF0000);
    o[OptionSlot::IPAddress] = TOptionValue::fromU32(device.IP);
    o[OptionSlot::Gateway] = TOptionValue::fromU32(TextToIP(u"10.77.0.1"_s));
    o[OptionSlot::HttpPort] = TOptionValue::fromU16(80);
    o[OptionSlot::Flags] = TOptionValue::fromU8(0);
    o[OptionSlot::Dns1] = TOptionValue::fromU32(0);
    o[OptionSlot::Dns2] = TOptionValue::fromU32(0);

    // known is filled from SettingKeys in the same loop, so the unknown-key check afterwards
    // accepts exactly the names in the table.
    QSet<QString> known;
    for (const TSettingKey &key : SettingKeys) {
        const QString name = QString::fromUtf16(key.Name);
        known.insert(name);
        if (!settings.contains(name))
            continue;
        const QJsonValue value = settings.value(name);
        // null leaves the setting out of the device's answers altogether.
        o[key.Slot] = value.isNull() ? TOptionValue()
                                     : readSetting(key, value, where + u".settings."_s + name);
    }
    // Runs after the values are read, so a bad value is reported before a stray key.
    checkKeys(settings, known, where + u".settings"_s);
}

// Looks the name up before checking the type; a non-string still fails, because its empty text
// form matches no entry.
TMalformKind readMalformKind(const QJsonValue &value, const QString &where)
{
    static const QHash<QString, TMalformKind> kinds = {
        {u"none"_s, TMalformKind::None},           {u"short"_s, TMalformKind::Short},
        {u"protocol"_s, TMalformKind::Protocol},   {u"reserved"_s, TMalformKind::Reserved},
        {u"truncated"_s, TMalformKind::Truncated}, {u"zeroSource"_s, TMalformKind::ZeroSource},
        {u"noEndMark"_s, TMalformKind::NoEndMark},
    };
    const auto it = kinds.constFind(value.toString());
    if (!value.isString() || it == kinds.cend())
        fail(where, u"unknown kind"_s);
    return it.value();
}

// readNumber already bounds the count by max, so the int cast stays in range for the callers'
// limits. Only the lower bound is checked here, e.g. ackFrom 0 fails with "below 1".
int readCount(const QJsonValue &value, int min, int max, const QString &where)
{
    const auto count = int(readNumber(value, quint64(max), where));
    if (count < min)
        fail(where, u"below %1"_s.arg(min));
    return count;
}

// A value for all wire commands, or an object of values per command ("2": ...) where the
// commands not named keep the default.
template <typename T, typename Read>
void readPerCommand(TPerCommand<T> &into, const QJsonValue &value, const QString &where, Read read)
{
    // An absent key keeps both the default and any per-command values already there.
    if (value.isUndefined())
        return;
    // A plain value replaces only the default.
    if (!value.isObject()) {
        into.Default = read(value, where);
        return;
    }
    const QJsonObject perCommand = value.toObject();
    for (auto it = perCommand.begin(); it != perCommand.end(); ++it) {
        const QString at = where + u'.' + it.key();
        // Keys go through readNumber as text, so "2" and "0x02" both name command 2; a key read
        // later for the same command overwrites the earlier value.
        into.Commands.insert(quint8(readNumber(QJsonValue(it.key()), 0xFF, at)),
                             read(it.value(), at));
    }
}

bool readFlag(const QJsonValue &value, const QString &where)
{
    if (!value.isBool())
        fail(where, u"not true or false"_s);
    return value.toBool();
}

// Any of these keys makes the device restart after an upload; each absent one keeps what the
// device had: no silence, its firmware text, its address.
std::optional<TSimRestart> readRestart(const QJsonObject &object, const QString &where)
{
    // The six keys are named once here and reused for the presence test, the reads and the paths
    // in messages.
    const QString seconds = u"restartSeconds"_s, returns = u"returnsAfterUpgrade"_s,
                  firmware = u"firmwareAfterUpgrade"_s, address = u"addressAfterUpgrade"_s,
                  before = u"scansBeforeRestart"_s, withoutAck = u"restartsWithoutAck"_s;
    // With none of these keys, Restart stays empty and an upload changes nothing on the device.
    if (!object.contains(seconds) && !object.contains(returns) && !object.contains(firmware) &&
        !object.contains(address) && !object.contains(before) && !object.contains(withoutAck))
        return std::nullopt;
    const auto at = [&](const QString &key) -> QString { return where + u'.' + key; };
    TSimRestart restart;
    if (object.contains(seconds))
        restart.Seconds = readCount(object.value(seconds), 0, 3600, at(seconds));
    if (object.contains(returns))
        restart.Returns = readFlag(object.value(returns), at(returns));
    if (object.contains(firmware)) {
        const QJsonValue value = object.value(firmware);
        if (!value.isString())
            fail(at(firmware), u"not a text"_s);
        if (value.toString().toLatin1().size() > 255)
            fail(at(firmware), u"longer than 255 bytes"_s);
        restart.Firmware = value.toString();
    }
    if (object.contains(address))
        restart.Address = readAddress(object.value(address), at(address));
    // Seconds may run from 0 to 3600 and scansBeforeRestart from 0 to 100; a key left out keeps
    // the field's default.
    if (object.contains(before))
        restart.ScansBefore = readCount(object.value(before), 0, 100, at(before));
    if (object.contains(withoutAck))
        restart.WithoutAck = readFlag(object.value(withoutAck), at(withoutAck));
    // What a device that never answers again would report is nobody's to see: a slip, surely.
    if (!restart.Returns && (restart.Firmware || restart.Address != 0 || object.contains(seconds)))
        fail(at(returns), u"false leaves nothing to say after the restart"_s);
    return restart;
}

void readBehaviour(TSimBehaviour &b, const QJsonObject &object, const QString &where)
{
    // Keys are checked before any value is read, so a misspelt key is reported even when another
    // value is also wrong.
    checkKeys(object,
              {u"silent"_s, u"ackFrom"_s, u"answerLimit"_s, u"broadcast"_s, u"source"_s,
               u"delayMs"_s, u"malformed"_s, u"ackTags"_s, u"absentScans"_s, u"scanGapMs"_s,
               u"ignoreSettings"_s, u"quietAfterSettingsMs"_s, u"scansAfterSettings"_s,
               u"restartSeconds"_s, u"returnsAfterUpgrade"_s, u"firmwareAfterUpgrade"_s,
               u"addressAfterUpgrade"_s, u"scansBeforeRestart"_s, u"restartsWithoutAck"_s},
              where);
    // The restart keys share this object with the rest; readRestart picks its six keys out of it.
    b.Restart = readRestart(object, where);
    const auto at = [&](const QString &key) -> QString { return where + u'.' + key; };
    // silent, ackFrom and answerLimit may each be a single value or a per-command object; for
    // example {"2": true} silences only command 2.
    readPerCommand(b.Silent, object.value(u"silent"_s), at(u"silent"_s), readFlag);
    readPerCommand(b.AckFrom, object.value(u"ackFrom"_s), at(u"ackFrom"_s),
                   [](const QJsonValue &v, const QString &w) { return readCount(v, 1, 1000, w); });
    // An answerLimit of 0 keeps the device from ever answering that command; leaving the key out
    // keeps the unlimited default of -1.
    readPerCommand(
        b.AnswerLimit, object.value(u"answerLimit"_s), at(u"answerLimit"_s),
        [](const QJsonValue &v, const QString &w) { return readCount(v, 0, 1000000, w); });
    if (object.contains(u"broadcast"_s))
        b.Broadcast = readFlag(object.value(u"broadcast"_s), at(u"broadcast"_s));
    if (object.contains(u"ignoreSettings"_s))
        b.IgnoreSettings = readFlag(object.value(u"ignoreSettings"_s), at(u"ignoreSettings"_s));
    if (object.contains(u"quietAfterSettingsMs"_s))
        b.QuietAfterSettingsMs = readCount(object.value(u"quietAfterSettingsMs"_s), 0, 3600000,
                                           at(u"quietAfterSettingsMs"_s));
    if (object.contains(u"scansAfterSettings"_s))
        b.ScansAfterSettings =
            readFlag(object.value(u"scansAfterSettings"_s), at(u"scansAfterSettings"_s));
    if (object.contains(u"delayMs"_s))
        b.DelayMs = readCount(object.value(u"delayMs"_s), 0, 60000, at(u"delayMs"_s));
    if (object.contains(u"malformed"_s))
        b.Malformed = readMalformKind(object.value(u"malformed"_s), at(u"malformed"_s));
    if (object.contains(u"source"_s)) {
        // A non-string turns into empty text here and fails the same test.
        const QString source = object.value(u"source"_s).toString();
        if (source != u"mac"_s && source != u"ip"_s)
            fail(at(u"source"_s), u"must be \"mac\" or \"ip\""_s);
        b.SourceIPForm = source == u"ip"_s;
    }
    // Duplicate scan numbers collapse into one entry of the set.
    if (object.contains(u"absentScans"_s)) {
        const QJsonValue scans = object.value(u"absentScans"_s);
        if (!scans.isArray())
            fail(at(u"absentScans"_s), u"not a list of scan numbers"_s);
        const QJsonArray list = scans.toArray();
        for (qsizetype i = 0; i < list.size(); ++i)
            b.AbsentScans.insert(
                readCount(list.at(i), 1, 1000000, at(u"absentScans[%1]"_s.arg(i))));
    }
    if (object.contains(u"scanGapMs"_s))
        b.ScanGapMs = readCount(object.value(u"scanGapMs"_s), 1, 600000, at(u"scanGapMs"_s));
    // An absent ackTags reads as an empty object and adds nothing. Its keys are command numbers,
    // as in the per-command objects, and its values are tags up to 0xFFFE, where 0 means an answer
    // without acknowledgement.
    const QJsonObject acks = object.value(u"ackTags"_s).toObject();
    for (auto it = acks.begin(); it != acks.end(); ++it) {
        const QString ackAt = at(u"ackTags."_s + it.key());
        const auto command = quint8(readNumber(QJsonValue(it.key()), 0xFF, ackAt));
        b.AckTags.insert(command, quint16(readNumber(it.value(), 0xFFFE, ackAt)));
    }
}

// An absent ip reads as undefined and fails the address check, so every device needs one.
TSimDevice readDevice(const QJsonObject &object, const QString &where)
{
    checkKeys(object,
              {u"ip"_s, u"mac"_s, u"family"_s, u"typeCode"_s, u"settings"_s, u"behaviour"_s},
              where);
    TSimDevice device;
    device.IP = readAddress(object.value(u"ip"_s), where + u".ip"_s);
    // Without a MAC the device gets a locally administered one made of its address.
    device.MAC = object.contains(u"mac"_s) ? readMac(object.value(u"mac"_s), where + u".mac"_s)
                                           : (0x0200'0000'0000ULL | device.IP);
    if (object.contains(u"family"_s))
        device.Family =
            quint16(readNumber(object.value(u"family"_s), 0xFFFF, where + u".family"_s));
    // An absent settings or behaviour object reads as empty and yields all the defaults.
    readSettings(device, object.value(u"settings"_s).toObject(), where);
    // Stored after readSettings, which leaves this slot alone; the value selects the upgrade path
    // that AckTagFor and IsClosingExchange follow.
    if (object.contains(u"typeCode"_s))
        device.Options[OptionSlot::DeviceType] = TOptionValue::fromU32(
            quint32(readNumber(object.value(u"typeCode"_s), 0xFFFF'FFFF, where + u".typeCode"_s)));
    readBehaviour(device.Behaviour, object.value(u"behaviour"_s).toObject(),
                  where + u".behaviour"_s);
    return device;
}

} // namespace

// Returns the devices in file order, or nothing with error set to the first problem found (error
// may be null).
std::optional<std::vector<TSimDevice>> LoadSimConfig(const QByteArray &json, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (document.isNull()) {
        if (error)
            *error = parseError.errorString();
        return std::nullopt;
    }
    // Both a bare array and an object holding a devices array are accepted. An object without an
    // array under devices gives an empty list, which loads zero devices without error.
    const QJsonArray list =
        document.isArray() ? document.array() : document.object().value(u"devices"_s).toArray();
    std::vector<TSimDevice> devices;
    devices.reserve(list.size());
    try {
        // Checked inside the try so that this error comes back like the others; spareAddresses is
        // allowed here but is read by LoadSpareAddresses.
        if (document.isObject())
            checkKeys(document.object(), {u"devices"_s, u"comment"_s, u"spareAddresses"_s},
                      u"config"_s);
        for (qsizetype i = 0; i < list.size(); ++i) {
            const QString where = u"devices[%1]"_s.arg(i);
            if (!list.at(i).isObject())
                fail(where, u"not an object"_s);
            devices.push_back(readDevice(list.at(i).toObject(), where));
        }
    } catch (const TConfigError &e) {
        if (error)
            *error = e.Text;
        return std::nullopt;
    }
    return devices;
}

// Empty slots are left out. Addresses go out dotted, other numbers as JSON integers, and the type
// code as 0x with eight hex digits, e.g. 0x08050200.
QJsonObject SettingsToJson(const TOptions &options)
{
    QJsonObject json;
    for (const TSettingKey &key : SettingKeys) {
        const TOptionValue &value = options[key.Slot];
        if (value.isEmpty())
            continue;
        const QString name = QString::fromUtf16(key.Name);
        if (key.Address)
            json.insert(name, IPToText(value.toU32()));
        else if (value.kind() == TOptionValue::Kind::Text)
            json.insert(name, value.toText());
        else
            json.insert(name, qint64(value.toInteger()));
    }
    const TOptionValue &type = options[OptionSlot::DeviceType];
    if (!type.isEmpty())
        json.insert(u"typeCode"_s, u"0x%1"_s.arg(type.toU32(), 8, 16, QChar(u'0')));
    return json;
}

// Reads only the spareAddresses list. Text that does not parse, or has no such list, gives an
// empty list rather than an error.
std::optional<QList<quint32>> LoadSpareAddresses(const QByteArray &json, QString *error)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    const QJsonArray list = document.object().value(u"spareAddresses"_s).toArray();
    QList<quint32> addresses;
    try {
        for (qsizetype i = 0; i < list.size(); ++i)
            addresses.append(readAddress(list.at(i), u"spareAddresses[%1]"_s.arg(i)));
    } catch (const TConfigError &e) {
        if (error)
            *error = e.Text;
        return std::nullopt;
    }
    return addresses;
}

QList<quint32> DeviceAddresses(const std::vector<TSimDevice> &devices)
{
    QList<quint32> addresses;
    QSet<quint32> seen;
    const auto add = [&](quint32 address) {
        if (!seen.contains(address)) {
            seen.insert(address);
            addresses.append(address);
        }
    };
    for (const TSimDevice &device : devices)
        add(device.IP);
    // After the devices' own, whose order the test network keeps its file servers in.
    for (const TSimDevice &device : devices) {
        // Only restarts that move a device add an address, and an address already in the list
        // keeps its earlier place.
        if (device.Behaviour.Restart && device.Behaviour.Restart->Address != 0)
            add(device.Behaviour.Restart->Address);
    }
    return addresses;
}
