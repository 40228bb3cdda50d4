#pragma once

#include "core/report/sitereport.h"

#include <QPageSize>
#include <QString>

#include <optional>

// Each writes the whole file or none of it and returns the message to show, naming the file,
// when it could not.
std::optional<QString> SaveSiteReportPdf(const TSiteReport &report, const QString &path,
                                         const QPageSize &size);
std::optional<QString> SaveSiteReportHtml(const TSiteReport &report, const QString &path);
// The message to show when `path` is the site's own file `sitePath`, by any spelling or link:
// the report would be saved in the place of the site it reports on.
std::optional<QString> RefuseSiteFileAsReport(const QString &path, const QString &sitePath);
