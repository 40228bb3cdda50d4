// The window in German: the language setting and the system's language pick the translation,
// the main window and every dialog show German texts, and the translated texts fit the
// dialogs laid out at fixed sizes.
#include "../mainwindow/formmainharness.h"

#include "core/settings/languagesetting.h"
#include "gui/branding/formabout.h"
#include "gui/config/configform.h"
#include "gui/config/configuredevicesform.h"
#include "gui/language/translations.h"
#include "gui/options/optionsform.h"
#include "gui/upgrade/formwarning.h"
#include "gui/upgrade/upgradedevicesform.h"
#include "gui/upgrade/upgradeform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

struct TShownDialog
{
    QString Title;
    QStringList Texts; // of its labels and buttons
    QStringList Cut;   // the labels and buttons whose text does not fit them
};

// What a widget shows of its text; empty for one without.
QString ShownText(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    return {};
}

TShownDialog Inspect(QWidget *dialog)
{
    TShownDialog shown{dialog->windowTitle(), {}, {}};
    for (QWidget *child : dialog->findChildren<QWidget *>()) {
        const QString text = ShownText(child);
        if (text.isEmpty() || !child->isVisibleTo(dialog))
            continue;
        shown.Texts.append(text);
        // Glyphs such as the address control's dots and a browse button's "..." are the same in
        // every language.
        if (!text.contains(QRegularExpression(u"\\w{2}"_s)))
            continue;
        const auto *label = qobject_cast<const QLabel *>(child);
        // A label that wraps grows downwards in its layout; only one line can be cut short.
        if (label && label->wordWrap())
            continue;
        QSize needed = child->sizeHint();
        // A push button's size hint has the style's least width, not its text's: its text must
        // fit inside the frame, with a little room either side.
        if (const auto *button = qobject_cast<const QPushButton *>(child)) {
            const int frame =
                button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
            QString shownText = button->text();
            shownText.remove(QRegularExpression(u"&(?!&)"_s));
            needed = QSize(button->fontMetrics().horizontalAdvance(shownText) + 2 * frame + 4,
                           button->fontMetrics().height());
        }
        if (needed.width() > child->width() || needed.height() > child->height())
            shown.Cut.append(u"%1 \"%2\": needs %3x%4, has %5x%6"_s.arg(child->objectName(), text)
                                 .arg(needed.width())
                                 .arg(needed.height())
                                 .arg(child->width())
                                 .arg(child->height()));
    }
    return shown;
}

// Runs `open`, which shows a dialog modally, and inspects the dialog before closing it.
TShownDialog InspectModal(const std::function<void()> &open)
{
    TShownDialog shown;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        seen = true;
        shown = Inspect(dialog);
        if (auto *box = qobject_cast<QDialog *>(dialog))
            box->reject();
        else
            dialog->close();
    });
    open();
    if (!seen)
        qWarning("no modal dialog was shown");
    return shown;
}

TInfo Device(const QString &ip, quint64 mac)
{
    TInfo device;
    device.IPAddress = ip;
    device.MAC = mac;
    return device;
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void translationLanguage_data();
    void translationLanguage();
    void qtOwnTexts();
    void mainWindow();
    void dialogs_data();
    void dialogs();
};

void TestTranslations::translationLanguage_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("language");
    // LANGUAGE=de is the system's language here.
    QTest::newRow("system") << QString() << u"de"_s;
    QTest::newRow("english_over_the_system") << u"en"_s << QString();
    QTest::newRow("deutsch") << u"de"_s << u"de"_s;
    QTest::newRow("francais") << u"fr"_s << u"fr"_s;
    QTest::newRow("espanol") << u"es"_s << u"es"_s;
    QTest::newRow("italiano") << u"it"_s << u"it"_s;
    QTest::newRow("unknown_stays_english") << u"pt"_s << QString();
}

void TestTranslations::translationLanguage()
{
    QFETCH(QString, setting);
    QFETCH(QString, language);
    QCOMPARE(TranslationLanguage(setting), language);
}

void TestTranslations::qtOwnTexts()
{
    // The buttons of Qt's message boxes come from Qt's own translation.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"Abbrechen"_s);
    QCOMPARE(QLocale().decimalPoint(), u","_s);
}

void TestTranslations::mainWindow()
{
    TFormMainHarness harness;
    QVERIFY(harness.Show());
    QStringList menus;
    for (QAction *menu : harness.Window->menuBar()->actions())
        menus.append(menu->text());
    QCOMPARE(menus, (QStringList{u"&Datei"_s, u"&Ansicht"_s, u"&Hilfe"_s}));
    QCOMPARE(harness.Action("ActionScan")->text().remove(u'&'), u"Scannen"_s);
    QCOMPARE(harness.Action("ActionConfig")->text().remove(u'&'), u"Konfigurieren"_s);

    QStringList headers;
    const QAbstractItemModel *model = harness.Grid()->model();
    for (int column = 0; column < model->columnCount(); ++column)
        headers.append(model->headerData(column, Qt::Horizontal).toString());
    QCOMPARE(headers.mid(0, 6), (QStringList{u"Name"_s, u"Typ"_s, u"IP-Adresse"_s, u"MAC-Adresse"_s,
                                             u"Status"_s, u"Hinweis"_s}));
}

namespace {

struct TDialogCase
{
    const char *Name;
    std::function<void()> Open;
    QString Title; // in German
    QString Text;  // one of its texts, in German
};

QList<TDialogCase> DialogCases()
{
    const QList<TInfo> two{Device(u"10.0.0.5"_s, 0x0012345678ABull),
                           Device(u"10.0.0.6"_s, 0x0012345678ACull)};
    return {
        {"options",
         [] {
             TOptionsValues values{QString(), QString(), u"de"_s};
             TOptionsForm::Execute(nullptr, values);
         },
         u"Optionen"_s, u"Sprache"_s},
        {"properties",
         [two] {
             TConfigForm form;
             TInfo device = two.first();
             form.Execute(device);
         },
         u"Eigenschaften"_s, u"Subnetzmaske :"_s},
        {"upgrade",
         [two] {
             TUpgradeForm form;
             form.Execute(two.first());
         },
         u"Upgrade"_s, u"Upgrade-Datei"_s},
        {"upgrade_devices",
         [two] {
             TUpgradeDevicesForm form;
             form.Execute(two);
         },
         u"Geräte aktualisieren (2)"_s, u"Jedes Gerät nach dem Neustart verifizieren"_s},
        {"configure_devices",
         [two] {
             TConfigureDevicesForm form;
             form.Execute(two, two);
         },
         u"Geräte konfigurieren (2)"_s, u"Anwenden"_s},
        {"warning", [] { TFormWarning::Confirm(nullptr); }, u"Warnung"_s, u"Zurück"_s},
        {"about",
         [] {
             TFormAbout about(nullptr, {u"marivolen"_s, [](const QUrl &) { return true; }, {}});
             about.Execute();
         },
         u" Info ..."_s, u"OK"_s},
    };
}

} // namespace

void TestTranslations::dialogs_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<std::function<void()>>("open");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    // German is checked word for word; the other languages only for texts that fit.
    for (const QString &language : {u"de"_s, u"fr"_s, u"es"_s, u"it"_s}) {
        for (const TDialogCase &dialog : DialogCases()) {
            const bool german = language == u"de";
            QTest::addRow("%s_%s", qPrintable(language), dialog.Name)
                << language << dialog.Open << (german ? dialog.Title : QString())
                << (german ? dialog.Text : QString());
        }
    }
}

void TestTranslations::dialogs()
{
    QFETCH(QString, language);
    QFETCH(std::function<void()>, open);
    QFETCH(QString, title);
    QFETCH(QString, text);
    // Over the German one installed at start; the dialogs are made anew in this language.
    QTranslator translator;
    if (language != u"de") {
        QVERIFY(translator.load(u":/i18n/marivolen_"_s + language));
        QCoreApplication::installTranslator(&translator);
    }
    const TShownDialog shown = InspectModal(open);
    QCoreApplication::removeTranslator(&translator);
    if (!title.isEmpty()) {
        QCOMPARE(shown.Title, title);
        QVERIFY2(shown.Texts.contains(text), qPrintable(shown.Texts.join(u" | "_s)));
    }
    QVERIFY2(shown.Cut.isEmpty(), qPrintable(shown.Cut.join(u"\n"_s)));
}

int main(int argc, char *argv[])
{
    // The system's language as a German technician's desktop sets it.
    qputenv("LANGUAGE", "de");
    QApplication app(argc, argv);
    QTemporaryDir settings;
    SandboxUserSettings(settings);
    // Deutsch chosen in Options, read at start as the program reads it.
    WriteLanguageSetting(QCoreApplication::applicationName(), u"de"_s);
    if (InstallTranslations(ReadLanguageSetting(QCoreApplication::applicationName())) != u"de")
        qFatal("the German translation was not loaded");
    TestTranslations test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_translations.moc"
