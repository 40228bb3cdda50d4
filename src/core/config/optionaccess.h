#pragma once

#include "core/locator/optionvalue.h"

#include <QString>

// How the configuration reads and writes single settings of a device.
bool GetOptionBit(const TOptionValue &slot, int bit);
void SetOptionBit(TOptionValue &slot, int bit, bool value);
QString GetOptionAddress(const TOptionValue &slot);
void SetOptionAddress(TOptionValue &slot, const QString &address);
qint32 GetOptionInteger(const TOptionValue &slot);
void SetOptionInteger(TOptionValue &slot, qint32 value);
