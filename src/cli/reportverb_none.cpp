// A build without the GUI layer has no report library: the report verb says so.
#include "cli/reportverb.h"

using namespace Qt::StringLiterals;

int RunReportVerb(const CliArguments &, QTextStream &, QTextStream &err)
{
    err << u"marivolen-cli: this build writes no reports (built without the GUI layer)"_s
        << Qt::endl;
    return CliExit::Usage;
}
