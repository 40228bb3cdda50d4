// The Options dialog: its layout and tab order, and OK and Cancel as Execute reports them.
#include "gui/options/optionsform.h"
#include "gui/widgets/filenameedit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Runs `step` on the Options dialog once it is shown modally.
void OnDialog(const std::function<void(TOptionsForm &)> &step)
{
    // A zero-delay timer lets OnDialog return at once; the step then runs from the event loop the
    // modal dialog spins. So OnDialog must be called before the dialog is opened, because the
    // opening call does not return until the dialog closes.
    QTimer::singleShot(0, [step] {
        auto *form = qobject_cast<TOptionsForm *>(QApplication::activeModalWidget());
        // QVERIFY returns from this lambda, not from the test function, so a failure skips the
        // step.
        QVERIFY(form);
        step(*form);
    });
}

} // namespace

// QTest runs each private slot as a test, and feeds the rows of each *_data slot one by one to the
// slot of the same name.
class TestOptionsForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void layout();
    void tabOrder();
    void execute_data();
    void execute();
    void language_data();
    void language();
};

// Compares against fixed pixel sizes and positions, so any change to the form's layout must update
// these numbers too.
void TestOptionsForm::layout()
{
    TOptionsForm form;
    QCOMPARE(form.objectName(), u"OptionsForm"_s);
    QCOMPARE(form.windowTitle(), u"Options"_s);
    QCOMPARE(form.size(), QSize(549, 205));
    const auto *label = form.findChild<QLabel *>(u"Label1"_s);
    QVERIFY(label);
    QCOMPARE(label->text(), u"MAC File"_s);
    QCOMPARE(label->pos(), QPoint(16, 32));
    const auto *edit = form.findChild<TFileNameEdit *>(u"MACFile"_s);
    QVERIFY(edit);
    QCOMPARE(edit->geometry(), QRect(128, 28, 385, 23));
    QCOMPARE(edit->BrowseButton()->width(), 23);
    const auto *ok = form.findChild<QPushButton *>(u"Button2"_s);
    const auto *cancel = form.findChild<QPushButton *>(u"Button1"_s);
    QVERIFY(ok && cancel);
    // Removing '&' drops the mnemonic marker, so the check holds whichever letter is the
    // accelerator.
    QCOMPARE(ok->text().remove(u'&'), u"OK"_s);
    QCOMPARE(ok->geometry(), QRect(360, 164, 75, 25));
    // Being the default button is what lets Return accept the dialog in the ok_enter_is_default
    // row of execute.
    QVERIFY(ok->isDefault());
    QCOMPARE(cancel->text().remove(u'&'), u"Cancel"_s);
    QCOMPARE(cancel->geometry(), QRect(448, 164, 75, 25));
    const auto *languageLabel = form.findChild<QLabel *>(u"LanguageLabel"_s);
    const auto *language = form.findChild<QComboBox *>(u"LanguageCombo"_s);
    QVERIFY(languageLabel && language);
    QCOMPARE(languageLabel->text(), u"Language"_s);
    // The buddy makes the label's mnemonic move focus to the combo.
    QCOMPARE(languageLabel->buddy(), language);
    QStringList names;
    for (int i = 0; i < language->count(); ++i)
        names.append(language->itemText(i));
    // Item order is index order, and language_data relies on it: 0 is System, 2 Deutsch, 3
    // Français, 4 Español and 5 Italiano.
    QCOMPARE(names, (QStringList{u"System"_s, u"English"_s, u"Deutsch"_s, u"Français"_s,
                                 u"Español"_s, u"Italiano"_s}));
    QCOMPARE(form.findChild<QLabel *>(u"LanguageNote"_s)->text(),
             u"The language changes at the next start."_s);
    const auto *technicianLabel = form.findChild<QLabel *>(u"LabelTechnician"_s);
    const auto *technician = form.findChild<QLineEdit *>(u"Technician"_s);
    QVERIFY(technicianLabel && technician);
    QCOMPARE(technicianLabel->text(), u"Technician"_s);
    QCOMPARE(technicianLabel->buddy(), technician);
    QCOMPARE(technician->geometry(), QRect(128, 64, 385, 23));
    QCOMPARE(technician->accessibleName(), u"Technician"_s);
}

// Focus starts on OK and passes through six stops before it wraps back to OK. The file-name edit
// gives two of them, its inner edit and its browse button.
void TestOptionsForm::tabOrder()
{
    TOptionsForm form;
    form.show();
    // Key clicks only move focus in the active window, so the test waits for activation first.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto *ok = form.findChild<QPushButton *>(u"Button2"_s);
    auto *cancel = form.findChild<QPushButton *>(u"Button1"_s);
    auto *edit = form.findChild<TFileNameEdit *>(u"MACFile"_s);
    QCOMPARE(QApplication::focusWidget(), ok);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), cancel);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), edit->Edit());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), edit->BrowseButton());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form.findChild<QLineEdit *>(u"Technician"_s));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form.findChild<QComboBox *>(u"LanguageCombo"_s));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), ok);
}

// Execute reports 1 when OK or Return closes the dialog and 2 for Cancel or Escape. after is the
// MacFileName left in the values: the typed text when accepted, the value passed in when
// cancelled.
void TestOptionsForm::execute_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("button"); // Button2 OK, Button1 Cancel, Escape
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("after");
    QTest::newRow("ok_new_path") << u"/srv/labels/macs.txt"_s << u"Button2"_s << 1
                                 << u"/srv/labels/macs.txt"_s;
    // Not validated: an empty path or one of a file that does not exist is taken.
    QTest::newRow("ok_empty") << QString() << u"Button2"_s << 1 << QString();
    QTest::newRow("ok_enter_is_default") << u"x.txt"_s << u"Return"_s << 1 << u"x.txt"_s;
    QTest::newRow("cancel") << u"/srv/other.txt"_s << u"Button1"_s << 2 << u"/old/macs.txt"_s;
    QTest::newRow("cancel_escape") << u"/srv/other.txt"_s << u"Escape"_s << 2 << u"/old/macs.txt"_s;
}

// The step first records the file name the form shows. It then empties the field with select-all
// and Delete, so the typed text replaces the old path instead of being appended.
void TestOptionsForm::execute()
{
    QFETCH(QString, typed);
    QFETCH(QString, button);
    QFETCH(int, result);
    QFETCH(QString, after);

    QString shown;
    // Capturing by reference works because the step runs inside Execute, while these locals are
    // still alive.
    OnDialog([&](TOptionsForm &form) {
        shown = form.MacFileName();
        auto *edit = form.findChild<TFileNameEdit *>(u"MACFile"_s)->Edit();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, typed);
        if (button == u"Return")
            QTest::keyClick(edit, Qt::Key_Return);
        else if (button == u"Escape")
            QTest::keyClick(edit, Qt::Key_Escape);
        else
            QTest::mouseClick(form.findChild<QPushButton *>(button), Qt::LeftButton);
    });
    // The fields are MacFileName, Technician and Language, in that order. The language test fills
    // the third one the same way.
    TOptionsValues values{u"/old/macs.txt"_s, u"Ann"_s, QString()};
    QCOMPARE(TOptionsForm::Execute(nullptr, values), result);
    // Holds for every row: the form shows the value passed in before anything is typed, whichever
    // button then closes it.
    QCOMPARE(shown, u"/old/macs.txt"_s);
    QCOMPARE(values.MacFileName, after);
    // The step never types into the Technician field, so its value must come back unchanged even
    // after OK.
    QCOMPARE(values.Technician, u"Ann"_s);
}

// shownIndex is the combo index the form opens on for the stored code, in the item order checked
// in layout. An empty code stands for System (index 0) and is stored back as an empty string;
// index 1 stores "en".
void TestOptionsForm::language_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("shownIndex");
    QTest::addColumn<int>("chosenIndex"); // -1: Cancel
    QTest::addColumn<QString>("after");
    QTest::newRow("system_to_deutsch") << QString() << 0 << 2 << u"de"_s;
    QTest::newRow("italiano_to_system") << u"it"_s << 5 << 0 << QString();
    QTest::newRow("francais_kept") << u"fr"_s << 3 << 3 << u"fr"_s;
    QTest::newRow("cancel_keeps_it") << u"es"_s << 4 << -1 << u"es"_s;
    // A code this build does not know, from a hand-edited file, shows as System.
    QTest::newRow("unknown_shows_system") << u"xx"_s << 0 << 1 << u"en"_s;
}

// The step reads the index the combo opened on, then either cancels or picks chosenIndex and
// clicks OK.
void TestOptionsForm::language()
{
    QFETCH(QString, before);
    QFETCH(int, shownIndex);
    QFETCH(int, chosenIndex);
    QFETCH(QString, after);

    int shown = -1;
    OnDialog([&](TOptionsForm &form) {
        auto *combo = form.findChild<QComboBox *>(u"LanguageCombo"_s);
        shown = combo->currentIndex();
        if (chosenIndex < 0) {
            // With its popup closed, the combo leaves Escape to the dialog, which the test expects
            // to be taken as Cancel.
            QTest::keyClick(combo, Qt::Key_Escape);
            return;
        }
        combo->setCurrentIndex(chosenIndex);
        QTest::mouseClick(form.findChild<QPushButton *>(u"Button2"_s), Qt::LeftButton);
    });
    TOptionsValues values{QString(), QString(), before};
    // The same result codes as in execute: 2 when cancelled, 1 when accepted.
    QCOMPARE(TOptionsForm::Execute(nullptr, values), chosenIndex < 0 ? 2 : 1);
    QCOMPARE(shown, shownIndex);
    QCOMPARE(values.Language, after);
}

QTEST_MAIN(TestOptionsForm)
#include "test_optionsform.moc"
