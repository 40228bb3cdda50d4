#pragma once

#include "devsim/simdevice.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

// Reads the devices to simulate from the JSON of a --config file:
//   {"devices": [{"ip": "10.77.1.10", "mac": "00:1A:2B:3C:4D:01", "family": "0x1325",
//                 "typeCode": "0x08050200", "settings": {...}, "behaviour": {...}}, ...]}
// Unknown keys are errors, so that a misspelt behaviour does not pass silently.
std::optional<std::vector<TSimDevice>> LoadSimConfig(const QByteArray &json, QString *error);

// The device's stored settings as the log reports them: addresses dotted, codes in hex.
QJsonObject SettingsToJson(const TOptions &options);

// The "spareAddresses" of the file: addresses the devices may be given by a settings write.
// The test network puts them on the simulator's side beside the devices' own, so that a device
// given one answers from it, as a real one would from its new address.
std::optional<QList<quint32>> LoadSpareAddresses(const QByteArray &json, QString *error);

// The distinct device addresses, in the order of their first device, then the addresses the
// devices answer from after a restart: the host must have all of them.
QList<quint32> DeviceAddresses(const std::vector<TSimDevice> &devices);
