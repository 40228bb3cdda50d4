/*
 * Writes a site's handover report from the command line. The remembered site is read first, and
 * the output path is checked against the site's own path. Report options are then filled from the
 * arguments, the technician setting, the branding and the clock. The report is saved as PDF when
 * --pdf is given, otherwise as HTML. The result is told in one line on stdout, or the save error
 * on stderr.
 */
#include "cli/reportverb.h"

#include "cli/siterecord.h"
#include "cli/sitescan.h"

#include "core/branding/edition.h"
#include "core/branding/versioninfo.h"
#include "core/report/sitereport.h"
#include "core/site/siteevents.h"
#include "core/site/sitefile.h"
#include "gui/report/reportfiles.h"
#include "gui/report/reportpages.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

QString ProgramVersion()
{
    // A zero LocatorFamily is taken as branding not yet set up, and InitBranding runs only then,
    // so the version info below can read the product's name.
    if (Edition().LocatorFamily == 0)
        InitBranding();
    const TVersionInfo info;
    // With no product name the program calls itself marivolen-cli, and the file version follows
    // after one space only when it is known.
    const QString name = info.ProductName.isEmpty() ? u"marivolen-cli"_s : info.ProductName;
    return info.FileVersion.isEmpty() ? name : name + u' ' + info.FileVersion;
}

} // namespace

int RunReportVerb(const CliArguments &args, QTextStream &out, QTextStream &err)
{
    const std::optional<TSite> site = ReadRememberedSite(args.SiteFile, err);
    if (!site)
        return CliExit::Usage;
    // Through a link or another spelling of the path the report would replace the site itself.
    const QString output = args.PdfFile.isEmpty() ? args.HtmlFile : args.PdfFile;
    // A report file that does not exist yet has an empty canonical path and so never matches the
    // site, which was just read and exists.
    if (QFileInfo(output).canonicalFilePath() == QFileInfo(args.SiteFile).canonicalFilePath()) {
        err << u"marivolen-cli: The report %1 would be written over the site %2 it reports on"_s
                   .arg(QDir::toNativeSeparators(output), QDir::toNativeSeparators(args.SiteFile))
            << Qt::endl;
        return CliExit::Usage;
    }

    const QDateTime now = QDateTime::currentDateTime();
    TReportOptions options;
    options.SiteName = QFileInfo(args.SiteFile).completeBaseName();
    options.Technician = CliTechnician(args);
    options.ProgramVersion = ProgramVersion();
    options.Now = now;
    // The visit is today's: everything since the start of the local day.
    options.Since = args.Since.isNull() ? VisitStart(now) : args.Since.startOfDay();
    const TSiteReport report = BuildSiteReport(*site, options);

    // PDF wins when both outputs are given, and its page size follows the system locale.
    const bool pdf = !args.PdfFile.isEmpty();
    const QString path = pdf ? args.PdfFile : args.HtmlFile;
    const std::optional<QString> error =
        pdf ? SaveSiteReportPdf(report, path, ReportPageSize(QLocale()))
            : SaveSiteReportHtml(report, path);
    if (error) {
        err << u"marivolen-cli: "_s << *error << Qt::endl;
        // A failed save exits with ConnectionError, the same status as a failed scan.
        return CliExit::ConnectionError;
    }
    out << u"Report of %1 devices written to %2; changes since %3: %4"_s.arg(
               QString::number(report.Devices.size()), QDir::toNativeSeparators(path),
               options.Since.toString(u"yyyy-MM-dd HH:mm"_s),
               QString::number(report.Changes.size()))
        << Qt::endl;
    return CliExit::Done;
}
