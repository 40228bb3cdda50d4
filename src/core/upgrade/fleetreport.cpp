#include "core/upgrade/fleetreport.h"

#include "core/files/csvfield.h"
#include "core/files/wholefile.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

QJsonObject FleetRowJson(const TFleetRow &row, const QString &fileName, const QString &sha256)
{
    return QJsonObject{
        {u"name"_s, row.Name()},
        {u"ip"_s, row.Device.IPAddress},
        {u"mac"_s, row.MacText()},
        {u"type"_s, row.TypeName()},
        {u"firmware_before"_s, row.FirmwareBefore},
        {u"state"_s, FleetStateKey(row.State)},
        {u"outcome"_s, FleetStateText(row.State)},
        {u"firmware_after"_s, row.FirmwareAfter},
        {u"ip_after"_s, row.AddressAfter},
        {u"note"_s, row.Note},
        {u"file"_s, fileName},
        {u"sha256"_s, sha256},
    };
}

QByteArray FleetReportJson(const TFleetUpgrade &run)
{
    QJsonArray devices;
    for (const TFleetRow &row : run.Rows())
        devices.append(FleetRowJson(row, run.FileName(), run.FileSha256()));
    const QJsonObject report{
        {u"file"_s, run.FileName()}, {u"sha256"_s, run.FileSha256()}, {u"devices"_s, devices}};
    return QJsonDocument(report).toJson(QJsonDocument::Indented);
}

QByteArray FleetReportCsv(const TFleetUpgrade &run)
{
    QString text = u"name,ip,mac,type,firmware_before,outcome,firmware_after,ip_after,note,file,"
                   u"sha256\r\n"_s;
    for (const TFleetRow &row : run.Rows()) {
        const QStringList fields{CsvField(row.Name(), true),
                                 CsvField(row.Device.IPAddress),
                                 CsvField(row.MacText()),
                                 CsvField(row.TypeName(), true),
                                 CsvField(row.FirmwareBefore, true),
                                 CsvField(FleetStateText(row.State)),
                                 CsvField(row.FirmwareAfter, true),
                                 CsvField(row.AddressAfter),
                                 CsvField(row.Note, true),
                                 CsvField(run.FileName()),
                                 CsvField(run.FileSha256())};
        text += fields.join(u',') + u"\r\n"_s;
    }
    return text.toUtf8();
}

std::optional<QString> SaveFleetReport(const TFleetUpgrade &run, const QString &path)
{
    const bool json = path.endsWith(u".json"_s, Qt::CaseInsensitive);
    if (const auto problem =
            WriteWholeFile(path, json ? FleetReportJson(run) : FleetReportCsv(run)))
        return u"Cannot write %1: %2"_s.arg(path, *problem);
    return std::nullopt;
}
