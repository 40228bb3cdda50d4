#pragma once

#include "cli/cliarguments.h"

#include <QTextStream>

// `marivolen-cli replace OLD-MAC NEW-MAC --site FILE [--dry-run] [--json] [--yes]`. Returns the
// exit status.
int RunReplaceVerb(const CliArguments &args, QTextStream &out, QTextStream &err);
