#pragma once

#include "core/devices/deviceinfo.h"
#include "core/site/siteevent.h"

#include <QDateTime>
#include <QList>
#include <QString>

class TFleetUpgrade;

// The site's record of an upgrade run: one event per device a file went out to or whose part of
// the run ended after it started (a Failed upload included), with the file, its SHA-256 as the
// run sent it, the firmware before and after and the outcome as the run's report says it.
// Skipped devices and those the run never started are left out: nothing was done to them.
QList<TSiteEvent> UpgradeEvents(const TFleetUpgrade &run, const QString &technician,
                                const QDateTime &when);

// The devices of the run that answered after their upload, as the scan that found them saw them:
// their firmware text and address now. A site records them as seen.
QList<TInfo> DevicesAfterUpgrade(const TFleetUpgrade &run);
