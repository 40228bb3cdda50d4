#pragma once

#include "cli/cliarguments.h"

#include <QTextStream>

// `marivolen-cli configure IP [settings]`: scans, takes the record of the device at IP,
// changes only the settings given and sends them as the Configure action does.
// Returns the exit status.
int RunConfigureVerb(const CliArguments &args, QTextStream &out, QTextStream &err);
