#pragma once

#include "core/devices/deviceinfo.h"

#include <QList>
#include <QSet>
#include <QString>

// The mark a device in address conflict carries in the grid, the table and the status bar.
QString AddressConflictMark();

// The addresses from which more than one of the devices answers.
QSet<QString> SharedAddresses(const QList<TInfo> &devices);

// Why a command addressed by IP (`what`, for instance "An upload") is refused for a device
// that shares its address with `sharing` - 1 others, and what to do instead: `how` names the
// front end's way to give each its own address.
QString AddressConflictRefusal(const TInfo &device, qsizetype sharing, const QString &what,
                               const QString &how);

// The question asked before a device's web page opens at an address that several devices
// share: the page may be any of theirs.
QString SharedAddressWebWarning(const TInfo &device, qsizetype sharing);
