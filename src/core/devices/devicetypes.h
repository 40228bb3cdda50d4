#pragma once

#include <QtGlobal>

#include <span>

// What the system knows of one device type: its web interface, its upgrade path and Dropbear.
struct TDeviceTypeInfo
{
    quint32 Code;
    // 0 no web interface; 2 web interface with a port; 3 also the HTTP/HTTPS choice.
    qint32 WebAccess;
    // 1-2 firmware by TFTP, 3-5 firmware or configuration by FTP, 6-7 archive by FTP.
    qint32 UpgradeMethod;
    bool Dropbear;
};

std::span<const TDeviceTypeInfo> DeviceTypes();

bool IsKnownDeviceType(quint32 code);
bool DeviceHasDropbear(quint32 code);
qint32 DeviceWebAccess(quint32 code);
qint32 DeviceUpgradeMethod(quint32 code);
