/*
 * Sends the write out from the device's LocalIP, then prepares it with the HTTP port when the
 * device type has any web access and without it otherwise.
 */
#include "core/config/configcommand.h"

#include "core/devices/devicetypes.h"

void PrepareConfigCommand(ILocatorCommand &command, const TInfo &device)
{
    PrepareSendAddress(command, device.LocalIP);
    if (DeviceWebAccess(device.TypeCode()) != 0)
        command.PrepareConfigWithPort(device.Options, device.Source);
    else
        command.PrepareConfig(device.Options, device.Source);
}
