#pragma once

#include "cli/cliarguments.h"

#include <QTextStream>

// `marivolen-cli dropbear IP`: asks the device at IP to start its Dropbear SSH service.
// Returns the exit status.
int RunDropbearVerb(const CliArguments &args, QTextStream &out, QTextStream &err);
