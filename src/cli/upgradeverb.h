#pragma once

#include "cli/cliarguments.h"

#include <QTextStream>

// `marivolen-cli upgrade IP FILE [--yes] [--verify]`: finds the device, applies the upgrade
// rules to the file, asks where the edition wants the firmware warning, flushes the ARP cache
// and sends the file; with --verify looks for the device again after its restart.
// `marivolen-cli upgrade FILE --to IP[,IP...] | --all | --from LIST`: the same for every
// device of one scan that is named (all must answer) or for all of them, up to --parallel at
// once, each verified after its restart unless --no-verify. Returns the exit status.
int RunUpgradeVerb(const CliArguments &args, QTextStream &out, QTextStream &err);
