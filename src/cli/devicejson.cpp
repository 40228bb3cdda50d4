/*
 * Turns scanned device records into an indented JSON array. Each record gives its two addresses,
 * its IP address and all OptionSlotCount option slots in slot order, with an empty slot written as
 * null, so that entry k always stands for slot k.
 */
#include "cli/devicejson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// The type name of a slot's value. Empty gets an empty string, but SlotJson never asks for it
// because an empty value becomes null first.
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
    return {};
}

QJsonValue SlotJson(int slot, const TOptionValue &value)
{
    if (value.isEmpty())
        return QJsonValue::Null;
    QJsonObject object{{u"slot"_s, slot}, {u"type"_s, TypeName(value.kind())}};
    // Text goes out as a JSON string; every numeric kind goes out as a JSON integer through
    // toInteger.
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
    // For example, 2^63 is one above the qint64 maximum 2^63-1 and goes out as the string
    // "9223372036854775808", while the maximum itself stays a number.
    if (address > quint64(std::numeric_limits<qint64>::max()))
        return QString::number(address);
    return qint64(address);
}

} // namespace

QByteArray FormatDeviceJson(const QList<TInfo> &devices)
{
    QJsonArray array;
    for (const TInfo &device : devices) {
        QJsonArray options;
        for (int slot = 0; slot < OptionSlotCount; ++slot)
            options.append(SlotJson(slot, device.Options[size_t(slot)]));
        array.append(QJsonObject{{u"Source"_s, AddressJson(device.Source)},
                                 {u"MAC"_s, AddressJson(device.MAC)},
                                 {u"IPAddress"_s, device.IPAddress},
                                 {u"Options"_s, options}});
    }
    return QJsonDocument(array).toJson(QJsonDocument::Indented);
}
