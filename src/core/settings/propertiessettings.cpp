#include "core/settings/propertiessettings.h"

using namespace Qt::StringLiterals;

QString PropertiesSettingsKey(const QString &title)
{
    return u"Software\\"_s + title + u"\\Properties"_s;
}

std::unique_ptr<QSettings> OpenPropertiesSettings(const QString &title)
{
#ifdef Q_OS_WIN
    return std::make_unique<QSettings>(u"HKEY_CURRENT_USER\\"_s + PropertiesSettingsKey(title),
                                       QSettings::NativeFormat);
#else
    auto settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                u"Software"_s, title);
    // Only the user's own file: the system-wide fallbacks are not the user's settings.
    settings->setFallbacksEnabled(false);
    settings->beginGroup(u"Properties"_s);
    return settings;
#endif
}
