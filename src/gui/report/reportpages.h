#pragma once

#include "core/report/sitereport.h"

#include <QLocale>
#include <QPageLayout>
#include <QPageSize>

class QPagedPaintDevice;

// Letter where the locale's country prints on Letter (the United States, Canada, Mexico and
// the other Letter countries), A4 everywhere else.
QPageSize ReportPageSize(const QLocale &locale);

// The pages the report is laid out for: landscape, as the device table is wide, with margins
// of a whole number of hundredths of an inch so that barcode modules fall on a printer's dots.
QPageLayout ReportPageLayout(const QPageSize &size);

// Paints every page of the report on a device whose page layout is already set (a QPdfWriter or
// a QPrinter): the header, the summary with its firmware chart, the device table with a Code 128
// barcode of each MAC, this visit's changes; table headers repeated on each page they continue
// on, and "Page N of M" at the foot of every page.
void PaintSiteReport(QPagedPaintDevice &device, const TSiteReport &report);
