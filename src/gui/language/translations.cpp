#include "gui/language/translations.h"

#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace {

// Where the build embeds the window's translations.
constexpr QStringView TranslationsFolder = u":/i18n";

// The core library's texts that the window shows: the states and outcomes of its runs, the
// grid's column titles and the messages its dialogs pass on. The core library stays without Qt's
// translation machinery, as the command line prints these texts in English; this list only
// lets lupdate find them.
[[maybe_unused]] constexpr const char *CoreTexts[] = {
    // column titles
    QT_TRANSLATE_NOOP("TCoreText", "Name"),
    QT_TRANSLATE_NOOP("TCoreText", "Type"),
    QT_TRANSLATE_NOOP("TCoreText", "IP Address"),
    QT_TRANSLATE_NOOP("TCoreText", "MAC Address"),
    // an upgrade's states
    QT_TRANSLATE_NOOP("TCoreText", "Waiting"),
    QT_TRANSLATE_NOOP("TCoreText", "Sending"),
    QT_TRANSLATE_NOOP("TCoreText", "Waiting end of programming"),
    QT_TRANSLATE_NOOP("TCoreText", "Restarting"),
    QT_TRANSLATE_NOOP("TCoreText", "Skipped"),
    QT_TRANSLATE_NOOP("TCoreText", "Verified"),
    QT_TRANSLATE_NOOP("TCoreText", "Unexpected version"),
    QT_TRANSLATE_NOOP("TCoreText", "Back"),
    QT_TRANSLATE_NOOP("TCoreText", "Unchanged"),
    QT_TRANSLATE_NOOP("TCoreText", "Not seen again"),
    QT_TRANSLATE_NOOP("TCoreText", "Failed"),
    QT_TRANSLATE_NOOP("TCoreText", "Sent"),
    QT_TRANSLATE_NOOP("TCoreText", "Not started"),
    // an upgrade's notes that name nothing of the device
    QT_TRANSLATE_NOOP("TCoreText", "No file chosen."),
    QT_TRANSLATE_NOOP("TCoreText", "The run was stopped before its turn."),
    QT_TRANSLATE_NOOP("TCoreText", "Not verified: the run was cancelled."),
    QT_TRANSLATE_NOOP("TCoreText", "The upload could not be started."),
    QT_TRANSLATE_NOOP("TCoreText", "Not verified after the restart."),
    // the caution before a firmware upgrade
    QT_TRANSLATE_NOOP("TCoreText",
                      "CAUTION: You selected the function to update the firmware.\r\n"
                      "By updating your firmware, your are taking a risk of flash failure.\r\n"
                      "\r\n"
                      "If your firmware is working stable, and there are no major bugs\r\n"
                      "that had been fixed by a later revision, we recommend that you\r\n"
                      "DO NOT try to upgrade your current version."),
    // a settings change's and a replacement's outcomes
    QT_TRANSLATE_NOOP("TCoreText", "Applied"),
    QT_TRANSLATE_NOOP("TCoreText", "Not confirmed"),
    QT_TRANSLATE_NOOP("TCoreText", "Confirming"),
    QT_TRANSLATE_NOOP("TCoreText", "Replaced"),
    // marks and messages
    QT_TRANSLATE_NOOP("TCoreText", "Address conflict"),
    QT_TRANSLATE_NOOP("TCoreText", "MAC Address already in use!"),
    QT_TRANSLATE_NOOP("TCoreText", "Device not responding"),
    QT_TRANSLATE_NOOP("TCoreText", "File %s not found!"),
    QT_TRANSLATE_NOOP("TCoreText", "Transfert Error: %s"),
    QT_TRANSLATE_NOOP("TCoreText", "Connection Error: %s"),
    QT_TRANSLATE_NOOP("TCoreText", "%s : Logins must be different!"),
    QT_TRANSLATE_NOOP("TCoreText", "Verify Error"),
    QT_TRANSLATE_NOOP("TCoreText", "Config file not compatible with destination device"),
    QT_TRANSLATE_NOOP("TCoreText", "File must be *.image.bin or *.rom.bin"),
    QT_TRANSLATE_NOOP("TCoreText", "File must be *.bin"),
    QT_TRANSLATE_NOOP("TCoreText", "File must be *.bin or *.cfg"),
    QT_TRANSLATE_NOOP("TCoreText", "File must be *.zip or *.gz"),
};

bool IsSourceLanguage(const QString &uiLanguage)
{
    return uiLanguage == u"en"_s || uiLanguage.startsWith(u"en-"_s) || uiLanguage == u"C"_s;
}

void Install(std::unique_ptr<QTranslator> translator)
{
    QCoreApplication::installTranslator(translator.get());
    // The application keeps it for the rest of the run.
    translator.release()->setParent(QCoreApplication::instance());
}

} // namespace

QList<TLanguageChoice> LanguageChoices()
{
    return {{QString(), QCoreApplication::translate("TOptionsForm", "System")},
            {u"en"_s, u"English"_s},
            {u"de"_s, u"Deutsch"_s},
            {u"fr"_s, u"Français"_s},
            {u"es"_s, u"Español"_s},
            {u"it"_s, u"Italiano"_s}};
}

QLocale LanguageLocale(const QString &code)
{
    return code.isEmpty() ? QLocale::system() : QLocale(code);
}

QString TranslationLanguage(const QString &code)
{
    // The first language of the user's list that the window speaks; English, its source, ends
    // the search, so that a later language of the list does not win over it.
    for (QString language : LanguageLocale(code).uiLanguages()) {
        if (IsSourceLanguage(language))
            return {};
        language.replace(u'-', u'_');
        QTranslator probe;
        if (probe.load(u"marivolen_"_s + language, TranslationsFolder.toString()))
            return probe.language();
    }
    return {};
}

QString InstallTranslations(const QString &code)
{
    if (!code.isEmpty())
        QLocale::setDefault(LanguageLocale(code));
    const QString language = TranslationLanguage(code);
    if (language.isEmpty())
        return {};
    auto own = std::make_unique<QTranslator>();
    if (!own->load(u"marivolen_"_s + language, TranslationsFolder.toString()))
        return {};
    Install(std::move(own));
    // Qt's own texts, the buttons of message boxes and the file dialog; a system without them
    // shows those in English.
    auto qt = std::make_unique<QTranslator>();
    if (qt->load(u"qtbase_"_s + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        Install(std::move(qt));
    return language;
}

QString TCoreText::Translated(const QString &text)
{
    return tr(text.toUtf8().constData());
}
