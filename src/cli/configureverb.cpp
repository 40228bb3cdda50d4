#include "cli/configureverb.h"

#include "cli/commandrun.h"
#include "cli/scanverb.h"

#include <algorithm>

using namespace Qt::StringLiterals;

int RunConfigureVerb(const CliArguments &args, QTextStream &out, QTextStream &err)
{
    TDeviceList devices;
    if (!ScanDevices(args, devices))
        return CliExit::ConnectionError;
    const auto &found = devices.Devices();
    const auto device = std::find_if(found.cbegin(), found.cend(),
                                     [&args](const TInfo &d) { return d.IPAddress == args.IP; });
    if (device == found.cend()) {
        err << u"marivolen-cli: no device found at "_s << args.IP << Qt::endl;
        return CliExit::NoDevice;
    }

    TOptions options = device->Options;
    ApplyConfigChanges(options, args.Changes);
    TLocatorThread *command = NewLocatorCommand(args.SendWait);
    if (ConfigCommandCarriesPort(options))
        command->PrepareConfigWithPort(options, device->Source);
    else
        command->PrepareConfig(options, device->Source);
    return ExitForDeviceOutcome(RunLocatorCommand(command), args.IP, u"the settings"_s,
                                u"Settings acknowledged by "_s, out, err);
}
