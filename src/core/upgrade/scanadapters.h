#pragma once

#include "core/upgrade/fleetupgrade.h"

#include <QList>
#include <QStringList>

// The local addresses the scans that look for a run's devices go out from: those on which the
// devices answered the scan that chose them, so that a run limited to some adapters never
// scans behind the others. Empty (every adapter) only when a device's adapter is not known:
// limiting the scan then could miss it and call it not seen again.
QStringList ScanAdaptersOf(const QList<TFleetRow> &rows);
