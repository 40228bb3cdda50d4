// The MAC label: it must scan. Rendered to PDF as the printer path draws it, turned into an
// image at 600 dpi and read back with zbarimg.
#include "labelscan.h"

#include "gui/label/labelprinter.h"
#include "gui/label/maclabel.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestMacLabel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pdfScansAsMacText();
    void everyPrintableCharacterScans();
    void moduleDots_data();
    void moduleDots();
    void unencodableCodeMakesNoFile();
    void unwritablePdfStopsBeforeLog();

private:
    QTemporaryDir m_dir;
};

void TestMacLabel::pdfScansAsMacText()
{
    const QString pdf = m_dir.filePath(u"label.pdf"_s);
    int logged = 0;
    const TLabelPrintResult result = PrintMacLabelToPdf(
        pdf, u"marivolen 00-11-22-AB-CD-EF"_s,
        {u"00-11-22-AB-CD-EF"_s, QGuiApplication::font().family()}, [&] { ++logged; });
    QVERIFY2(result.Error.isEmpty(), qPrintable(result.Error));
    QVERIFY(result.Painted);
    QCOMPARE(logged, 1);

    const TScan scan = ScanPdf(pdf);
    QVERIFY2(scan.Error.isEmpty(), qPrintable(scan.Error));
    QCOMPARE(scan.Symbols, QStringList{u"CODE-128:00-11-22-AB-CD-EF"_s});
    QCOMPARE(PdfInfo(pdf, u"Title"_s), u"marivolen 00-11-22-AB-CD-EF"_s);
    QCOMPARE(PdfInfo(pdf, u"Pages"_s), u"1"_s);
    // Landscape: the page is wider than high ("842 x 595 pts (A4)").
    const QStringList size = PdfInfo(pdf, u"Page size"_s).split(u' ');
    QVERIFY(size.size() >= 3);
    QVERIFY2(size.at(0).toDouble() > size.at(2).toDouble(), qPrintable(size.join(u' ')));
}

// Every character of set A that a reader returns as it is, in one label each, drawn one dot
// per module as on a printer: a wrong pattern in the table would not scan or scan as another
// character.
void TestMacLabel::everyPrintableCharacterScans()
{
    QString all;
    for (char16_t c = 0x20; c <= 0x5F; ++c)
        all += QChar(c);
    const QStringList texts = {all.left(32), all.mid(32)};
    for (const QString &text : texts) {
        QImage image(900, 200, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(600 / 0.0254));
        image.setDotsPerMeterY(qRound(600 / 0.0254));
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.translate(40, 20);
            QVERIFY(PaintMacLabel(painter, {text, QGuiApplication::font().family()}).isEmpty());
        }
        const QString file = m_dir.filePath(u"chars.png"_s);
        QVERIFY(image.save(file));
        const TScan scan = ScanImage(file);
        QVERIFY2(scan.Error.isEmpty(), qPrintable(scan.Error));
        QCOMPARE(scan.Symbols, QStringList{u"CODE-128:"_s + text});
    }
}

void TestMacLabel::moduleDots_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("dots");
    QTest::newRow("screen_96") << 96 << 1;
    QTest::newRow("printer_600") << 600 << 1;
    QTest::newRow("printer_1200") << 1200 << 1;
    QTest::newRow("printer_2400") << 2400 << 2;
}

void TestMacLabel::moduleDots()
{
    QFETCH(int, dpi);
    QFETCH(int, dots);
    QCOMPARE(LabelModuleDots(dpi), dots);
}

void TestMacLabel::unencodableCodeMakesNoFile()
{
    const QString pdf = m_dir.filePath(u"lower.pdf"_s);
    bool logged = false;
    const TLabelPrintResult result =
        PrintMacLabelToPdf(pdf, u"t"_s, {u"00-11-aa"_s, {}}, [&] { logged = true; });
    QVERIFY(!result.Painted);
    QVERIFY(result.Error.contains(u"cannot encode"_s));
    QVERIFY(!logged);
    QVERIFY(!QFile::exists(pdf));
}

void TestMacLabel::unwritablePdfStopsBeforeLog()
{
    const QString pdf = m_dir.filePath(u"no/such/folder/label.pdf"_s);
    bool logged = false;
    const TLabelPrintResult result =
        PrintMacLabelToPdf(pdf, u"t"_s, {u"00-11"_s, {}}, [&] { logged = true; });
    QVERIFY(!result.Painted);
    QVERIFY2(result.Error.startsWith(u"The PDF \""_s + pdf + u"\" cannot be written: "_s),
             qPrintable(result.Error));
    QVERIFY(!logged);
}

QTEST_MAIN(TestMacLabel)
#include "test_maclabel.moc"
