#pragma once

#include "core/transfer/ftplogin.h"

#include <QString>

class QSettings;

// The two logins on the devices' FTP servers: FtpLoginA for firmware images and configuration
// sets, FtpLoginB for archives. Each is a pair of settings beside the program's other settings
// ("FtpLoginA/User", "FtpLoginA/Password", ...), read on every call; where a value is absent
// the devices' factory login is used. A user name is text, sent in Latin-1.
TFtpLogin FtpLoginA();
TFtpLogin FtpLoginB();

// The same from a given settings object, for callers that opened it already.
TFtpLogin FtpLoginA(const QSettings &settings);
TFtpLogin FtpLoginB(const QSettings &settings);

struct TFtpLogins
{
    TFtpLogin A;
    TFtpLogin B;
};

// Both logins from the settings of the program with the given title, whichever program asks:
// the command line reads the window program's this way.
TFtpLogins ReadFtpLogins(const QString &programTitle);
// Both logins from the running program's own settings (its application name is its title).
TFtpLogins ReadOwnFtpLogins();
