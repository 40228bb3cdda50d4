#pragma once

#include "core/devices/deviceinfo.h"

#include <QByteArray>
#include <QList>

// The devices as a JSON array, one object per device with every field of its record:
// {"Source": n, "MAC": n, "IPAddress": "a.b.c.d", "Options": [15 entries]}. Entry k of
// "Options" is slot k: {"slot": k, "type": "u8"|"u16"|"u32"|"i32"|"text", "value": ...},
// or null when the device did not report it.
QByteArray FormatDeviceJson(const QList<TInfo> &devices);
