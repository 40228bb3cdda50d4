// The error box: errors quote devices and servers, whose text must be shown as it is.
#include "gui/mainwindow/errorbox.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

class TestErrorBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void deviceTextIsShownAsPlainText();
};

void TestErrorBox::deviceTextIsShownAsPlainText()
{
    // A reply that rich text would render as a link and bold type, hiding what it says.
    const QString text = u"Connection Error: 550 <a href=\"http://x\"><b>OK</b></a>"_s;
    Qt::TextFormat format = Qt::AutoText;
    QString shown;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        format = box->textFormat();
        shown = box->text();
        box->accept();
    });
    ShowErrorBox(nullptr, text);
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(shown, text);
}

QTEST_MAIN(TestErrorBox)
#include "test_errorbox.moc"
