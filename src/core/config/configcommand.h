#pragma once

#include "core/devices/deviceinfo.h"
#include "core/locator/locatorcommand.h"

// Prepares the settings write of a device from its record: with the HTTP port for a device
// that has a web interface, without it for any other. The window and the command line both
// decide here.
void PrepareConfigCommand(ILocatorCommand &command, const TInfo &device);
