/*
 * Turns the rows of a bulk settings run into text for people and files: an outcome word for each
 * state, an old-to-new address, a CSV report and a JSON array. Both formats take the MAC, the name
 * and both addresses from the same two helpers and NewAddress, so a row reads the same in each.
 * JSON also carries the flags as an array, the settings-file line and the row waited for.
 * SaveBulkReport writes the CSV through WriteWholeFile and turns its error into a sentence.
 */
#include "core/config/bulkreport.h"

#include "core/files/csvfield.h"
#include "core/files/wholefile.h"
#include "core/locator/locatordatagram.h"
#include "core/text/mactext.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

QString MacOf(const TBulkRow &row)
{
    return MacToText(u":"_s, row.Device.MAC);
}

QString NameOf(const TBulkRow &row)
{
    return row.Device.Options[OptionSlot::DeviceName].toText();
}

} // namespace

QString BulkOutcomeText(TBulkOutcome outcome)
{
    switch (outcome) {
    case TBulkOutcome::Applied:
        return u"Applied"_s;
    case TBulkOutcome::NotConfirmed:
        return u"Not confirmed"_s;
    case TBulkOutcome::Failed:
        return u"Failed"_s;
    case TBulkOutcome::NotStarted:
        return u"Not started"_s;
    case TBulkOutcome::Sending:
        return u"Sending"_s;
    case TBulkOutcome::Confirming:
        return u"Confirming"_s;
    case TBulkOutcome::Planned:
        // Planned falls through to the empty string, so a row that has not started yet leaves the
        // outcome column blank.
        break;
    }
    return {};
}

QString BulkAddressChangeText(const TBulkRow &row)
{
    if (!row.Changes.IPAddress || *row.Changes.IPAddress == row.Device.IPAddress)
        return row.Device.IPAddress;
    return row.Device.IPAddress + u" -> "_s + *row.Changes.IPAddress;
}

QByteArray FormatBulkReportCsv(const QList<TBulkRow> &rows)
{
    QString text = u"mac,name,oldIp,newIp,check,outcome,reason\r\n"_s;
    for (const TBulkRow &row : rows) {
        // All of the row's flags share one cell, joined by "; ", so the column count stays at
        // seven whatever the number of flags.
        const QStringList fields{CsvField(MacOf(row)),
                                 CsvField(NameOf(row), true),
                                 CsvField(row.Device.IPAddress),
                                 CsvField(row.NewAddress()),
                                 CsvField(row.Flags.join(u"; "_s)),
                                 CsvField(BulkOutcomeText(row.Outcome)),
                                 CsvField(row.Reason)};
        text += fields.join(u',') + u"\r\n"_s;
    }
    return text.toUtf8();
}

QJsonArray BulkReportJson(const QList<TBulkRow> &rows)
{
    QJsonArray array;
    for (const TBulkRow &row : rows) {
        QJsonObject object{{u"mac"_s, MacOf(row)},
                           {u"name"_s, NameOf(row)},
                           {u"oldIp"_s, row.Device.IPAddress},
                           {u"newIp"_s, row.NewAddress()},
                           {u"flags"_s, QJsonArray::fromStringList(row.Flags)},
                           {u"outcome"_s, BulkOutcomeText(row.Outcome)},
                           {u"reason"_s, row.Reason}};
        if (row.Line > 0)
            object.insert(u"line"_s, row.Line);
        if (row.After >= 0 && row.After < rows.size()) {
            const TBulkRow &first = rows.at(row.After);
            object.insert(u"after"_s,
                          first.Line > 0 ? QJsonValue(first.Line) : QJsonValue(MacOf(first)));
        }
        array.append(object);
    }
    return array;
}

std::optional<QString> SaveBulkReport(const QString &path, const QList<TBulkRow> &rows)
{
    if (const auto problem = WriteWholeFile(path, FormatBulkReportCsv(rows)))
        return u"Cannot write %1: %2"_s.arg(path, *problem);
    return std::nullopt;
}
