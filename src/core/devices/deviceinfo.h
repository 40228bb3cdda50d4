#pragma once

#include "core/locator/optionvalue.h"

#include <QString>
#include <QStringList>

// One listed device.
struct TInfo
{
    quint64 Source = 0; // its locator address, the target of configuration commands
    quint64 MAC = 0;    // 0 when its answer did not name it by MAC
    QString IPAddress;  // the address its answer came from; devices are told apart by it
    TOptions Options;
    QString LocalIP; // the machine's address its answer came in on: commands to it go out there
    // Other addresses its locator address answered from in the same scan: a second device with
    // its MAC (a cloned unit) or a second address of its own. Either way they are taken.
    QStringList AlsoAt;

    quint32 TypeCode() const { return Options[OptionSlot::DeviceType].toU32(); }
};
