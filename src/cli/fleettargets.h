#pragma once

#include "core/devices/deviceinfo.h"
#include "core/site/site.h"

#include <QList>
#include <QString>
#include <QStringList>

// The devices an upgrade of many goes to, chosen among those one scan found.
struct TFleetChoice
{
    QList<TInfo> Devices; // in the order they were named
    QStringList Missing;  // what was named and did not answer: addresses, or "MAC (name)"
};

// --to: every device that answered from each address (all of them when several share one, so
// that the run can refuse them with the reason).
TFleetChoice ChooseFleetByAddress(const QList<TInfo> &scanned, const QStringList &addresses);
// --from: the devices of a saved list, by MAC wherever they answer from now.
TFleetChoice ChooseFleetByMac(const QList<TInfo> &scanned, const QList<TSiteDevice> &listed);
