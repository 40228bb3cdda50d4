#pragma once

#include "cli/cliarguments.h"

#include <QTextStream>

// `marivolen-cli report --site FILE (--pdf OUT | --html OUT) [--since DATE | --visit]`: writes
// the site's handover report. Returns the exit status.
int RunReportVerb(const CliArguments &args, QTextStream &out, QTextStream &err);
