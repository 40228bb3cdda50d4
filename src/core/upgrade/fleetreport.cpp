/*
 * Turns the rows of an upgrade run into a JSON or CSV report and writes it. Both forms take each
 * device from TFleetUpgrade::Rows, so file, hashes and sent files appear as the run computed them.
 * JSON nests the sent files as objects, while CSV joins them into one field. SaveFleetReport picks
 * the form by extension and hands the bytes to WriteWholeFile.
 */
#include "core/upgrade/fleetreport.h"

#include "core/files/csvfield.h"
#include "core/files/wholefile.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

// Every file that went out to the device (a list's files too) with the hash of its bytes:
// "a.txt 9f86...; b.txt 60303...".
QString SentFilesText(const TFleetRow &row)
{
    // Example: two files give "a.txt HASH; b.txt HASH", and no files give an empty field.
    QStringList files;
    for (const TSnapshotFile &file : row.SentFiles)
        files.append(file.Original + u' ' + file.Sha256);
    return files.join(u"; "_s);
}

} // namespace

QJsonArray SentFilesJson(const QList<TSnapshotFile> &sent)
{
    QJsonArray files;
    for (const TSnapshotFile &file : sent)
        files.append(QJsonObject{{u"file"_s, file.Original}, {u"sha256"_s, file.Sha256}});
    return files;
}

QJsonObject FleetRowJson(const TFleetRow &row)
{
    // Carries both the stable state key and the display text of the outcome; the CSV keeps only
    // the text.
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
        {u"file"_s, row.FileName},
        {u"sha256"_s, row.Sha256},
        {u"expected_version"_s, row.ExpectedVersion},
        {u"files_sent"_s, SentFilesJson(row.SentFiles)},
    };
}

QByteArray FleetReportJson(const TFleetUpgrade &run)
{
    QJsonArray devices;
    for (const TFleetRow &row : run.Rows())
        devices.append(FleetRowJson(row));
    // The run-wide list of sent files, each shared snapshot listed once, next to each device's own
    // list.
    const QJsonArray files = SentFilesJson(run.SentFiles());
    const QJsonObject report{{u"file"_s, run.FileName()},
                             {u"sha256"_s, run.FileSha256()},
                             {u"expected_version"_s, run.ExpectedVersion()},
                             {u"files_sent"_s, files},
                             {u"devices"_s, devices}};
    return QJsonDocument(report).toJson(QJsonDocument::Indented);
}

QByteArray FleetReportCsv(const TFleetUpgrade &run)
{
    // The header names the same columns as each record below, in the same order. Every line ends
    // in CR LF.
    QString text = u"name,ip,mac,type,firmware_before,outcome,firmware_after,ip_after,note,file,"
                   u"sha256,expected_version,files_sent\r\n"_s;
    for (const TFleetRow &row : run.Rows()) {
        // The second argument marks the free texts (names, firmware texts, note, expected version)
        // for the guard. Addresses, MAC, hashes and paths go out plain.
        const QStringList fields{CsvField(row.Name(), true),
                                 CsvField(row.Device.IPAddress),
                                 CsvField(row.MacText()),
                                 CsvField(row.TypeName(), true),
                                 CsvField(row.FirmwareBefore, true),
                                 CsvField(FleetStateText(row.State)),
                                 CsvField(row.FirmwareAfter, true),
                                 CsvField(row.AddressAfter),
                                 CsvField(row.Note, true),
                                 CsvField(row.FileName),
                                 CsvField(row.Sha256),
                                 CsvField(row.ExpectedVersion, true),
                                 CsvField(SentFilesText(row))};
        text += fields.join(u',') + u"\r\n"_s;
    }
    return text.toUtf8();
}

std::optional<QString> SaveFleetReport(const TFleetUpgrade &run, const QString &path)
{
    // Example: "run.JSON" gives JSON, while "run.txt" or "run" gives CSV.
    const bool json = path.endsWith(u".json"_s, Qt::CaseInsensitive);
    if (const auto problem =
            WriteWholeFile(path, json ? FleetReportJson(run) : FleetReportCsv(run)))
        return u"Cannot write %1: %2"_s.arg(path, *problem);
    return std::nullopt;
}
