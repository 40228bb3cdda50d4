#include "cli/dropbearverb.h"

#include "cli/commandrun.h"
#include "cli/finddevice.h"

using namespace Qt::StringLiterals;

int RunDropbearVerb(const CliArguments &args, QTextStream &out, QTextStream &err)
{
    // The start request goes to an IP address: first make sure it names one device only.
    const TFoundDevice found = FindDevice(args, err);
    if (found.Failed)
        return CliExit::ConnectionError;
    if (const int status = ExitForSharedAddress(found, args.IP, u"The Dropbear start"_s, err);
        status != CliExit::Done)
        return status;
    TLocatorThread *command = NewLocatorCommand(args.SendWait);
    command->PrepareDropbear(args.IP);
    return ExitForDeviceOutcome(RunLocatorCommand(command, err), args.IP, u"the Dropbear start"_s,
                                u"Dropbear started on "_s, out, err);
}
