#pragma once

#include <QString>

// The window's language beside the program's other settings: the value "Language", a language
// code ("de", "fr", ...) or empty for the system's language. The window reads it once at start.
inline constexpr QStringView LanguageValueName = u"Language";

// Empty when none was chosen, or the value is not a text.
QString ReadLanguageSetting(const QString &title);
// Unwritable settings are ignored, as the MAC log's path is.
void WriteLanguageSetting(const QString &title, const QString &code);
