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
