#pragma once

#include <QSettings>
#include <QString>

#include <memory>

// The program's settings are kept per user under the key "Software\<title>\Properties". On
// Windows that is the registry under HKEY_CURRENT_USER. Elsewhere it is the user's native
// settings file for organisation "Software" and application <title> (e.g.
// ~/.config/Software/<title>.conf), group [Properties], so key paths and value names stay the
// same everywhere.
QString PropertiesSettingsKey(const QString &title);
std::unique_ptr<QSettings> OpenPropertiesSettings(const QString &title);
