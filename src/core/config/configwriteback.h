#pragma once

#include "core/locator/optionvalue.h"

#include <QString>

#include <optional>

// The settings a user changes on a device. Unset members leave the device's value as it is:
// the configuration dialog sets them all, the command line only those given.
struct TConfigChanges
{
    std::optional<bool> Dhcp;
    std::optional<QString> IPAddress;
    std::optional<QString> SubnetMask;
    std::optional<QString> Gateway;
    std::optional<QString> Dns1;
    std::optional<QString> Dns2;
    std::optional<bool> LumiroAuthorized;
    std::optional<bool> HttpsAccess;
    std::optional<qint32> Port;
};

// Writes the changes into the settings in the order the device expects them to be edited;
// flag bits are set or cleared one by one and the other bits are kept.
void ApplyConfigChanges(TOptions &options, const TConfigChanges &changes);
