#pragma once

#include "cli/cliarguments.h"

#include <QTextStream>

// `marivolen-cli scan --watch`: scans every --interval seconds until SIGINT or SIGTERM and
// prints one compact JSON object per line for each device that appeared, is gone or changed.
// The first scan reports every device as appeared. With --site every scan is recorded in the
// site. Returns 0 when interrupted, 1 when the first scan fails, 2 for a refused site.
int RunScanWatch(const CliArguments &args, QTextStream &out, QTextStream &err);

// `marivolen-cli scan --compare FILE`: one scan against a saved list or site. Returns 0 when
// nothing differs, 1 when something does, 2 when there was nothing to compare, 3 when the
// comparison or the --site could not be written.
int RunScanCompare(const CliArguments &args, QTextStream &out, QTextStream &err);
