#pragma once

#include "gui/label/maclabel.h"

#include <QString>

#include <functional>

class QPrinter;

struct TLabelPrintResult
{
    bool Painted = false; // the label is on the page (the page may still have failed to go out)
    QString Error;        // why the label was not made or not sent; empty when it went out
};

// Runs between painting the label and sending the page: the MAC log is written there, so an
// address is logged only when its label was made.
using TBeforePageSent = std::function<void()>;

// One landscape page with the label on printer, named title in the print queue. beforeSent
// runs only when the label was painted. The page is sent unless the job was aborted.
TLabelPrintResult PrintMacLabel(QPrinter &printer, const QString &title, const TMacLabel &label,
                                const TBeforePageSent &beforeSent = {});

// Prints a label with its job title; PrintMacLabelOnDefaultPrinter, or a fake in tests.
using TLabelPrinter = std::function<TLabelPrintResult(const QString &title, const TMacLabel &label,
                                                      const TBeforePageSent &beforeSent)>;

// The label on the user's default printer, without a dialog.
TLabelPrintResult PrintMacLabelOnDefaultPrinter(const QString &title, const TMacLabel &label,
                                                const TBeforePageSent &beforeSent = {});

// The label as a PDF file, drawn as for a 600-dpi printer with quarter-inch unprintable edges:
// its module is a hundredth of an inch, which stays readable wherever the PDF is printed or
// rasterised, at 203 dpi (label printers) and 300 dpi (office printers) too.
// The file is replaced whole, or not at all when the label cannot be made.
TLabelPrintResult PrintMacLabelToPdf(const QString &fileName, const QString &title,
                                     const TMacLabel &label,
                                     const TBeforePageSent &beforeSent = {});
