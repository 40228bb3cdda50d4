#pragma once

#include <QLoggingCategory>

// One category per subsystem, all under "marivolen.", so that a technician can turn on what
// happened on a site with one rule (marivolen-cli --verbose, or QT_LOGGING_RULES). Debug output
// is off by default; nothing logged here may hold a password.
Q_DECLARE_LOGGING_CATEGORY(lcLocator) // marivolen.locator: requests sent, answers taken
Q_DECLARE_LOGGING_CATEGORY(lcTftp)    // marivolen.tftp: the TFTP sender's packets and resends
Q_DECLARE_LOGGING_CATEGORY(lcFtp)     // marivolen.ftp: FTP commands and replies
Q_DECLARE_LOGGING_CATEGORY(lcUpgrade) // marivolen.upgrade: the upgrade flow's decisions
Q_DECLARE_LOGGING_CATEGORY(lcDevices) // marivolen.devices: device list, saved lists, sites
Q_DECLARE_LOGGING_CATEGORY(lcMacLog)  // marivolen.maclog: the MAC log

// The filter rule that turns every category's debug output on.
inline constexpr const char *VerboseLoggingRules = "marivolen.*.debug=true";
