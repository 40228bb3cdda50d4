#pragma once

#include "core/site/site.h"

#include <QDateTime>

// A site as a technician leaves it: `devices` devices of two types on mixed firmware, seen at
// the visit that began at `visit` except every seventh, and the events of an upgrade, a bulk
// set-up, a replacement, a new and a missing device at the visit plus one the day before.
TSite ReportTestSite(int devices, const QDateTime &visit);

// The MAC of device i of that site.
quint64 ReportTestMac(int i);
