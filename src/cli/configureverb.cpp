/*
 * Sends new settings to one device found by a scan. A --from file goes to the bulk path instead.
 * Otherwise the scan's record at the address is copied, the given changes are applied over its
 * reported options, and the whole record is sent as a configure command whose outcome decides the
 * exit status. An address that several devices answer from is refused before anything is sent.
 */
#include "cli/configureverb.h"

#include "cli/bulkconfigureverb.h"
#include "cli/commandrun.h"
#include "cli/scanverb.h"
#include "core/config/configcommand.h"
#include "core/config/configwriteback.h"
#include "core/devices/addressconflict.h"

#include <algorithm>

using namespace Qt::StringLiterals;

int RunConfigureVerb(const CliArguments &args, QTextStream &out, QTextStream &err)
{
    // A file of settings takes the whole run: the IP and the settings arguments are not read then.
    if (!args.FromFile.isEmpty())
        return RunBulkConfigureVerb(args, out, err);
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

    // The settings go by MAC, but an address names no single device when several answer there.
    if (const qsizetype sharing = devices.DevicesAt(args.IP); sharing > 1) {
        err << u"marivolen-cli: "_s << AddressConflictMark() << u": "_s << sharing
            << u" devices answer from "_s << args.IP
            << u"; name each by its MAC address with configure --from FILE.csv"_s << Qt::endl;
        return CliExit::NoDevice;
    }
    // A copy, so that every option the device reported but the command line did not name goes out
    // as the device reported it.
    TInfo changed = *device;
    ApplyConfigChanges(changed.Options, args.Changes);
    TLocatorThread *command = NewLocatorCommand(args.SendWait);
    PrepareConfigCommand(*command, changed);
    return ExitForDeviceOutcome(RunLocatorCommand(command, err), args.IP, u"the settings"_s,
                                u"Settings acknowledged by "_s, out, err);
}
