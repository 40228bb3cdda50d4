#pragma once

#include <QCoreApplication>
#include <QList>
#include <QLocale>
#include <QString>

// The languages the window is translated into, as the Options dialog offers them: an empty code
// follows the system, "en" keeps the source texts.
struct TLanguageChoice
{
    QString Code;
    QString Name; // in its own language, so that anyone finds theirs
};

QList<TLanguageChoice> LanguageChoices();

// The locale whose language and formats the window uses for a language setting.
QLocale LanguageLocale(const QString &code);

// The language of the window's translation that `code` selects ("de", "fr", ...), or empty when
// the window stays in its source texts.
QString TranslationLanguage(const QString &code);

// Loads the window's translation and Qt's own for `code` (see LanguageChoices) and makes its
// locale the default for dates and numbers. Returns the language loaded, or empty when the
// window stays in its source texts. Call once, before any window exists.
QString InstallTranslations(const QString &code);

// The window's texts that the core library makes, in the window's language; a text without a
// translation is returned as it is.
class TCoreText
{
    Q_DECLARE_TR_FUNCTIONS(TCoreText)

public:
    static QString Translated(const QString &text);
};
