// The MAC label: it must scan. Rendered to PDF as the printer path draws it, turned into an
// image at a label printer's, an office printer's and the PDF's own resolution and read back
// with zbarimg.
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

    // Label printers, office printers, and the PDF's own resolution.
    for (const int dpi : {203, 300, 600}) {
        const TScan scan = ScanPdf(pdf, dpi);
        QVERIFY2(scan.Error.isEmpty(), qPrintable(scan.Error));
        QVERIFY2(scan.Symbols == QStringList{u"CODE-128:00-11-22-AB-CD-EF"_s},
                 qPrintable(u"at %1 dpi: %2"_s.arg(dpi).arg(scan.Symbols.join(u' '))));
    }
    QCOMPARE(PdfInfo(pdf, u"Title"_s), u"marivolen 00-11-22-AB-CD-EF"_s);
    QCOMPARE(PdfInfo(pdf, u"Pages"_s), u"1"_s);
    // Landscape: the page is wider than high ("842 x 595 pts (A4)").
    const QStringList size = PdfInfo(pdf, u"Page size"_s).split(u' ');
    QVERIFY(size.size() >= 3);
    QVERIFY2(size.at(0).toDouble() > size.at(2).toDouble(), qPrintable(size.join(u' ')));
}

// Every character of set A that a reader returns as it is, in one label each, drawn in whole
// dots as on a 600-dpi printer: a wrong pattern in the table would not scan or scan as another
// character.
void TestMacLabel::everyPrintableCharacterScans()
{
    QString all;
    for (char16_t c = 0x20; c <= 0x5F; ++c)
        all += QChar(c);
    const QStringList texts = {all.left(32), all.mid(32)};
    for (const QString &text : texts) {
        QImage image(2600, 200, QImage::Format_RGB32);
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
    QTest::newRow("label_printer_203") << 203 << 2;
    QTest::newRow("office_printer_300") << 300 << 3;
    QTest::newRow("printer_600") << 600 << 6;
    QTest::newRow("printer_1200") << 1200 << 12;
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
