#pragma once

#include "cli/cliarguments.h"

#include <QTextStream>

// `marivolen-cli configure --from FILE.csv [--dry-run] [--json]`: reads the settings file,
// scans, refuses the file (with its line and column) or the plan (with its flags) before
// anything is sent, then runs the bulk settings change and prints a result per device.
// Returns the exit status: 0 only when every device was Applied.
int RunBulkConfigureVerb(const CliArguments &args, QTextStream &out, QTextStream &err);
