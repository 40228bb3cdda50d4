#pragma once

#include "core/locator/optionvalue.h"

#include <QString>

// Flag bits of the settings' flags slot.
namespace OptionFlag {
inline constexpr int LumiroAuthorized = 0;
inline constexpr int Dhcp = 4;
inline constexpr int HttpsAccess = 7;
} // namespace OptionFlag

// How the configuration reads and writes single settings of a device.
bool GetOptionBit(const TOptionValue &slot, int bit);
void SetOptionBit(TOptionValue &slot, int bit, bool value);
QString GetOptionAddress(const TOptionValue &slot);
void SetOptionAddress(TOptionValue &slot, const QString &address);
qint32 GetOptionInteger(const TOptionValue &slot);
void SetOptionInteger(TOptionValue &slot, qint32 value);
