#pragma once

#include "core/upgrade/fleetupgrade.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// The report of an upgrade run: one record per device with its outcome, and the file that was
// sent with its SHA-256.

// One device as a JSON object: name, ip, mac, type, firmware_before, state, firmware_after,
// ip_after, note, file, sha256, expected_version, files_sent: [{"file", "sha256"}].
QJsonObject FleetRowJson(const TFleetRow &row);
QJsonArray SentFilesJson(const QList<TSnapshotFile> &sent);
// {"file", "sha256", "expected_version", "files_sent": [{"file", "sha256"}], "devices": [...]}
QByteArray FleetReportJson(const TFleetUpgrade &run);
// A header line, then one record per device, with the spreadsheet guard of the device lists,
// each with the files that went out to it and their hashes ("a.txt HASH; b.txt HASH").
QByteArray FleetReportCsv(const TFleetUpgrade &run);
// Writes the report in the format of the file's extension (.json, otherwise CSV) as a whole
// file. The reason, naming the file, when it could not be written.
std::optional<QString> SaveFleetReport(const TFleetUpgrade &run, const QString &path);
