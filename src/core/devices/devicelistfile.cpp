/*
 * Picks a list format from a file's extension and writes the devices in it, reporting any failure
 * as a message for the user. JSON nests DeviceJsonArray under "devices" and adds the summary only
 * when a scan is given. Both formats take adapter names from that scan's SentFrom map.
 */
#include "core/devices/devicelistfile.h"

#include "core/devices/devicecsv.h"
#include "core/devices/devicejson.h"
#include "core/files/wholefile.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

std::optional<TDeviceListFormat> DeviceListFormatOf(const QString &path)
{
    // Case is ignored, so "LIST.CSV" is CSV, while "list.csv.txt" matches neither.
    if (path.endsWith(u".csv"_s, Qt::CaseInsensitive))
        return TDeviceListFormat::Csv;
    if (path.endsWith(u".json"_s, Qt::CaseInsensitive))
        return TDeviceListFormat::Json;
    return std::nullopt;
}

std::optional<QString> SaveDeviceList(const QString &path, const QList<TInfo> &devices,
                                      const std::optional<TScanSummary> &scan)
{
    const QString shown = QDir::toNativeSeparators(path);
    const auto format = DeviceListFormatOf(path);
    if (!format)
        return u"The list was not saved: \"%1\" ends in neither .csv nor .json, so its format "
               "is unknown."_s.arg(shown);

    // Without a scan the map is empty, and every interface field comes out empty.
    const QMap<QString, QString> adapters = scan ? scan->SentFrom : QMap<QString, QString>();
    QByteArray content;
    if (*format == TDeviceListFormat::Csv) {
        content = FormatDeviceCsv(devices, adapters);
    } else {
        QJsonObject list{{u"devices"_s, DeviceJsonArray(devices, adapters)}};
        if (scan)
            list.insert(u"summary"_s, ScanSummaryJson(*scan));
        content = QJsonDocument(list).toJson(QJsonDocument::Indented);
    }

    if (const auto reason = WriteWholeFile(path, content))
        return u"The list was not saved to \"%1\": %2."_s.arg(shown, *reason);
    return std::nullopt;
}
