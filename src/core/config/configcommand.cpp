#include "core/config/configcommand.h"

#include "core/config/devicetypes.h"

void PrepareSendAddress(ILocatorCommand &command, const TInfo &device)
{
    if (!device.LocalIP.isEmpty())
        command.SetSendAddresses({device.LocalIP});
}

void PrepareConfigCommand(ILocatorCommand &command, const TInfo &device)
{
    PrepareSendAddress(command, device);
    if (DeviceWebAccess(device.TypeCode()) != 0)
        command.PrepareConfigWithPort(device.Options, device.Source);
    else
        command.PrepareConfig(device.Options, device.Source);
}
