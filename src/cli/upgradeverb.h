#pragma once

#include "cli/cliarguments.h"

#include <QTextStream>

// `marivolen-cli upgrade IP FILE [--yes]`: finds the device, applies the upgrade rules to the
// file, asks where the edition wants the firmware warning, flushes the ARP cache and sends the
// file. Returns the exit status.
int RunUpgradeVerb(const CliArguments &args, QTextStream &out, QTextStream &err);
