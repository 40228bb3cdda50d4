/*
 * Shows the site report as a print preview with a day picker, and buttons to print it or save it
 * as PDF or HTML. The report is built in the constructor and rebuilt each time the day changes.
 * The preview paints the stored report on request, and Print and Save use that same report. Each
 * reach outside goes through TSiteReportServices, and an empty member falls back to a Qt dialog or
 * an error box. The preview's screen-resolution printer is owned here and deleted after the
 * preview.
 */
#include "gui/site/sitereportdialog.h"

#include "gui/mainwindow/errorbox.h"
#include "gui/report/reportfiles.h"
#include "gui/report/reportpages.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr QSize DialogSize{900, 700};

QPushButton *AddButton(QHBoxLayout *row, const QString &name, const QString &text,
                       const QString &toolTip)
{
    auto *button = new QPushButton(text);
    button->setObjectName(name);
    button->setToolTip(toolTip);
    // Drops the mnemonic and the trailing dots, so "&Print..." is read out as "Print".
    button->setAccessibleName(QString(text).remove(u'&').remove(u"..."_s));
    row->addWidget(button);
    return button;
}

} // namespace

TSiteReportDialog::TSiteReportDialog(const TSite &site, const TReportOptions &options,
                                     TSiteReportServices services, QWidget *parent)
    : QDialog(parent), m_site(site), m_options(options), m_services(std::move(services))
{
    setObjectName(u"SiteReportDialog"_s);
    setWindowTitle(tr("Site Report"));
    // A page and a half at the most, within the screen of a small laptop.
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // Example: an available area of 1366x768 times 0.9 gives 1229x691, so 900x700 is bounded to
    // 900x691; with no screen the fixed size is used.
    resize(screen ? DialogSize.boundedTo(screen->availableGeometry().size() * 0.9) : DialogSize);

    auto *top = new QHBoxLayout;
    auto *sinceLabel = new QLabel(tr("Changes &since:"));
    sinceLabel->setObjectName(u"SinceLabel"_s);
    top->addWidget(sinceLabel);
    // The options hold UTC times, while the picker shows local days; no day after today can be
    // chosen.
    m_since = new QDateEdit(m_options.Since.toLocalTime().date());
    m_since->setObjectName(u"SinceDate"_s);
    m_since->setCalendarPopup(true);
    m_since->setMaximumDate(m_options.Now.toLocalTime().date());
    m_since->setToolTip(tr("The report lists the changes made from the start of this day on"));
    m_since->setAccessibleName(tr("Changes since"));
    sinceLabel->setBuddy(m_since);
    top->addWidget(m_since);
    top->addStretch();
    QPushButton *print =
        AddButton(top, u"PrintButton"_s, tr("&Print..."), tr("Print the report on paper"));
    QPushButton *pdf = AddButton(top, u"SavePdfButton"_s, tr("Save as P&DF..."),
                                 tr("Save the report as a PDF file"));
    QPushButton *html = AddButton(top, u"SaveHtmlButton"_s, tr("Save as &HTML..."),
                                  tr("Save the report as one web page, its pictures inside"));
    connect(print, &QPushButton::clicked, this, &TSiteReportDialog::Print);
    connect(pdf, &QPushButton::clicked, this, [this] { Save(TReportFormat::Pdf); });
    connect(html, &QPushButton::clicked, this, [this] { Save(TReportFormat::Html); });

    // QPrinter is not a QObject and has no parent here, so the destructor frees it; the page
    // layout comes from the locale's page size.
    m_printer = new QPrinter(QPrinter::ScreenResolution);
    m_printer->setPageLayout(ReportPageLayout(ReportPageSize(QLocale())));
    m_preview = new QPrintPreviewWidget(m_printer, this);
    m_preview->setObjectName(u"Preview"_s);
    m_preview->setAccessibleName(tr("Report preview"));
    // Paints m_report as it stands at paint time, so a new day only needs a rebuilt report and a
    // preview update.
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter *printer) { PaintSiteReport(*printer, m_report); });

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->setObjectName(u"Buttons"_s);
    buttons->setAccessibleName(tr("Dialog buttons"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_preview, 1);
    layout->addWidget(buttons);

    // Connected last, so the picker's set-up runs no SinceChanged; the first report comes from
    // options.Since as given.
    connect(m_since, &QDateEdit::dateChanged, this, &TSiteReportDialog::SinceChanged);
    m_report = BuildSiteReport(m_site, m_options);
}

TSiteReportDialog::~TSiteReportDialog()
{
    // The preview paints on the printer until it goes.
    delete m_preview;
    delete m_printer;
}

// Example: at UTC+2 a chosen day D gives 22:00 UTC on the day before D.
QDateTime TSiteReportDialog::Since() const
{
    // Where the clocks go forward at midnight, the day starts at the first hour it has.
    return m_since->date().startOfDay().toUTC();
}

void TSiteReportDialog::SinceChanged()
{
    // Stored in the options, so Report() and each later rebuild carry the chosen day.
    m_options.Since = Since();
    m_report = BuildSiteReport(m_site, m_options);
    m_preview->updatePreview();
}

void TSiteReportDialog::ShowError(const QString &text)
{
    if (m_services.ShowError)
        m_services.ShowError(text);
    else
        ShowErrorBox(this, text);
}

QString TSiteReportDialog::AskFile(TReportFormat format)
{
    // A supplied ChooseFile replaces the whole file dialog, filters and default suffix included.
    if (m_services.ChooseFile)
        return m_services.ChooseFile(format);
    const bool pdf = format == TReportFormat::Pdf;
    QFileDialog dialog(this, pdf ? tr("Save as PDF") : tr("Save as HTML"), {},
                       pdf ? tr("PDF files (*.pdf)") : tr("Web pages (*.html *.htm)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Added when the user types a name without a suffix.
    dialog.setDefaultSuffix(pdf ? u"pdf"_s : u"html"_s);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

bool TSiteReportDialog::Save(TReportFormat format)
{
    const QString path = AskFile(format);
    // An empty path means the choice was cancelled, which counts as success.
    if (path.isEmpty())
        return true;
    // The chosen path is checked against the open site's path; any text returned is shown, and
    // nothing is written.
    if (const auto refused = RefuseSiteFileAsReport(path, m_options.SitePath)) {
        ShowError(*refused);
        return false;
    }
    // Each save returns an optional error text: empty means the file was written.
    const auto error = format == TReportFormat::Pdf
                           ? SaveSiteReportPdf(m_report, path, ReportPageSize(QLocale()))
                           : SaveSiteReportHtml(m_report, path);
    if (error)
        ShowError(*error);
    return !error;
}

void TSiteReportDialog::Print()
{
    // Printing uses its own high-resolution printer, not the preview's screen-resolution one, with
    // the same page layout.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(ReportPageLayout(ReportPageSize(QLocale())));
    bool chosen = false;
    // A supplied ChoosePrinter replaces the print dialog and may set up the printer; false prints
    // nothing.
    if (m_services.ChoosePrinter) {
        chosen = m_services.ChoosePrinter(printer);
    } else {
        QPrintDialog dialog(&printer, this);
        chosen = dialog.exec() == QDialog::Accepted;
    }
    if (chosen)
        PaintSiteReport(printer, m_report);
}
