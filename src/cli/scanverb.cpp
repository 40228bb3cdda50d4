#include "cli/scanverb.h"

#include "cli/commandrun.h"
#include "cli/devicejson.h"
#include "cli/devicetable.h"

bool ScanDevices(const CliArguments &args, TDeviceList &devices, QTextStream &err)
{
    TLocatorThread *command = NewLocatorCommand(args.SendWait);
    command->PrepareScan(
        [&devices](const TAnswerList &answers) { devices.AnswersArrived(answers); });
    return !RunLocatorCommand(command, err).Failed();
}

int RunScanVerb(const CliArguments &args, QTextStream &out, QTextStream &err)
{
    TDeviceList devices;
    if (!ScanDevices(args, devices, err))
        return CliExit::ConnectionError;
    if (args.Json)
        out << QString::fromUtf8(FormatDeviceJson(devices.Devices()));
    else
        out << FormatDeviceTable(devices.Devices());
    out.flush();
    return CliExit::Done;
}
