// The report's PDF read back as a customer's paper would be: its text with pdftotext, its
// barcodes with pdftoppm at 300 dpi and zbarimg (scripts/setup.sh installs both).
#include "core/report/sitereport.h"
#include "gui/report/reportfiles.h"
#include "gui/report/reportpages.h"
#include "reportsite.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSvgRenderer>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// The shared visit time. Options passes it as the last field and the visit plus 7200 s (two hours)
// before it. Site events are timed relative to it.
const QDateTime Visit(QDate(2026, 12, 17), QTime(8, 0));

// The text fields of these options are among the strings the first test expects to find in the
// PDF.
TReportOptions Options()
{
    return {u"Harbour office"_s, u"Ana Ruiz"_s, u"Marivolen 3.1"_s, Visit.addSecs(7200), Visit};
}

// Waits at most 120000 ms. A tool that cannot start or does not finish adds a non-fatal failure
// and yields an empty string, so the caller goes on with empty output. The exit code and stderr
// are not looked at.
QString RunTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000)) {
        ADD_FAILURE() << qPrintable(program)
                      << " did not run: " << qPrintable(process.errorString());
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of each page, in reading order.
QStringList PdfPages(const QString &pdf)
{
    // With "-" pdftotext writes to stdout and ends each page with a form feed. Three pages give
    // "a\fb\fc\f", which splits into four pieces, and the last, empty one is dropped.
    QStringList pages = RunTool(u"pdftotext"_s, {pdf, u"-"_s}).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// What zbarimg reads on pages first to last, rendered at 300 dpi.
QSet<QString> Barcodes(const QString &pdf, int first, int last)
{
    // The directory and the page images in it are deleted when the function returns. pdftoppm
    // renders pages first to last as PNG files named with the "page" prefix.
    QTemporaryDir dir;
    RunTool(u"pdftoppm"_s, {u"-r"_s, u"300"_s, u"-gray"_s, u"-f"_s, QString::number(first), u"-l"_s,
                            QString::number(last), u"-png"_s, pdf, dir.filePath(u"page"_s)});
    QSet<QString> codes;
    // Each image is scanned on its own. zbarimg prints one "TYPE:data" line per code it reads, and
    // the set keeps a code read on two pages only once.
    for (const QFileInfo &image : QDir(dir.path()).entryInfoList({u"*.png"_s}, QDir::Files)) {
        const QStringList lines = RunTool(u"zbarimg"_s, {u"--quiet"_s, image.filePath()})
                                      .split(u'\n', Qt::SkipEmptyParts);
        for (const QString &line : lines)
            codes.insert(line);
    }
    return codes;
}

// Each test gets a fresh temporary directory, which is removed with the fixture.
class SiteReportPdf : public testing::Test
{
protected:
    QTemporaryDir m_dir;
    QString Path(const QString &name) const { return m_dir.filePath(name); }

    // Builds the report from the site with the shared options and writes the PDF. A failure is
    // returned as an error text, which fails the test without stopping it. The path is returned
    // either way.
    QString Save(const TSite &site, const QString &name,
                 const QPageSize &size = QPageSize(QPageSize::A4))
    {
        const QString path = Path(name);
        const auto error = SaveSiteReportPdf(BuildSiteReport(site, Options()), path, size);
        EXPECT_FALSE(error) << qPrintable(error.value_or(QString()));
        return path;
    }
};

TEST_F(SiteReportPdf, PaperHoldsEveryDeviceAndChangeAndEveryMacBarcodeReads)
{
    const TSite site = ReportTestSite(14, Visit);
    const QString pdf = Save(site, u"site.pdf"_s);
    const QStringList pages = PdfPages(pdf);
    // Joining with form feeds keeps the page breaks, so a searched phrase cannot match across two
    // pages.
    const QString text = pages.join(u'\f');

    // The report is built again here only to know which devices and values must appear.
    for (const TReportDevice &device : BuildSiteReport(site, Options()).Devices) {
        EXPECT_TRUE(text.contains(device.Mac)) << qPrintable(device.Mac);
        EXPECT_TRUE(text.contains(device.IP)) << qPrintable(device.IP);
        EXPECT_TRUE(text.contains(device.Firmware)) << qPrintable(device.Firmware);
    }
    for (const QString &change :
         {u"2.4.1 -> 2.5.0, Verified"_s, u"camera-2.5.0.bin"_s,
          u"SHA-256 9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08"_s,
          u"IP address: 10.77.0.99 -> 10.77.0.12"_s, u"Gateway: (none) -> 10.77.0.1"_s,
          u"replaced by 00:50:C2:7A:00:03"_s, u"Harbour office"_s, u"Ana Ruiz"_s,
          u"Marivolen 3.1"_s, u"2026-12-17"_s})
        EXPECT_TRUE(text.contains(change)) << qPrintable(change);
    EXPECT_FALSE(text.contains(u"yesterday.bin"_s)); // before the visit
    // N is the page count pdftotext found, so a footer with a wrong total fails.
    for (int page = 1; page <= pages.size(); ++page)
        EXPECT_TRUE(pages[page - 1].contains(u"Page %1 of %2"_s.arg(page).arg(pages.size())));

    QSet<QString> expected;
    // The barcode uses dashes where the text uses colons. arg(i, 2, 16, '0') gives two uppercase
    // hex digits, so i = 10 ends in "-0A".
    for (int i = 0; i < 14; ++i)
        expected.insert(u"CODE-128:00-50-C2-7A-00-%1"_s.arg(i, 2, 16, QChar(u'0')).toUpper());
    EXPECT_EQ(Barcodes(pdf, 1, int(pages.size())), expected);
}

// Every setting a bulk set-up changed is on paper, and a long note too: a row is as tall as its
// text, never cut.
TEST_F(SiteReportPdf, ARowHoldsEverySettingOfAChangeAndAWholeNote)
{
    // The settings event is set one minute after the visit, converted to UTC.
    TSite site = ReportTestSite(3, Visit);
    TSiteEvent settings;
    settings.What = TSiteEvent::Kind::Settings;
    settings.Time = Visit.addSecs(60).toUTC();
    settings.MAC = ReportTestMac(1);
    // Twelve {name, old, new} changes are added, and each is expected as "Setting i: oldi ->
    // newi".
    for (int i = 0; i < 12; ++i)
        settings.Changes.append({u"Setting %1"_s.arg(i), u"old%1"_s.arg(i), u"new%1"_s.arg(i)});
    settings.Outcome = u"Applied"_s;
    site.AddEvent(settings);
    // The stored device is copied, given a 40-word note and written back with Insert.
    TSiteDevice device = *site.Find(ReportTestMac(2));
    for (int i = 0; i < 40; ++i)
        device.Note += u"word%1 "_s.arg(i);
    site.Insert(device);
    const QString text = PdfPages(Save(site, u"long.pdf"_s)).join(u'\f');

    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(text.contains(u"Setting %1: old%1 -> new%1"_s.arg(i))) << i;
    // word39 is the note's last word, so finding it shows the note was printed whole.
    EXPECT_TRUE(text.contains(u"word39"_s));
}

TEST_F(SiteReportPdf, MarkupAndControlCharactersInADeviceNameArePrintedAsPlainText)
{
    TSite site = ReportTestSite(3, Visit);
    TSiteDevice device = *site.Find(ReportTestMac(0));
    // The name mixes an HTML-like tag, a script tag, an escape sequence and a bell character.
    device.Name = u"<b>bold</b> <script>alert(1)</script> a\x1b[2Jb\x07"_s;
    site.Insert(device);
    // A long name wraps in its cell; read back, its lines join again.
    const QString text = PdfPages(Save(site, u"hostile.pdf"_s)).join(u'\f').remove(u'\n');

    EXPECT_TRUE(text.contains(u"<b>bold</b>"_s));
    EXPECT_TRUE(text.contains(u"<script>alert(1)</script>"_s));
    EXPECT_FALSE(text.contains(QChar(0x1b)));
    EXPECT_FALSE(text.contains(QChar(0x07)));
}

TEST_F(SiteReportPdf, AManyPagedTableRepeatsItsHeaderOnEveryPage)
{
    // Every device answered: the table of the devices not seen would list some again.
    TSite site = ReportTestSite(500, Visit);
    // The loop works on copies and writes each one back with Insert after setting it as seen one
    // minute after the visit.
    for (TSiteDevice device : site.Devices()) {
        device.LastSeen = Visit.addSecs(60);
        site.Insert(device);
    }
    const QString pdf = Save(site, u"large.pdf"_s, QPageSize(QPageSize::Letter));
    const QStringList pages = PdfPages(pdf);
    // Stops here if the document is too short, because the checks below assume many pages.
    ASSERT_GT(pages.size(), 20);

    for (int page = 0; page < pages.size(); ++page)
        EXPECT_TRUE(pages[page].contains(u"Page %1 of %2"_s.arg(page + 1).arg(pages.size())));
    // Every page the device table runs over starts it with its header again.
    int tablePages = 0;
    for (int page = 0; page < pages.size(); ++page) {
        // A page counts as a table page if a line ends in a MAC whose fifth byte is 00 or 01. That
        // covers device indices up to 0x1FF, and the 500 devices end at 0x1F3.
        if (!QRegularExpression(u"00:50:C2:7A:0[0-1]:[0-9A-F]{2}\\n"_s)
                 .match(pages[page])
                 .hasMatch())
            continue;
        ++tablePages;
        EXPECT_TRUE(pages[page].contains(u"Subnet mask"_s)) << "page " << page + 1;
        EXPECT_TRUE(pages[page].contains(u"Last seen"_s)) << "page " << page + 1;
    }
    EXPECT_GT(tablePages, 20);
    const QString text = pages.join(u'\f');
    // Every 37th device's IP must appear exactly once, so no row is repeated across pages. i = 222
    // gives third part 1 (222 / 200) and fourth part 32 (10 + 22).
    for (int i = 0; i < 500; i += 37)
        EXPECT_EQ(text.count(u"10.77.%1.%2\n"_s.arg(i / 200).arg(10 + i % 200)), 1) << i;
    // pdfinfo reports the page size, which includes "letter" for this size.
    EXPECT_EQ(RunTool(u"pdfinfo"_s, {pdf}).contains(u"letter"_s), true);
}

TEST_F(SiteReportPdf, AFileThatCannotBeWrittenIsNamedAndLeftAbsent)
{
    const TSiteReport report = BuildSiteReport(ReportTestSite(3, Visit), Options());
    // The subfolders are never created, so the write must fail. The error text must name the path
    // in native separators, and no partial file may be left behind.
    const QString missing = Path(u"no/such/folder/site.pdf"_s);
    const auto pdfError = SaveSiteReportPdf(report, missing, QPageSize(QPageSize::A4));
    ASSERT_TRUE(pdfError);
    EXPECT_TRUE(pdfError->contains(QDir::toNativeSeparators(missing))) << qPrintable(*pdfError);
    EXPECT_FALSE(QFileInfo::exists(missing));
    // The HTML target here is the temporary directory itself. Saving must fail, and the directory
    // must still be there afterwards.
    const auto htmlError = SaveSiteReportHtml(report, m_dir.path());
    ASSERT_TRUE(htmlError);
    EXPECT_TRUE(QFileInfo(m_dir.path()).isDir());
}

// The HTML's barcodes, drawn at 300 dpi as a browser prints them, read as the MACs they stand for.
TEST_F(SiteReportPdf, EveryBarcodeOfTheHtmlReads)
{
    const TSiteReport report = BuildSiteReport(ReportTestSite(4, Visit), Options());
    const QString html = QString::fromUtf8(FormatSiteReportHtml(report));
    // The lazy .*? takes each svg element on its own. Without the DotAll option '.' does not match
    // a newline, so only an svg written on one line matches.
    const QRegularExpression svg(u"<svg class=\"barcode\".*?</svg>"_s);
    QSet<QString> codes;
    for (const QRegularExpressionMatch &match : svg.globalMatch(html)) {
        QSvgRenderer renderer(match.captured(0).toUtf8());
        ASSERT_TRUE(renderer.isValid());
        // 61.47 mm wide at 300 dpi.
        QImage image(726 + 40, 84 + 40, QImage::Format_Grayscale8);
        image.fill(Qt::white);
        QPainter painter(&image);
        renderer.render(&painter, QRectF(20, 20, 726, 84));
        // Drawing is ended before the image is saved, so the file holds the whole barcode.
        painter.end();
        // One file is overwritten for each svg, so each scan reads only the current barcode.
        const QString file = Path(u"barcode.png"_s);
        ASSERT_TRUE(image.save(file));
        for (const QString &line :
             RunTool(u"zbarimg"_s, {u"--quiet"_s, file}).split(u'\n', Qt::SkipEmptyParts))
            codes.insert(line);
    }
    QSet<QString> expected;
    for (const TReportDevice &device : report.Devices)
        expected.insert(u"CODE-128:"_s + device.Barcode);
    EXPECT_EQ(codes, expected);
}

TEST(ReportPageSize, LetterWhereTheLocalePrintsOnLetterElseA4)
{
    const std::pair<const char *, QPageSize::PageSizeId> cases[] = {
        {"en_US", QPageSize::Letter}, {"fr_CA", QPageSize::Letter}, {"es_MX", QPageSize::Letter},
        {"en_GB", QPageSize::A4},     {"de_DE", QPageSize::A4},     {"fr_FR", QPageSize::A4},
        {"C", QPageSize::A4}};
    // The locale names are Latin-1 C strings. "C" stands for the neutral locale and gets A4.
    for (const auto &[name, size] : cases)
        EXPECT_EQ(ReportPageSize(QLocale(QString::fromLatin1(name))).id(), size) << name;
}

} // namespace

int main(int argc, char *argv[])
{
    // Pages are drawn with fonts, which needs the GUI application; no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication takes the Qt options out of argc and argv before Google Test parses what is
    // left.
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
