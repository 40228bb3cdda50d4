/*
 * Tests the about box by running TFormAbout::Execute and acting on the dialog from a zero-delay
 * timer that fires inside its modal loop. ExecuteWith schedules that callback and always closes
 * the box afterwards. Record copies the texts, geometry and visibility of the labels, the
 * separator and the OK button into TShown, which the assertions read after the loop returns. The
 * tests compare the texts with the version block and the edition settings, and the gaps with the
 * layout rules. They also check the keys that close the box and link clicks, which go through the
 * OpenUrl and ShowError services.
 */
#include "gui/branding/aboutlayout.h"
#include "gui/branding/formabout.h"

#include "core/branding/edition.h"
#include "core/branding/versioninfo.h"

#include <QApplication>
#include <QDialog>
#include <QEnterEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// What the box showed while it was open: it is gone once Execute returns.
struct TShown
{
    QString Caption;
    QSize Size;
    // Keyed by object name; a later widget with the same name overwrites an earlier one.
    QMap<QString, QString> Texts;
    QMap<QString, QRect> Places;
    QMap<QString, bool> Visible;
    bool TitleBold = false;
    bool ButtonIsDefault = false;
};

QDialog *OpenBox()
{
    // Null when no modal widget is open or when it is not a QDialog.
    return qobject_cast<QDialog *>(QApplication::activeModalWidget());
}

// Runs Execute; `whileOpen` acts on the open box and must close it.
bool ExecuteWith(TFormAbout &about, const std::function<void(QDialog *)> &whileOpen)
{
    // A zero-delay single shot runs only once an event loop processes events, here the modal loop
    // Execute starts, so the box is already open when the lambda runs.
    QTimer::singleShot(0, [whileOpen] {
        QDialog *dialog = OpenBox();
        if (!dialog) {
            qWarning("the about box did not open");
            return;
        }
        whileOpen(dialog);
        // A check that left it open must not hang the test.
        if (QDialog *stillOpen = OpenBox())
            stillOpen->done(QDialog::Rejected);
    });
    // The tests require true here even when the box was closed with Escape.
    return about.Execute();
}

TShown Record(QDialog *dialog)
{
    TShown shown;
    shown.Caption = dialog->windowTitle();
    shown.Size = dialog->size();
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        shown.Texts[label->objectName()] = label->text();
        shown.Places[label->objectName()] = label->geometry();
        // isHidden reflects an explicit hide, not whether the parent is currently shown, so a
        // label the box chose to hide reads false.
        shown.Visible[label->objectName()] = !label->isHidden();
    }
    // If more than one child were named Separator, the last one found would win.
    for (QWidget *widget : dialog->findChildren<QWidget *>(u"Separator"_s))
        shown.Places[u"Separator"_s] = widget->geometry();
    if (auto *ok = dialog->findChild<QPushButton *>(u"OkButton"_s)) {
        shown.Texts[u"OkButton"_s] = ok->text();
        shown.Places[u"OkButton"_s] = ok->geometry();
        shown.ButtonIsDefault = ok->isDefault();
    }
    if (auto *title = dialog->findChild<QLabel *>(u"TitleLabel"_s))
        shown.TitleBold = title->font().bold();
    return shown;
}

// QRect::bottom() is top + height - 1, hence the +1. Example: above at top 10, height 16 has
// bottom 25, so a widget below at top 30 gives a gap of 4.
int BottomGap(const QRect &above, const QRect &below)
{
    return below.top() - (above.bottom() + 1);
}

} // namespace

class TestFormAbout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsTheProgramsTexts();
    void emptyLinksTakeNoSpace();
    void keysClose_data();
    void keysClose();
    void links_data();
    void links();
};

// The texts are those of the test program's own version block and of the edition its build
// number selects, as in the real program.
void TestFormAbout::showsTheProgramsTexts()
{
    InitBranding();
    const TVersionInfo version;
    QVERIFY(version.FileVersion != VersionInfoNotAvailable);
    const TEditionSettings &edition = Edition();
    QVERIFY(!edition.BrandLink.isEmpty());

    QWidget owner;
    TFormAbout about(&owner, {u"Tools & Co"_s, {}, {}});
    TShown shown;
    QVERIFY(ExecuteWith(about, [&shown](QDialog *dialog) {
        shown = Record(dialog);
        QTest::keyClick(dialog, Qt::Key_Escape);
    }));

    QCOMPARE(shown.Caption, u" About ..."_s);
    QCOMPARE(shown.Texts[u"TitleLabel"_s], u"Tools & Co"_s);
    QVERIFY(shown.TitleBold);
    QCOMPARE(shown.Texts[u"VersionLabel"_s], u"Version "_s + version.FileVersion);
    QCOMPARE(shown.Texts[u"DescriptionLabel"_s], version.FileDescription);
    QCOMPARE(shown.Texts[u"CopyrightLabel"_s], version.LegalCopyright);
    QCOMPARE(shown.Texts[u"LinkLabel"_s], edition.BrandLink);
    QCOMPARE(shown.Texts[u"MailLabel"_s], edition.BrandMail);
    QCOMPARE(shown.Texts[u"OkButton"_s], u"OK"_s);
    QVERIFY(shown.ButtonIsDefault);

    // The expected width is derived the same way the box does it: from the owner's screen logical
    // DPI, rounded to an integer.
    const int ppi = qRound(owner.screen()->logicalDotsPerInch());
    QCOMPARE(shown.Size.width(), AboutDialogWidth(ppi));
    QCOMPARE(shown.Places[u"Icon"_s], QRect(13, 13, 32, 32));
    const QRect versionPlace = shown.Places[u"VersionLabel"_s];
    QCOMPARE(versionPlace.left(), 60);
    QCOMPARE(versionPlace.width(), shown.Size.width() - 70);
    QVERIFY(versionPlace.top() >= 66);
    // The version line sits at least 66 down and at least 10 pixels below the title, matching the
    // layout rules.
    QCOMPARE(BottomGap(shown.Places[u"TitleLabel"_s], versionPlace) >= 10, true);
    // The separator sits 6 + 5 below the last visible text line, here the mail link.
    QCOMPARE(BottomGap(shown.Places[u"MailLabel"_s], shown.Places[u"Separator"_s]), 6 + 5);
    const QRect ok = shown.Places[u"OkButton"_s];
    QCOMPARE(ok.right() + 1, shown.Size.width() - 6);
    // The OK button keeps 6 pixels to the right edge and 6 to the bottom edge.
    QCOMPARE(ok.bottom() + 1 + 6, shown.Size.height());
}

void TestFormAbout::emptyLinksTakeNoSpace()
{
    // The edition for build "2" is checked to have no link or mail, and SetEdition makes the box
    // use it.
    TEditionSettings edition = EditionForBuild(u"2"_s);
    QVERIFY(edition.BrandLink.isEmpty() && edition.BrandMail.isEmpty());
    SetEdition(edition);

    QWidget owner;
    TFormAbout about(&owner);
    TShown shown;
    QVERIFY(ExecuteWith(about, [&shown](QDialog *dialog) {
        shown = Record(dialog);
        QTest::keyClick(dialog, Qt::Key_Escape);
    }));
    QVERIFY(!shown.Visible[u"LinkLabel"_s]);
    QVERIFY(!shown.Visible[u"MailLabel"_s]);
    QCOMPARE(BottomGap(shown.Places[u"CopyrightLabel"_s], shown.Places[u"Separator"_s]), 6 + 5);
}

void TestFormAbout::keysClose_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("escape") << int(Qt::Key_Escape);
    QTest::newRow("return") << int(Qt::Key_Return);
    QTest::newRow("enter") << int(Qt::Key_Enter);
}

void TestFormAbout::keysClose()
{
    QFETCH(int, key);
    QWidget owner;
    TFormAbout about(&owner);
    bool closedByKey = false;
    QVERIFY(ExecuteWith(about, [key, &closedByKey](QDialog *dialog) {
        QTest::keyClick(dialog, Qt::Key(key));
        // This is read right after the key, inside the callback, so the fallback done() in
        // ExecuteWith cannot make the check pass.
        closedByKey = OpenBox() == nullptr;
    }));
    QVERIFY(closedByKey);
    // Nothing of the box survives its closing.
    QVERIFY(owner.findChildren<QDialog *>().isEmpty());
}

void TestFormAbout::links_data()
{
    QTest::addColumn<bool>("opens");
    QTest::newRow("ok_opened") << true;
    QTest::newRow("error_no_browser") << false;
}

void TestFormAbout::links()
{
    QFETCH(bool, opens);
    TEditionSettings edition = EditionForBuild(u"0"_s);
    edition.BrandLink = u"https://one.example/"_s;
    // Two different URLs let the recorded order show which label opened which.
    edition.BrandMail = u"https://two.example/path"_s;
    SetEdition(edition);

    QList<QUrl> opened;
    QStringList errors;
    TFormAboutServices services;
    // The return value tells the box whether opening worked; false drives the error path.
    services.OpenUrl = [&opened, opens](const QUrl &url) {
        opened << url;
        return opens;
    };
    services.ShowError = [&errors](QWidget *, const QString &text) { errors << text; };
    QWidget owner;
    TFormAbout about(&owner, services);

    bool underlinedOnEnter = false;
    bool plainOnLeave = false;
    QVERIFY(ExecuteWith(about, [&](QDialog *dialog) {
        auto *mail = dialog->findChild<QLabel *>(u"MailLabel"_s);
        // Enter and Leave events are sent straight to the mail label to mimic hovering; the
        // underline must appear on enter and go on leave.
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(mail, &enter);
        underlinedOnEnter = mail->font().underline();
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(mail, &leave);
        plainOnLeave = !mail->font().underline();
        QTest::mouseClick(mail, Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QLabel *>(u"LinkLabel"_s), Qt::LeftButton);
        // A click elsewhere opens nothing.
        QTest::mouseClick(dialog->findChild<QLabel *>(u"CopyrightLabel"_s), Qt::LeftButton);
        QTest::keyClick(dialog, Qt::Key_Escape);
    }));

    QVERIFY(underlinedOnEnter);
    QVERIFY(plainOnLeave);
    QCOMPARE(opened, (QList<QUrl>{QUrl(edition.BrandMail), QUrl(edition.BrandLink)}));
    if (opens) {
        QVERIFY(errors.isEmpty());
    } else {
        // Each failed open reports one error, and the first names the mail URL that failed.
        QCOMPARE(errors.size(), 2);
        QVERIFY(errors[0].contains(edition.BrandMail));
    }
}

QTEST_MAIN(TestFormAbout)

#include "test_formabout.moc"
