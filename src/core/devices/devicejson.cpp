/*
 * Turns listed devices into JSON objects that hold both the raw record (locator address, MAC, IP
 * and every option slot with its kind) and named fields derived from the options. The conflict
 * flags come from a single SharedAddresses pass over the whole list before the loop, so each
 * device is judged against all the others. FormatDeviceJson only wraps the array in an indented
 * document; DeviceJsonArray is also used directly where the array is nested in a larger object.
 */
#include "core/devices/devicejson.h"

#include "core/devices/addressconflict.h"
#include "core/locator/locatordatagram.h"
#include "core/locator/optionaccess.h"
#include "core/text/mactext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

QString TypeName(TOptionValue::Kind kind)
{
    switch (kind) {
    case TOptionValue::Kind::U8:
        return u"u8"_s;
    case TOptionValue::Kind::U16:
        return u"u16"_s;
    case TOptionValue::Kind::U32:
        return u"u32"_s;
    case TOptionValue::Kind::I32:
        return u"i32"_s;
    case TOptionValue::Kind::Text:
        return u"text"_s;
    case TOptionValue::Kind::Empty:
        break;
    }
    // Empty has no type name; SlotJson returns null before it would ask for one.
    return {};
}

QJsonValue SlotJson(int slot, const TOptionValue &value)
{
    // An unreported slot keeps its place as null, so entry k of the options array is always slot
    // k.
    if (value.isEmpty())
        return QJsonValue::Null;
    QJsonObject object{{u"slot"_s, slot}, {u"type"_s, TypeName(value.kind())}};
    // Text goes out as a string, and every integer kind, u8 to i32, goes out as a JSON number.
    if (value.kind() == TOptionValue::Kind::Text)
        object.insert(u"value"_s, value.toText());
    else
        object.insert(u"value"_s, value.toInteger());
    return object;
}

// JSON numbers hold 64-bit integers exactly here; a locator address with its top bit set
// (a kind no device uses) would turn negative, so it goes out as decimal text instead.
QJsonValue AddressJson(quint64 address)
{
    // For example, 0x8000000000000000 is above qint64's maximum and goes out as
    // "9223372036854775808"; any lower address stays a number.
    if (address > quint64(std::numeric_limits<qint64>::max()))
        return QString::number(address);
    return qint64(address);
}

} // namespace

QJsonArray DeviceJsonArray(const QList<TInfo> &devices, const QMap<QString, QString> &adapters)
{
    QJsonArray array;
    const QSet<QString> shared = SharedAddresses(devices);
    for (const TInfo &device : devices) {
        QJsonArray options;
        for (int slot = 0; slot < OptionSlotCount; ++slot)
            options.append(SlotJson(slot, device.Options[size_t(slot)]));
        const TOptions &o = device.Options;
        // These give null for an empty slot, so a script can tell an unreported value from empty
        // text.
        const auto text = [&o](int slot) -> QJsonValue {
            return o[size_t(slot)].isEmpty() ? QJsonValue::Null
                                             : QJsonValue(o[size_t(slot)].toText());
        };
        const auto address = [&o](int slot) -> QJsonValue {
            return o[size_t(slot)].isEmpty() ? QJsonValue::Null
                                             : QJsonValue(GetOptionAddress(o[size_t(slot)]));
        };
        // Without a flags slot, both dhcp and https are null, not false.
        const bool hasFlags = !o[OptionSlot::Flags].isEmpty();
        const auto flag = [&](int bit) -> QJsonValue {
            return hasFlags ? QJsonValue(GetOptionBit(o[OptionSlot::Flags], bit))
                            : QJsonValue::Null;
        };
        // typeCode is zero-padded to eight hex digits, so 0x101 gives "0x00000101". A MAC of 0,
        // which marks an answer that named no MAC, gives null rather than an all-zero address. A
        // local address missing from adapters gives an empty interface.
        array.append(QJsonObject{
            {u"Source"_s, AddressJson(device.Source)},
            {u"MAC"_s, AddressJson(device.MAC)},
            {u"IPAddress"_s, device.IPAddress},
            {u"Options"_s, options},
            {u"name"_s, text(OptionSlot::DeviceName)},
            {u"typeName"_s, text(OptionSlot::TypeName)},
            {u"typeCode"_s, u"0x%1"_s.arg(device.TypeCode(), 8, 16, QLatin1Char('0'))},
            {u"ip"_s, device.IPAddress},
            {u"mac"_s, device.MAC ? QJsonValue(MacToText(u":"_s, device.MAC)) : QJsonValue::Null},
            {u"firmware"_s, text(OptionSlot::FirmwareVersion)},
            {u"mask"_s, address(OptionSlot::SubnetMask)},
            {u"gateway"_s, address(OptionSlot::Gateway)},
            {u"dns1"_s, address(OptionSlot::Dns1)},
            {u"dns2"_s, address(OptionSlot::Dns2)},
            {u"port"_s, o[OptionSlot::HttpPort].isEmpty()
                            ? QJsonValue::Null
                            : QJsonValue(GetOptionInteger(o[OptionSlot::HttpPort]))},
            {u"dhcp"_s, flag(OptionFlag::Dhcp)},
            {u"https"_s, flag(OptionFlag::HttpsAccess)},
            {u"conflict"_s, shared.contains(device.IPAddress)},
            {u"localAddress"_s, device.LocalIP},
            {u"interface"_s, adapters.value(device.LocalIP)}});
    }
    return array;
}

QByteArray FormatDeviceJson(const QList<TInfo> &devices, const QMap<QString, QString> &adapters)
{
    return QJsonDocument(DeviceJsonArray(devices, adapters)).toJson(QJsonDocument::Indented);
}
