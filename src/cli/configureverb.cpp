#include "cli/configureverb.h"

#include "cli/commandrun.h"
#include "cli/scanverb.h"
#include "core/config/configcommand.h"
#include "core/config/configwriteback.h"

#include <algorithm>

using namespace Qt::StringLiterals;

int RunConfigureVerb(const CliArguments &args, QTextStream &out, QTextStream &err)
{
    TDeviceList devices;
    if (!ScanDevices(args, devices, err))
        return CliExit::ConnectionError;
    const auto &found = devices.Devices();
    const auto device = std::find_if(found.cbegin(), found.cend(),
                                     [&args](const TInfo &d) { return d.IPAddress == args.IP; });
    if (device == found.cend()) {
        err << u"marivolen-cli: no device found at "_s << args.IP << Qt::endl;
        return CliExit::NoDevice;
    }

    TInfo changed = *device;
    ApplyConfigChanges(changed.Options, args.Changes);
    TLocatorThread *command = NewLocatorCommand(args.SendWait);
    PrepareConfigCommand(*command, changed);
    return ExitForDeviceOutcome(RunLocatorCommand(command, err), args.IP, u"the settings"_s,
                                u"Settings acknowledged by "_s, out, err);
}
