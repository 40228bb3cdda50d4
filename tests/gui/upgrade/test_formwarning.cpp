// The warning before a firmware upgrade: its text, sign and buttons, and that every way out
// but "Upgrade" means Return.
#include "gui/upgrade/formwarning.h"

#include "core/upgrade/firmwarewarning.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

class TestFormWarning : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void layout();
    void answers_data();
    void answers();
};

// Checks the design geometry, shifted only by the label's growth, plus the text, the sign and the
// buttons.
void TestFormWarning::layout()
{
    TFormWarning form;
    QCOMPARE(form.windowTitle(), u"Warning"_s);
    QCOMPARE(form.font().pixelSize(), 11);

    // The design size, grown only as far as the font in use needs to show every line whole.
    auto *text = form.findChild<QLabel *>(u"Label1"_s);
    QCOMPARE(text->pos(), QPoint(88, 8));
    QVERIFY(text->width() >= 296 && text->height() >= 78);
    // How far the label outgrew its 296 x 78 design; the form and both buttons move by the same
    // amount. For example, a 310 x 78 label gives (14, 0), a 408 x 135 form and Upgrade at x 242.
    const QSize grown = text->size() - QSize(296, 78);
    QCOMPARE(form.size(), QSize(394, 135) + grown);
    QVERIFY(text->alignment().testFlag(Qt::AlignHCenter));
    const QStringList lines = text->text().split(u'\n');
    for (const QString &line : lines)
        QVERIFY2(text->fontMetrics().horizontalAdvance(line) <= text->width(), qPrintable(line));
    QVERIFY(lines.size() * text->fontMetrics().lineSpacing() <= text->height());
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines.at(0), u"CAUTION: You selected the function to update the firmware."_s);
    QCOMPARE(lines.at(2), QString());
    QCOMPARE(lines.at(5), u"DO NOT try to upgrade your current version."_s);
    // The label holds the shared warning text with carriage returns stripped, so it splits into
    // six lines on '\n' alone.
    QCOMPARE(text->text(), FirmwareWarningText().remove(u'\r'));

    // A yellow sign on a transparent ground, 32 x 32.
    auto *image = form.findChild<QLabel *>(u"Image1"_s);
    QCOMPARE(image->geometry(), QRect(24, 24, 32, 32));
    const QImage sign = image->pixmap().toImage();
    // Divided by the device pixel ratio so the check also holds on high-DPI screens; the sample
    // point below is scaled the same way.
    QCOMPARE(sign.size() / sign.devicePixelRatio(), QSize(32, 32));
    QCOMPARE(sign.pixelColor(0, 0).alpha(), 0);
    const QColor inside = sign.pixelColor(QPoint(8, 25) * sign.devicePixelRatio());
    QVERIFY2(inside.red() > 200 && inside.green() > 180 && inside.blue() < 80,
             qPrintable(inside.name()));

    auto *upgrade = form.findChild<QPushButton *>(u"Button1"_s);
    auto *giveUp = form.findChild<QPushButton *>(u"Button2"_s);
    QCOMPARE(upgrade->text().remove(u'&'), u"Upgrade"_s);
    QCOMPARE(upgrade->geometry(),
             QRect(QPoint(228, 105) + QPoint(grown.width(), grown.height()), QSize(75, 25)));
    QCOMPARE(giveUp->text().remove(u'&'), u"Return"_s);
    QCOMPARE(giveUp->geometry(),
             QRect(QPoint(308, 105) + QPoint(grown.width(), grown.height()), QSize(75, 25)));
    QVERIFY(giveUp->isDefault());
    QVERIFY(!upgrade->isDefault());
    // The "tab enter" row relies on Tab moving from Return to Upgrade.
    QCOMPARE(giveUp->nextInFocusChain(), upgrade);
}

void TestFormWarning::answers_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("result");
    // Only these two rows end in ResultYes; every other way out must give ResultNo.
    QTest::newRow("ok_upgrade_clicked") << u"click Upgrade"_s << TFormWarning::ResultYes;
    QTest::newRow("ok_tab_to_upgrade_enter") << u"tab enter"_s << TFormWarning::ResultYes;
    QTest::newRow("return_clicked") << u"click Return"_s << TFormWarning::ResultNo;
    QTest::newRow("return_enter") << u"enter"_s << TFormWarning::ResultNo;
    QTest::newRow("return_escape") << u"escape"_s << TFormWarning::ResultNo;
    QTest::newRow("return_close_box") << u"close"_s << TFormWarning::ResultNo;
}

// The dialog opens with the focus on Return, so Enter there is Return; only Upgrade goes on.
void TestFormWarning::answers()
{
    QFETCH(QString, action);
    QFETCH(int, result);

    TFormWarning form;
    QString focusAtStart;
    bool active = false;
    // A zero timer fires once exec() has started its modal loop, so the keys and clicks reach the
    // shown dialog.
    QTimer::singleShot(0, &form, [&] {
        active = QTest::qWaitForWindowActive(&form);
        QWidget *focus = QApplication::focusWidget();
        focusAtStart = focus ? focus->objectName() : QString();
        if (action == u"click Upgrade"_s)
            form.findChild<QPushButton *>(u"Button1"_s)->click();
        else if (action == u"click Return"_s)
            form.findChild<QPushButton *>(u"Button2"_s)->click();
        else if (action == u"tab enter"_s) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        } else if (action == u"enter"_s)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        else if (action == u"escape"_s)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else
            form.close();
        // Whatever the row did, the dialog must not stay open.
        if (form.isVisible())
            form.done(-1);
    });
    // exec() blocks until the lambda's action, or the done(-1) fallback, ends the dialog.
    QCOMPARE(form.exec(), result);
    QVERIFY(active);
    QCOMPARE(focusAtStart, u"Button2"_s);
}

QTEST_MAIN(TestFormWarning)
#include "test_formwarning.moc"
