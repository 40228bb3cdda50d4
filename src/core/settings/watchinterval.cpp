/*
 * Reads the watch interval in seconds, giving the default when the value is missing, not a number,
 * or outside 1 to 86400.
 */
#include "core/settings/watchinterval.h"

#include "core/settings/propertiessettings.h"

int ReadWatchIntervalSetting(const QString &title)
{
    const auto settings = OpenProperties(title);
    bool ok = false;
    const int seconds = settings->value(WatchIntervalValueName).toInt(&ok);
    return ok && seconds >= 1 && seconds <= 86400 ? seconds : DefaultWatchIntervalSeconds;
}
