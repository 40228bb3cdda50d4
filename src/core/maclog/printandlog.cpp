/*
 * Prints a MAC label for a device of known type and logs its address while the page is open. An
 * unknown type returns KnownType false with every other field left at its default; otherwise the
 * print step gets the title and the hyphenated MAC.
 */
#include "core/maclog/printandlog.h"

#include "core/devices/devicetypes.h"
#include "core/locator/locatordatagram.h"
#include "core/text/mactext.h"

using namespace Qt::StringLiterals;

TPrintAndLogResult PrintAndLogMacLabel(const TInfo &device, const QString &programTitle,
                                       const QString &logFile, const TPrintLabelStep &print)
{
    TPrintAndLogResult result;
    if (!IsKnownDeviceType(device.TypeCode()))
        return result;
    result.KnownType = true;
    result.Mac = MacToText(u"-"_s, device.MAC);
    // LogTried and Logged change only if print runs the callback; otherwise LogTried stays false.
    result.PrintError = print(programTitle + u' ' + result.Mac, result.Mac, [&] {
        result.LogTried = true;
        result.Logged = AddMacToLog(logFile, device);
    });
    return result;
}
