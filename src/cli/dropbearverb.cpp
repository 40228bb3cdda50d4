#include "dropbearverb.h"

#include "commandrun.h"

using namespace Qt::StringLiterals;

int RunDropbearVerb(const CliArguments &args, QTextStream &out, QTextStream &err)
{
    TLocatorThread *command = NewLocatorCommand(args.SendWait);
    command->PrepareDropbear(args.IP);
    const TCommandOutcome outcome = RunLocatorCommand(command);
    if (outcome.Failed)
        return CliExit::ConnectionError;
    if (!outcome.Acknowledged) {
        err << u"marivolen-cli: the device at "_s << args.IP
            << u" did not acknowledge the Dropbear start"_s << Qt::endl;
        return CliExit::NoDevice;
    }
    out << u"Dropbear started on "_s << args.IP << Qt::endl;
    return CliExit::Done;
}
