#pragma once

#include "cli/cliarguments.h"
#include "core/devices/deviceinfo.h"

#include <QTextStream>

#include <optional>

// What a search for the device at one address found.
struct TFoundDevice
{
    bool Failed = false;          // a connection error or an unusable --interface, said on err
    bool Answered = false;        // something at the address answered
    std::optional<TInfo> Info;    // set when it is of a type of the device-type table
    qsizetype SharingAddress = 0; // devices of known types that answered from the address
};

// A scan, limited to the adapters of --interface, that stops as soon as the device at args.IP
// has answered, after at most the usual five requests.
TFoundDevice FindDevice(const CliArguments &args, QTextStream &err);

// The exit status and the line on err for a search that found no usable device; 0 when it did.
int ExitForUnusableDevice(const TFoundDevice &found, const QString &ip, QTextStream &err);

// The exit status and the line on err when several devices answer from the address, so that
// `what` (a command sent to an IP address) would reach them all; 0 when only one does.
int ExitForSharedAddress(const TFoundDevice &found, const QString &ip, const QString &what,
                         QTextStream &err);
