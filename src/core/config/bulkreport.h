#pragma once

#include "core/config/bulkplan.h"

#include <QByteArray>
#include <QJsonArray>
#include <QString>

#include <optional>

// "Applied", "Not confirmed", "Failed", "Not started", "Sending", "Confirming", or "" while
// planned.
QString BulkOutcomeText(TBulkOutcome outcome);

// "old -> new" when the address changes, else the address.
QString BulkAddressChangeText(const TBulkRow &row);

// The rows as CSV (UTF-8, CRLF, a header line): mac, name, old ip, new ip, check (the flags),
// outcome, reason.
QByteArray FormatBulkReportCsv(const QList<TBulkRow> &rows);

// The rows as JSON, one object per device: mac, name, oldIp, newIp, flags, outcome, reason,
// line when it came from a settings file, and after when it waits for another row (that row's
// line, or its MAC without one).
QJsonArray BulkReportJson(const QList<TBulkRow> &rows);

// Writes the report CSV to `path` whole or not at all; the error text when it could not.
std::optional<QString> SaveBulkReport(const QString &path, const QList<TBulkRow> &rows);
