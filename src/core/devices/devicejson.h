#pragma once

#include "core/devices/deviceinfo.h"

#include <QByteArray>
#include <QJsonArray>
#include <QList>
#include <QMap>
#include <QString>

// The devices as a JSON array, one object per device with every field of its record:
// {"Source": n, "MAC": n, "IPAddress": "a.b.c.d", "Options": [15 entries]}. Entry k of
// "Options" is slot k: {"slot": k, "type": "u8"|"u16"|"u32"|"i32"|"text", "value": ...},
// or null when the device did not report it.
//
// Beside those raw fields each object has named ones a script can use as they are: "name",
// "typeName", "typeCode" ("0x08050200"), "ip", "mac" ("00:1A:2B:3C:4D:5E"), "firmware", "mask",
// "gateway", "dns1", "dns2", "port", "dhcp", "https", "conflict" (true when another of the
// devices answers from the same address), and the adapter it was found on:
// "localAddress" and "interface" (named through `adapters`, local address -> adapter name).
QByteArray FormatDeviceJson(const QList<TInfo> &devices,
                            const QMap<QString, QString> &adapters = {});
QJsonArray DeviceJsonArray(const QList<TInfo> &devices,
                           const QMap<QString, QString> &adapters = {});
