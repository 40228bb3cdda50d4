/*
 * Writes the device list as CSV by building its JSON form and reading each object back column by
 * column, so both formats share field names and values. Only the texts a device reports about
 * itself reach CsvField with the guard flag set.
 */
#include "core/devices/devicecsv.h"

#include "core/devices/devicejson.h"
#include "core/files/csvfield.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

// The fields whose text comes from the device itself rather than from this program.
const QStringList DeviceTexts = {u"name"_s, u"typeName"_s, u"firmware"_s};

QString FieldText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool() ? u"true"_s : u"false"_s;
    case QJsonValue::Double:
        return QString::number(value.toInteger());
    case QJsonValue::String:
        return value.toString();
    default:
        // Null, as written for an unreported field, and a key the object lacks both give an empty
        // field.
        return {};
    }
}

} // namespace

QStringList DeviceCsvColumns()
{
    return {u"name"_s,     u"typeName"_s, u"typeCode"_s, u"ip"_s,           u"mac"_s,
            u"firmware"_s, u"mask"_s,     u"gateway"_s,  u"dns1"_s,         u"dns2"_s,
            u"port"_s,     u"dhcp"_s,     u"https"_s,    u"localAddress"_s, u"interface"_s};
}

QByteArray FormatDeviceCsv(const QList<TInfo> &devices, const QMap<QString, QString> &adapters)
{
    const QStringList columns = DeviceCsvColumns();
    // The header and every record end in CRLF, and the header names the columns in the same order
    // the fields are written.
    QString text = columns.join(u',') + u"\r\n"_s;
    const QJsonArray array = DeviceJsonArray(devices, adapters);
    for (const QJsonValue &entry : array) {
        const QJsonObject device = entry.toObject();
        QStringList fields;
        for (const QString &column : columns)
            fields << CsvField(FieldText(device.value(column)), DeviceTexts.contains(column));
        text += fields.join(u',') + u"\r\n"_s;
    }
    return text.toUtf8();
}
