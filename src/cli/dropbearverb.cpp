#include "cli/dropbearverb.h"

#include "cli/commandrun.h"

using namespace Qt::StringLiterals;

int RunDropbearVerb(const CliArguments &args, QTextStream &out, QTextStream &err)
{
    TLocatorThread *command = NewLocatorCommand(args.SendWait);
    command->PrepareDropbear(args.IP);
    return ExitForDeviceOutcome(RunLocatorCommand(command, err), args.IP, u"the Dropbear start"_s,
                                u"Dropbear started on "_s, out, err);
}
