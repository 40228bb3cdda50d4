/*
 * Defines the six logging categories the header declares; each enables only warnings and more
 * serious messages by default, so debug output needs a filter rule such as VerboseLoggingRules.
 */
#include "core/logging/logcategories.h"

Q_LOGGING_CATEGORY(lcLocator, "marivolen.locator", QtWarningMsg)
Q_LOGGING_CATEGORY(lcTftp, "marivolen.tftp", QtWarningMsg)
Q_LOGGING_CATEGORY(lcFtp, "marivolen.ftp", QtWarningMsg)
Q_LOGGING_CATEGORY(lcUpgrade, "marivolen.upgrade", QtWarningMsg)
Q_LOGGING_CATEGORY(lcDevices, "marivolen.devices", QtWarningMsg)
Q_LOGGING_CATEGORY(lcMacLog, "marivolen.maclog", QtWarningMsg)
