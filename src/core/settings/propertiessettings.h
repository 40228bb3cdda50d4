#pragma once

#include <QSettings>
#include <QString>

#include <memory>
#include <optional>

// The program's settings, the path of the MAC log (the text value "MACFile") and the FTP logins,
// are kept per user under the key "Software\<title>\Properties". On Windows that is the registry
// under HKEY_CURRENT_USER. Elsewhere it is the user's native settings file for organisation
// "Software" and application <title> (e.g. ~/.config/Software/<title>.conf), group
// [Properties], so key path and value name stay the same.
inline constexpr QStringView MacFileValueName = u"MACFile";

QString PropertiesKey(const QString &title);

// The command-line program shares the window program's settings, named after that program:
// the running program's name without its "-cli".
QString CliWindowProgramTitle();
std::unique_ptr<QSettings> OpenProperties(const QString &title);

struct TMacFileRead
{
    QString Path;                 // empty when the key or the value does not exist
    std::optional<QString> Error; // set when the value is there but is not a text
};

TMacFileRead ReadMacFileSetting(const QString &title);
// Unwritable settings are ignored, as a key that cannot be created is.
void WriteMacFileSetting(const QString &title, const QString &path);
