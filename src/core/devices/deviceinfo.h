#pragma once

#include "core/locator/optionvalue.h"

#include <QString>

// One listed device.
struct TInfo
{
    quint64 Source = 0; // its locator address, the target of configuration commands
    quint64 MAC = 0;    // 0 when its answer did not name it by MAC
    QString IPAddress;  // the address its answer came from; devices are told apart by it
    TOptions Options;
    QString LocalIP; // the machine's address its answer came in on: commands to it go out there

    quint32 TypeCode() const { return Options[OptionSlot::DeviceType].toU32(); }
};
