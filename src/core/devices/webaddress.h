#pragma once

#include "core/devices/deviceinfo.h"

#include <QString>

// The device's web pages as the browser is given them.
// The home page: "https://" + address + "/" when HTTPS access is on (the port is then not used);
// otherwise "http://" + address, ":" + port unless it is 0 or 80, and "/".
QString DeviceBaseAddress(const TInfo &device);
// The administration page under the home page.
QString DeviceAdminAddress(const TInfo &device);
