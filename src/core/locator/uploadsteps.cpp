#include "core/locator/uploadsteps.h"

#include "core/locator/commanderror.h"

using namespace Qt::StringLiterals;

void RunUploadSteps(TLocatorExchange &, const TCommandParameters &parameters, ICommandReports &,
                    TCommandOutcome &)
{
    throw TCommandError(u"Unknown locator command %1"_s.arg(parameters.Command));
}
