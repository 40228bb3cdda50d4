#pragma once

#include "core/devices/deviceinfo.h"

#include <QList>
#include <QString>

// The devices as the main window's grid shows them (Name, Type, IP Address, MAC Address),
// as a table of aligned columns with a title line.
QString FormatDeviceTable(const QList<TInfo> &devices);
