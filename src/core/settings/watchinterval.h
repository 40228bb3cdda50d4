#pragma once

#include <QString>

// How often the window's watch scans: the value "WatchInterval" (whole seconds) beside the
// program's other settings. Missing or unusable, it is the default of 30 seconds.
inline constexpr QStringView WatchIntervalValueName = u"WatchInterval";
inline constexpr int DefaultWatchIntervalSeconds = 30;

int ReadWatchIntervalSetting(const QString &title);
