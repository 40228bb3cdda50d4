/*
 * Opens the per-user QSettings for a program title, and reads and writes the MAC log's path
 * through it. Each call opens its own QSettings, and the other settings files build on
 * OpenProperties.
 */
#include "core/settings/propertiessettings.h"

#include <QCoreApplication>
#include <QFileInfo>

using namespace Qt::StringLiterals;

QString CliWindowProgramTitle()
{
    // completeBaseName drops only the last suffix: "tool-cli.exe" gives "tool-cli", then "tool".
    QString title = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    if (title.endsWith(u"-cli"_s))
        title.chop(4);
    return title;
}

QString PropertiesKey(const QString &title)
{
    return u"Software\\"_s + title + u"\\Properties"_s;
}

std::unique_ptr<QSettings> OpenProperties(const QString &title)
{
#ifdef Q_OS_WIN
    // The full registry path is given, so the key is exactly
    // HKEY_CURRENT_USER\Software\<title>\Properties.
    return std::make_unique<QSettings>(u"HKEY_CURRENT_USER\\"_s + PropertiesKey(title),
                                       QSettings::NativeFormat);
#else
    auto settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                u"Software"_s, title);
    // Only the user's own file: the system-wide fallbacks are not the user's setting.
    settings->setFallbacksEnabled(false);
    // With the group open, callers use bare value names, just as in the registry key.
    settings->beginGroup(u"Properties"_s);
    return settings;
#endif
}

// A missing value gives an empty path and no error; a value of another type gives an error naming
// the value, the key and the type found.
TMacFileRead ReadMacFileSetting(const QString &title)
{
    const auto settings = OpenProperties(title);
    const QVariant value = settings->value(MacFileValueName);
    if (!value.isValid())
        return {};
    if (value.typeId() != QMetaType::QString)
        return {QString(),
                u"The value \"%1\" under %2 is not a text (%3)."_s.arg(
                    MacFileValueName, PropertiesKey(title), QString::fromLatin1(value.typeName()))};
    return {value.toString(), std::nullopt};
}

void WriteMacFileSetting(const QString &title, const QString &path)
{
    const auto settings = OpenProperties(title);
    settings->setValue(MacFileValueName, path);
    settings->sync();
}
