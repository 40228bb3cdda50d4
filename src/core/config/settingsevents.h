#pragma once

#include "core/config/bulkplan.h"
#include "core/config/configwriteback.h"
#include "core/devices/deviceinfo.h"
#include "core/site/siteevent.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The settings `changes` alter on `device`, as it reported them before -> as it was sent them,
// in the order the configuration form shows them: "IP address", "Subnet mask", "Gateway",
// "DNS 1", "DNS 2", "DHCP", "HTTP port", "HTTPS access", "Lumiro authorized". A setting given
// its present value is no change.
QList<TSettingChange> SettingChangesOf(const TInfo &device, const TConfigChanges &changes);

// The site's record of a bulk settings change: one Settings event per row that was sent (Planned
// and Not started rows are left out), its changes and its outcome ("Applied", "Failed: ...").
QList<TSiteEvent> BulkSettingsEvents(const QList<TBulkRow> &rows, const QString &technician,
                                     const QDateTime &when);

// The devices of the rows a rescan found with their new settings (Applied), with those settings
// and their new address. A site records them as seen.
QList<TInfo> DevicesAfterSettings(const QList<TBulkRow> &rows);

// The site's record of one device's settings changed from its properties: `before` as the device
// reported itself, `sent` what it was sent, `outcome` as the user was told it ("Applied",
// "Failed: no acknowledgement").
TSiteEvent PropertiesSettingsEvent(const TInfo &before, const TConfigChanges &sent,
                                   const QString &outcome, const QString &technician,
                                   const QDateTime &when);
