#pragma once

#include "core/upgrade/fleetupgrade.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// The report of an upgrade run: one record per device with its outcome, and the file that was
// sent with its SHA-256.

// One device as a JSON object: name, ip, mac, type, firmware_before, state, firmware_after,
// ip_after, note, file, sha256.
QJsonObject FleetRowJson(const TFleetRow &row, const QString &fileName, const QString &sha256);
// {"file": ..., "sha256": ..., "devices": [...]}
QByteArray FleetReportJson(const TFleetUpgrade &run);
// A header line, then one record per device, with the spreadsheet guard of the device lists.
QByteArray FleetReportCsv(const TFleetUpgrade &run);
// Writes the report in the format of the file's extension (.json, otherwise CSV) as a whole
// file. The reason, naming the file, when it could not be written.
std::optional<QString> SaveFleetReport(const TFleetUpgrade &run, const QString &path);
