#include "cli/dropbearverb.h"

#include "cli/commandrun.h"
#include "cli/finddevice.h"
#include "core/config/configcommand.h"

using namespace Qt::StringLiterals;

int RunDropbearVerb(const CliArguments &args, QTextStream &out, QTextStream &err)
{
    // Found first, as every command for one device: the request then goes out only from the
    // adapter on which the device answered, and it goes to an IP address, so that address must
    // name one device only.
    const TFoundDevice found = FindDevice(args, err);
    if (const int status = ExitForUnusableDevice(found, args.IP, err); status != CliExit::Done)
        return status;
    if (const int status = ExitForSharedAddress(found, args.IP, u"The Dropbear start"_s, err);
        status != CliExit::Done)
        return status;
    TLocatorThread *command = NewLocatorCommand(args.SendWait);
    PrepareSendAddress(*command, found.Info->LocalIP);
    command->PrepareDropbear(args.IP);
    return ExitForDeviceOutcome(RunLocatorCommand(command, err), args.IP, u"the Dropbear start"_s,
                                u"Dropbear started on "_s, out, err);
}
