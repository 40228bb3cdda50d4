/*
 * Runs the command-line tools zbarimg, pdftoppm and pdfinfo through QProcess to read barcodes back
 * from images and PDFs, and to read fields of a PDF's report. Run is the shared step: it waits for
 * the tool, returns its standard output and fills an error text when it fails. ScanPdf renders
 * page one into a temporary PNG, then hands it to ScanImage.
 */
#include "labelscan.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

QString Run(const QString &program, const QStringList &arguments, QString &error)
{
    QProcess process;
    process.start(program, arguments);
    // False both when the program cannot start and when it runs past 60000 ms; no output is
    // returned then.
    if (!process.waitForFinished(60000)) {
        error = u"%1 did not run (%2); scripts/setup.sh installs it"_s.arg(program,
                                                                           process.errorString());
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

TScan ScanImage(const QString &imageFile)
{
    TScan scan;
    const QString out = Run(u"zbarimg"_s, {u"--quiet"_s, imageFile}, scan.Error);
    // SkipEmptyParts drops the empty entry after the final newline, so "CODE-128:X\n" gives one
    // symbol; after a failed run the list is empty.
    scan.Symbols = out.split(u'\n', Qt::SkipEmptyParts);
    return scan;
}

TScan ScanPdf(const QString &pdfFile, int dpi)
{
    TScan scan;
    // The directory and its PNG are removed when dir goes out of scope, after ScanImage has read
    // the file in the return.
    QTemporaryDir dir;
    const QString prefix = dir.filePath(u"page"_s);
    Run(u"pdftoppm"_s,
        {u"-r"_s, QString::number(dpi), u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, u"-png"_s,
         u"-singlefile"_s, pdfFile, prefix},
        scan.Error);
    if (!scan.Error.isEmpty())
        return scan;
    // With -singlefile, pdftoppm writes prefix.png with no page-number suffix, which is the name
    // checked here.
    if (!QFileInfo::exists(prefix + u".png"_s)) {
        scan.Error = u"pdftoppm made no image of "_s + pdfFile;
        return scan;
    }
    return ScanImage(prefix + u".png"_s);
}

QString PdfInfo(const QString &pdfFile, const QString &field)
{
    QString error;
    const QString out = Run(u"pdfinfo"_s, {pdfFile}, error);
    for (const QString &line : out.split(u'\n')) {
        // Example: field "Pages" matches "Pages:          1"; mid(6) then trimmed gives "1".
        if (line.startsWith(field + u':'))
            return line.mid(field.size() + 1).trimmed();
    }
    return {};
}
