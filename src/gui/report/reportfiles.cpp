/*
 * Saves a site report as a PDF or HTML file, and refuses a report path that is the site's own
 * file. Each save builds the whole contents in memory first and passes them to Written, which
 * turns a failed WriteWholeFile into a translated message naming the path.
 */
#include "gui/report/reportfiles.h"

#include "core/files/wholefile.h"
#include "gui/report/reportpages.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>

namespace {

std::optional<QString> Written(const QString &path, const QByteArray &contents)
{
    // WriteWholeFile's result is tested as an optional error text, and that text becomes the
    // second argument of the message.
    if (const auto error = WriteWholeFile(path, contents))
        return QCoreApplication::translate("SiteReport", "Cannot write the report %1: %2")
            .arg(QDir::toNativeSeparators(path), *error);
    return std::nullopt;
}

} // namespace

std::optional<QString> SaveSiteReportPdf(const TSiteReport &report, const QString &path,
                                         const QPageSize &size)
{
    // Drawn in memory first: a full disk then leaves no half a PDF behind.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer lives only in this block, so it is gone before the buffer is closed and read.
        QPdfWriter writer(&buffer);
        writer.setTitle(
            QCoreApplication::translate("SiteReport", "Site report: %1").arg(report.SiteName));
        writer.setCreator(report.ProgramVersion);
        writer.setResolution(1200);
        writer.setPageLayout(ReportPageLayout(size));
        PaintSiteReport(writer, report);
    }
    buffer.close();
    // PaintSiteReport paints nothing when no painter starts on the writer, so an empty buffer is
    // reported instead of being written as an empty file.
    if (buffer.data().isEmpty())
        return QCoreApplication::translate("SiteReport", "Cannot write the report %1: %2")
            .arg(QDir::toNativeSeparators(path),
                 QCoreApplication::translate("SiteReport", "the PDF could not be drawn"));
    return Written(path, buffer.data());
}

std::optional<QString> SaveSiteReportHtml(const TSiteReport &report, const QString &path)
{
    return Written(path, FormatSiteReportHtml(report));
}

std::optional<QString> RefuseSiteFileAsReport(const QString &path, const QString &sitePath)
{
    const QString site = QFileInfo(sitePath).canonicalFilePath();
    // A path that does not exist has an empty canonical path, so a site not yet saved is never
    // matched.
    if (site.isEmpty() || QFileInfo(path).canonicalFilePath() != site)
        return std::nullopt;
    return QCoreApplication::translate("SiteReport", "Cannot write the report %1: %2")
        .arg(QDir::toNativeSeparators(path),
             QCoreApplication::translate("SiteReport",
                                         "it is the site's own file, which it would replace"));
}
