#include "cli/scanverb.h"

#include "cli/commandrun.h"
#include "cli/devicejson.h"
#include "cli/devicetable.h"

bool ScanDevices(const CliArguments &args, TDeviceList &devices)
{
    TLocatorThread *command = NewLocatorCommand(args.SendWait);
    command->PrepareScan(
        [&devices](const TAnswerList &answers) { devices.AnswersArrived(answers); });
    return !RunLocatorCommand(command).Failed;
}

int RunScanVerb(const CliArguments &args, QTextStream &out)
{
    TDeviceList devices;
    if (!ScanDevices(args, devices))
        return CliExit::ConnectionError;
    if (args.Json)
        out << QString::fromUtf8(FormatDeviceJson(devices.Devices()));
    else
        out << FormatDeviceTable(devices.Devices());
    out.flush();
    return CliExit::Done;
}
