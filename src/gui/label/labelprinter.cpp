/*
 * Prints one MAC label, either on a printer or into a PDF file, and reports the outcome in a
 * TLabelPrintResult. PrintMacLabel is the shared path: it sets landscape, paints the label through
 * PaintMacLabel, runs beforeSent only after a successful paint, and then ends the painter, which
 * sends the page. The default-printer entry picks the system's default printer at its native
 * resolution. The PDF entry checks the target place first, renders into a temporary folder at 600
 * dpi, and then copies the finished file over the target.
 */
#include "gui/label/labelprinter.h"

#include "core/files/wholefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// At 600 dpi, LabelModuleDots gives max(1, qRound(0.6), ceil(5.906 - 0.01)) = 6 dots, so one
// module is 6/600, a hundredth of an inch.
constexpr int PdfDotsPerInch = 600;
constexpr double PdfEdgeInches = 0.25;

// Why no file can be written at fileName, found without touching an existing file.
std::optional<QString> PdfPlaceProblem(const QString &fileName)
{
    // A folder also exists, so it is tested before the exists branch, which only asks whether an
    // existing file can be overwritten.
    const QFileInfo info(fileName);
    if (info.isDir())
        return QCoreApplication::translate("TLabelPrinter", "it is a folder");
    if (info.exists())
        return info.isWritable() ? std::nullopt
                                 : std::optional<QString>(QCoreApplication::translate(
                                       "TLabelPrinter", "permission denied"));
    // For a file that does not exist yet, its absolute path is the folder that would hold it, so
    // the folder's presence and permissions decide.
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir())
        return QCoreApplication::translate("TLabelPrinter", "the folder \"%1\" does not exist")
            .arg(QDir::toNativeSeparators(folder.filePath()));
    if (!folder.isWritable())
        return QCoreApplication::translate("TLabelPrinter", "permission denied");
    return std::nullopt;
}

// A PDF job has no queue name, so messages name the output file instead.
QString PrinterName(const QPrinter &printer)
{
    return printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName()
                                                         : printer.printerName();
}

} // namespace

TLabelPrintResult PrintMacLabel(QPrinter &printer, const QString &title, const TMacLabel &label,
                                const TBeforePageSent &beforeSent)
{
    TLabelPrintResult result;
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(title);
    QPainter painter;
    if (!painter.begin(&printer)) {
        result.Error = QCoreApplication::translate("TLabelPrinter",
                                                   "The printer \"%1\" cannot start the label.")
                           .arg(PrinterName(printer));
        return result;
    }
    // PaintMacLabel returns an empty text on success, so Painted is true exactly when no error
    // came back.
    result.Error = PaintMacLabel(painter, label);
    result.Painted = result.Error.isEmpty();
    if (result.Painted && beforeSent)
        beforeSent();
    // Ending the painter ends the document; on an aborted job nothing is sent.
    const bool aborted = printer.printerState() == QPrinter::Aborted;
    const bool sent = painter.end() && !aborted;
    // A painting error is kept over a send failure, because it explains why no label was made.
    if (result.Error.isEmpty() && !sent)
        result.Error =
            aborted ? QCoreApplication::translate("TLabelPrinter",
                                                  "The print job of the label was aborted.")
                    : QCoreApplication::translate(
                          "TLabelPrinter", "The label could not be sent to the printer \"%1\".")
                          .arg(PrinterName(printer));
    return result;
}

TLabelPrintResult PrintMacLabelOnDefaultPrinter(const QString &title, const TMacLabel &label,
                                                const TBeforePageSent &beforeSent)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // A null default printer has two causes, and the list of available printers tells them apart
    // for the message.
    if (info.isNull()) {
        TLabelPrintResult result;
        result.Error =
            QPrinterInfo::availablePrinterNames().isEmpty()
                ? QCoreApplication::translate(
                      "TLabelPrinter", "No printer is installed: the label cannot be printed.")
                : QCoreApplication::translate(
                      "TLabelPrinter", "No default printer is set: the label cannot be printed.");
        return result;
    }
    // The device's own resolution: a module of the label is a whole number of its dots.
    QPrinter printer(info, QPrinter::HighResolution);
    return PrintMacLabel(printer, title, label, beforeSent);
}

TLabelPrintResult PrintMacLabelToPdf(const QString &fileName, const QString &title,
                                     const TMacLabel &label, const TBeforePageSent &beforeSent)
{
    TLabelPrintResult result;
    // Each failure keeps whatever result already holds and only replaces Error, then returns that
    // result.
    const auto failed = [&](const QString &reason) {
        result.Error =
            QCoreApplication::translate("TLabelPrinter", "The PDF \"%1\" cannot be written: %2")
                .arg(fileName, reason);
        return result;
    };
    // Checked first, so that an unwritable place stops the job before anything is logged.
    if (const auto reason = PdfPlaceProblem(fileName))
        return failed(*reason);
    // The printer writes its file as it goes; the PDF is made aside and only a finished one
    // replaces the file.
    const QTemporaryDir scratch;
    // The scratch folder and its PDF are deleted when scratch goes out of scope, on every return.
    if (!scratch.isValid())
        return failed(scratch.errorString());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(scratch.filePath(u"label.pdf"_s));
    printer.setResolution(PdfDotsPerInch);
    printer.setPageMargins(QMarginsF(PdfEdgeInches, PdfEdgeInches, PdfEdgeInches, PdfEdgeInches),
                           QPageLayout::Inch);
    result = PrintMacLabel(printer, title, label, beforeSent);
    if (!result.Error.isEmpty())
        return result;

    // Past this point the label was painted and beforeSent has run, so a failed copy returns
    // Painted true with an error.
    QFile made(printer.outputFileName());
    if (!made.open(QIODevice::ReadOnly))
        return failed(made.errorString());
    // A returned reason means the target was not written; no reason means the whole file was
    // replaced.
    if (const auto reason = WriteWholeFile(fileName, made.readAll()))
        return failed(*reason);
    return result;
}
