#pragma once

#include "cli/cliarguments.h"
#include "core/devices/devicelist.h"
#include "core/locator/commandoutcome.h"

#include <QTextStream>

// One scan as the Scan action runs it, collecting the devices the grid would list.
// False when it failed with a connection error, which is then written to `err`.
bool ScanDevices(const CliArguments &args, TDeviceList &devices, QTextStream &err,
                 TCommandOutcome *outcome = nullptr);

// `marivolen-cli scan [--json | --csv]`. Returns the exit status.
int RunScanVerb(const CliArguments &args, QTextStream &out, QTextStream &err);
