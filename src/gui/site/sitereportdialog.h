#pragma once

#include "core/report/sitereport.h"
#include "core/site/site.h"

#include <QDialog>

#include <functional>

class QDateEdit;
class QPrintPreviewWidget;
class QPrinter;

// The files the report is saved as.
enum class TReportFormat
{
    Pdf,
    Html,
};

// Everything through which the dialog reaches beyond itself. An empty member gets the
// program's own: the file dialog, an error box over the dialog and the print dialog.
struct TSiteReportServices
{
    // Asks where to save the report; empty when the user cancelled.
    std::function<QString(TReportFormat format)> ChooseFile;
    std::function<void(const QString &)> ShowError;
    // Asks which printer and pages; false when the user cancelled.
    std::function<bool(QPrinter &printer)> ChoosePrinter;
};

// File > Site Report...: the report of the open site on screen as it prints, with Print, Save
// as PDF and Save as HTML. Its changes are those of this visit (since the start of today)
// unless another day is chosen under "Changes since".
class TSiteReportDialog final : public QDialog
{
    Q_OBJECT

public:
    // `options` gives the header; its Since is the first day shown under "Changes since".
    TSiteReportDialog(const TSite &site, const TReportOptions &options,
                      TSiteReportServices services = {}, QWidget *parent = nullptr);
    ~TSiteReportDialog() override;

    const TSiteReport &Report() const { return m_report; }
    // The start of the period whose changes are shown: the chosen day's local midnight.
    QDateTime Since() const;

    void Print();
    // False, with the error shown, when the file could not be written; a cancelled choice is
    // no error.
    bool Save(TReportFormat format);

private:
    void SinceChanged();
    QString AskFile(TReportFormat format);
    void ShowError(const QString &text);

    TSite m_site;
    TReportOptions m_options;
    TSiteReportServices m_services;
    TSiteReport m_report;
    QDateEdit *m_since = nullptr;
    QPrinter *m_printer = nullptr;
    QPrintPreviewWidget *m_preview = nullptr;
};
