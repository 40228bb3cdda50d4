/*
 * Lays out and paints a site report on a paged device, and chooses the page size and layout it is
 * drawn for. TReportLayout first turns the report into a flat list of TBlock entries, each with a
 * measured height and a closure that paints it at a given y. Build must run before Paint, because
 * Paint needs every height and every table header. Paint then splits the blocks into pages,
 * repeats a table's header on each page the table continues on, and paints only after that, so
 * each footer can give the page count. TTextBox wraps text both for measuring and for painting.
 */
#include "gui/report/reportpages.h"

#include "core/label/code128.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

QString Tr(const char *text)
{
    return QCoreApplication::translate("SiteReport", text);
}

// The barcode's module: a hundredth of an inch, over the quarter millimetre a hand scanner
// needs, and a whole number of dots at 300, 600 and 1200 dpi.
constexpr double ModuleInches = 0.01;
// Blank modules before the first bar; the MAC column's width also reserves the same number after
// the last bar.
constexpr int QuietModules = 10;
constexpr double BarHeightMillimetres = 7;
constexpr double BodyPoints = 7.5;

// A text laid out in a width: words wrap, and a word longer than the width (a hash, a long
// name) breaks where it must.
struct TTextBox
{
    QString Text;
    QFont Font;
    double Width = 0;
    double Height = 0;
    int MaxLines = 0; // 0: every line

    // Measuring only: with no painter, Draw lays the text out and returns its height without
    // painting anything.
    void Layout(QPaintDevice *device) { Height = Draw(nullptr, device, {}); }

    // Lays the text out and, with a painter, paints it at `at`; returns its height.
    double Draw(QPainter *painter, QPaintDevice *device, QPointF at) const
    {
        // y runs on across paragraphs, so each paragraph's lines are placed below the previous
        // one's, while every layout is drawn at the same `at`.
        double y = 0;
        int lines = 0;
        for (const QString &paragraph : Text.split(u'\n')) {
            QTextLayout layout(paragraph, Font, device);
            QTextOption option;
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            layout.setTextOption(option);
            layout.beginLayout();
            while (true) {
                QTextLine line = layout.createLine();
                if (!line.isValid())
                    break;
                // The line past MaxLines is emptied and not counted, so the height is exactly
                // MaxLines lines. For example, MaxLines 1 with a paragraph that wraps to two lines
                // gives the height of one line.
                if (MaxLines > 0 && lines == MaxLines) {
                    // What does not fit is cut, never drawn over the next row.
                    line.setNumColumns(0);
                    break;
                }
                line.setLineWidth(Width);
                line.setPosition(QPointF(0, y));
                y += line.height();
                ++lines;
            }
            layout.endLayout();
            if (painter) {
                painter->setPen(Qt::black);
                layout.draw(painter, at);
            }
            // Reaching MaxLines also stops later paragraphs from being laid out at all.
            if (MaxLines > 0 && lines == MaxLines)
                break;
        }
        return y;
    }
};

// One unbreakable piece of a page. Paint draws it with its top at y, and it takes up Height.
// Pagination looks only at Height, Table and KeepWithNext.
struct TBlock
{
    double Height = 0;
    // The closures capture the TReportLayout's `this`, so blocks can only be painted while the
    // layout lives.
    std::function<void(QPainter &, double y)> Paint;
    int Table = -1;            // the table whose row this is: its header goes first on a new page
    bool KeepWithNext = false; // a title or a table header is not left alone at a page's foot
};

// Holds the blocks of one report and its table headers; Build's four steps add blocks, and Paint
// only reads them.
class TReportLayout
{
public:
    TReportLayout(QPagedPaintDevice &device, const TSiteReport &report)
        : m_device(device), m_report(report)
    {
        // Every length below is in device units. Mm converts with this dpi, so at 1200 dpi
        // Mm(25.4) is 1200.
        m_dpi = device.logicalDpiX();
        m_width = device.width();
        m_body.setPointSizeF(BodyPoints);
        // A letter spacing turns the shaper's ligatures off: "office" must read back as typed
        // from the PDF, and a device's name is no prose to set finely.
        m_body.setLetterSpacing(QFont::AbsoluteSpacing, 0.05);
        // The other fonts are copied from m_body, so they keep its letter spacing.
        m_bold = m_body;
        m_bold.setBold(true);
        m_heading = m_bold;
        m_heading.setPointSizeF(12);
        m_title = m_bold;
        m_title.setPointSizeF(18);
        m_small = m_body;
        m_small.setPointSizeF(7);
        // A row is as tall as its text, up to most of a page: a row taller than a page could
        // never be placed, and only a note of many paragraphs comes near it.
        const double body = device.height() - Mm(8);
        // For example, a body height of 8000 units and a line spacing of 150 give 0.6 * 8000 / 150
        // = 32 lines; a small page or a large font still allows 6. The 8 mm taken off is the
        // footer height Paint reserves.
        m_maxLines = std::max(6, int(0.6 * body / QFontMetricsF(m_body, &device).lineSpacing()));
    }

    void Build()
    {
        // This order is the order of the blocks, and so of the pages.
        Header();
        Summary();
        Devices();
        Changes();
    }

    void Paint();

private:
    double Mm(double millimetres) const { return millimetres * m_dpi / 25.4; }

    double TextHeight(const QString &text, const QFont &font, double width, int maxLines = 0)
    {
        // Measured with the same TTextBox the painting closures use, so the height reserved is the
        // height painted.
        TTextBox box{text, font, width, 0, maxLines};
        box.Layout(&m_device);
        return box.Height;
    }

    void AddText(const QString &text, const QFont &font, double spaceBefore = 0,
                 bool keepWithNext = false)
    {
        const double width = m_width;
        // spaceBefore is part of the block's height and shifts its text down, so the gap stays
        // with the block when it opens a new page.
        const double height = TextHeight(text, font, width) + Mm(spaceBefore);
        QPaintDevice *device = &m_device;
        m_blocks.push_back({height,
                            [=, this](QPainter &painter, double y) {
                                TTextBox{text, font, width, 0, 0}.Draw(
                                    &painter, device, QPointF(0, y + Mm(spaceBefore)));
                            },
                            -1, keepWithNext});
    }

    // A table's columns: widths in device units, the last one taking what is left.
    std::vector<double> Columns(const std::vector<double> &millimetres) const
    {
        std::vector<double> widths;
        double used = 0;
        for (const double mm : millimetres) {
            widths.push_back(Mm(mm));
            used += Mm(mm);
        }
        // The last column gets whatever width is left, but never less than 15 mm. For example,
        // {70} on a 250 mm width gives 70 mm and 180 mm. There is always one more width than
        // given, so callers pass one width fewer than there are cells.
        widths.push_back(std::max(Mm(15), m_width - used));
        return widths;
    }

    // One row of cells; `extra` paints more under a cell's text (the barcode) and adds its height.
    void AddRow(int table, const std::vector<double> &widths, const QStringList &cells,
                const QFont &font, bool header, int barcodeColumn = -1, const QString &barcode = {})
    {
        const double pad = Mm(0.8);
        double height = 0;
        // Each cell is capped at m_maxLines lines, so a row is never taller than that much text
        // plus padding. widths needs at least as many entries as cells.
        for (qsizetype i = 0; i < cells.size(); ++i)
            height = std::max(height, TextHeight(cells[i], font, widths[i] - 2 * pad, m_maxLines));
        // The barcode cell needs one unwrapped line of its text (width 1e9), a 1 mm gap and the
        // bar height; the row takes whichever height is larger.
        if (barcodeColumn >= 0)
            height = std::max(height, TextHeight(cells[barcodeColumn], font, 1e9, 1) + Mm(1) +
                                          Mm(BarHeightMillimetres));
        height += 2 * pad;
        QPaintDevice *device = &m_device;
        const double dpi = m_dpi;
        const double width = m_width;
        m_blocks.push_back(
            {height,
             [=, this](QPainter &painter, double y) {
                 if (header)
                     painter.fillRect(QRectF(0, y, width, height), QColor(0xe8, 0xe8, 0xe8));
                 double x = 0;
                 for (qsizetype i = 0; i < cells.size(); ++i) {
                     TTextBox{cells[i], font, widths[i] - 2 * pad, 0, m_maxLines}.Draw(
                         &painter, device, QPointF(x + pad, y + pad));
                     if (i == barcodeColumn) {
                         // Computed with the same arguments as the row height, so the bars start
                         // just under the cell's first line.
                         const double line = TextHeight(cells[i], font, 1e9, 1);
                         PaintBarcode(painter, barcode, x, y + pad + line + Mm(1), dpi);
                     }
                     x += widths[i];
                 }
                 painter.setPen(QPen(QColor(0xb0, 0xb0, 0xb0), 0));
                 painter.drawLine(QPointF(0, y + height), QPointF(width, y + height));
             },
             header ? -1 : table, header});
        // A copy of the header row is kept so that Paint can place it again at the top of every
        // later page of the table.
        if (header)
            m_headers[table] = m_blocks.back();
    }

    // Each table gets its own number, which is the key its header row is stored under.
    int NewTable() { return m_tableCount++; }

    void PaintBarcode(QPainter &painter, const QString &text, double x, double y, double dpi) const
    {
        const TCode128 code = EncodeCode128A(text);
        // When EncodeCode128A gives an invalid code, the cell shows its text with no bars.
        if (!code.IsValid())
            return;
        // For example, a module is 12 dots at 1200 dpi; at 72 dpi it is 0.72, less than a dot, and
        // no rounding is done.
        double module = dpi * ModuleInches;
        // Whole dots where the device has them, so that every bar is as wide as its modules say.
        if (module >= 1) {
            module = std::round(module);
            // x moves right to the next whole module, so every bar edge falls on a dot.
            x = std::ceil(x / module) * module;
            y = std::round(y);
        }
        const double height = Mm(BarHeightMillimetres);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        double at = x + QuietModules * module;
        bool bar = true;
        // The widths alternate between bar and space, starting with a bar; only the bars are
        // filled.
        for (const int width : code.Widths) {
            if (bar)
                painter.fillRect(QRectF(at, y, width * module, height), Qt::black);
            at += width * module;
            bar = !bar;
        }
        painter.restore();
    }

    void Header();
    void Summary();
    void Devices();
    void Changes();
    void FirmwareChart(const TReportType &type);

    QPagedPaintDevice &m_device;
    const TSiteReport &m_report;
    double m_dpi = 72;
    double m_width = 0;
    QFont m_body, m_bold, m_heading, m_title, m_small;
    std::vector<TBlock> m_blocks;
    std::map<int, TBlock> m_headers;
    int m_tableCount = 0;
    int m_maxLines = 6;
};

void TReportLayout::Header()
{
    AddText(Tr("Site report: %1").arg(m_report.SiteName), m_title);
    const QString line = Tr("Date: %1    Technician: %2    Program: %3")
                             .arg(m_report.Date, m_report.Technician, m_report.ProgramVersion);
    AddText(line, m_body, 1.5);
}

void TReportLayout::Summary()
{
    AddText(Tr("Summary"), m_heading, 5, true);
    const int table = NewTable();
    const std::vector<double> widths = Columns({70});
    AddRow(table, widths, {Tr("Type"), Tr("Devices")}, m_bold, true);
    for (const TReportType &type : m_report.Types)
        AddRow(table, widths, {type.TypeName, QString::number(type.Devices)}, m_body, false);
    // The total counts report.Devices, not the sum of the type rows.
    AddRow(table, widths, {Tr("Total"), QString::number(m_report.Devices.size())}, m_bold, false);

    AddText(Tr("Firmware per type"), m_heading, 5, true);
    for (const TReportType &type : m_report.Types)
        FirmwareChart(type);

    AddText(Tr("Not seen at this visit"), m_heading, 5, true);
    if (m_report.NotSeen.isEmpty()) {
        // Returning early means no table is made for unseen devices, and NewTable is not called.
        AddText(Tr("Every device answered at this visit."), m_body);
        return;
    }
    const int notSeen = NewTable();
    // Four widths plus the column that takes the rest give the five cells of each row.
    const std::vector<double> columns = Columns({55, 40, 30, 40});
    AddRow(notSeen, columns, {Tr("Name"), Tr("Type"), Tr("IP address"), Tr("MAC"), Tr("Last seen")},
           m_bold, true);
    for (const TReportDevice &device : m_report.NotSeen)
        AddRow(notSeen, columns,
               {device.Name, device.TypeName, device.IP, device.Mac,
                device.LastSeen.isEmpty() ? Tr("never") : device.LastSeen},
               m_body, false);
}

// A bar per firmware version, as long as its share of the type's devices.
void TReportLayout::FirmwareChart(const TReportType &type)
{
    AddText(type.TypeName, m_bold, 2, true);
    // most starts at 1, so the division below is never by zero. For example, counts of 6 and 3
    // give bars of 90 mm and 45 mm.
    int most = 1;
    for (const TReportCount &count : type.Firmware)
        most = std::max(most, count.Count);
    const double labelWidth = Mm(35);
    const double barSpace = Mm(90);
    const double rowHeight = Mm(4.5);
    const QFont font = m_body;
    QPaintDevice *device = &m_device;
    for (const TReportCount &count : type.Firmware) {
        // A count of 0 still gets a 0.5 mm bar, so its row is not left empty.
        const double length = std::max(Mm(0.5), barSpace * count.Count / most);
        const QString label = count.Label;
        const QString number = QString::number(count.Count);
        m_blocks.push_back(
            {rowHeight,
             [=, this](QPainter &painter, double y) {
                 TTextBox{label, font, labelWidth - Mm(2), 0, 1}.Draw(&painter, device,
                                                                      QPointF(Mm(4), y + Mm(0.5)));
                 painter.fillRect(
                     QRectF(Mm(4) + labelWidth, y + Mm(0.8), length, rowHeight - Mm(1.6)),
                     QColor(0x3a, 0x6e, 0xa5));
                 TTextBox{number, font, Mm(20), 0, 1}.Draw(
                     &painter, device, QPointF(Mm(4) + labelWidth + length + Mm(2), y + Mm(0.5)));
             },
             -1, false});
    }
}

void TReportLayout::Devices()
{
    AddText(Tr("Devices"), m_heading, 5, true);
    const int table = NewTable();
    // The MAC column holds the barcode and its quiet zones: 17 characters of set A.
    const double macMm = (11 * 19 + 13 + 2 * QuietModules + 2) * ModuleInches * 25.4 + 2;
    // Eight widths plus the column that takes the rest give nine cells. The MAC is cell 5, which
    // is why 5 is passed as the barcode column.
    const std::vector<double> widths = Columns({30, 24, 23, 23, 23, macMm, 16, 26});
    QStringList columns;
    for (const QString &column : ReportDeviceColumns())
        columns << Tr(column.toUtf8().constData());
    AddRow(table, widths, columns, m_bold, true);
    for (const TReportDevice &device : m_report.Devices)
        AddRow(table, widths,
               {device.Name, device.TypeName, device.IP, device.Mask, device.Gateway, device.Mac,
                device.Firmware, device.LastSeen, device.Note},
               m_body, false, 5, device.Barcode);
}

void TReportLayout::Changes()
{
    AddText(Tr("Changes of this visit"), m_heading, 5, true);
    // The period line keeps with the next block only when a table of changes follows it.
    AddText(m_report.Period, m_body, 0, !m_report.Changes.isEmpty());
    if (m_report.Changes.isEmpty()) {
        AddText(Tr("Nothing was changed."), m_body, 1);
        return;
    }
    // Six widths for six cells: the details column gets what is left after the other five, which
    // take 144 mm together, but never less than 40 mm.
    const int table = NewTable();
    // The details take what is left beside the technician's column.
    const std::vector<double> fitted = {
        Mm(24), Mm(20), Mm(38), Mm(32), std::max(Mm(40), m_width - Mm(24 + 20 + 38 + 32 + 30)),
        Mm(30)};
    QStringList columns;
    for (const QString &column : ReportChangeColumns())
        columns << Tr(column.toUtf8().constData());
    AddRow(table, fitted, columns, m_bold, true);
    for (const TReportChange &change : m_report.Changes)
        AddRow(table, fitted,
               {change.Time, change.Kind, change.Device, change.Mac, change.Details.join(u'\n'),
                change.Technician},
               m_body, false);
}

void TReportLayout::Paint()
{
    // top is 0 because the margins come from the device's page layout.
    const double top = 0;
    const double footer = Mm(8);
    const double bottom = m_device.height() - footer;

    struct TPlaced
    {
        const TBlock *Block;
        double Y;
    };
    std::vector<std::vector<TPlaced>> pages(1);
    double y = top;
    for (size_t i = 0; i < m_blocks.size(); ++i) {
        const TBlock &block = m_blocks[i];
        double needed = block.Height;
        // needed covers this block and the whole chain of KeepWithNext blocks after it. For
        // example, a heading, a table header and the first row must all fit, or the heading moves
        // to the next page.
        for (size_t j = i; j + 1 < m_blocks.size() && m_blocks[j].KeepWithNext; ++j)
            needed += m_blocks[j + 1].Height;
        // A block moves only when the page already holds something, so a block taller than a page
        // is placed alone on one page instead of opening empty pages without end.
        if (y + needed > bottom && !pages.back().empty()) {
            pages.emplace_back();
            y = top;
            // A table row that opens a page gets its table's header first, and y moves past that
            // header.
            if (block.Table >= 0) {
                const TBlock &header = m_headers.at(block.Table);
                // The pointers into m_blocks and m_headers stay valid because neither changes once
                // Build has run.
                pages.back().push_back({&header, y});
                y += header.Height;
            }
        }
        pages.back().push_back({&block, y});
        y += block.Height;
    }

    // Every page is placed before painting starts, so "Page %1 of %2" knows its total.
    QPainter painter(&m_device);
    // A device that takes no painter (a printer gone) gets nothing; the PDF's caller sees no
    // bytes and says so.
    if (!painter.isActive())
        return;
    const QString pageOf = Tr("Page %1 of %2");
    const QString foot = Tr("Site report: %1, %2").arg(m_report.SiteName, m_report.Date);
    for (size_t page = 0; page < pages.size(); ++page) {
        // The first page needs no newPage call; every later page does.
        if (page > 0)
            m_device.newPage();
        for (const TPlaced &placed : pages[page])
            placed.Block->Paint(painter, placed.Y);
        painter.setFont(m_small);
        painter.setPen(Qt::black);
        // The footer lies in the 8 mm reserved under `bottom`, starting 2 mm below it.
        const QRectF footRect(0, m_device.height() - footer + Mm(2), m_width, footer - Mm(2));
        painter.drawText(footRect, Qt::AlignLeft | Qt::AlignVCenter, foot);
        painter.drawText(footRect, Qt::AlignRight | Qt::AlignVCenter,
                         pageOf.arg(QString::number(page + 1), QString::number(pages.size())));
    }
}

// The countries whose printers take Letter paper.
const char *const LetterCountries[] = {"US", "CA", "MX", "BZ", "CL", "CO", "CR",
                                       "GT", "NI", "PA", "PH", "PR", "SV", "VE"};

} // namespace

QPageSize ReportPageSize(const QLocale &locale)
{
    // The locale's two-letter territory code is checked against the list; any other territory, an
    // unknown one included, gets A4.
    const QString country = QLocale::territoryToCode(locale.territory());
    for (const char *letter : LetterCountries) {
        if (country == QLatin1StringView(letter))
            return QPageSize(QPageSize::Letter);
    }
    return QPageSize(QPageSize::A4);
}

QPageLayout ReportPageLayout(const QPageSize &size)
{
    // A half-inch margin is 50 modules of ModuleInches, which is 600 dots at 1200 dpi.
    return QPageLayout(size, QPageLayout::Landscape, QMarginsF(0.5, 0.5, 0.5, 0.5),
                       QPageLayout::Inch);
}

void PaintSiteReport(QPagedPaintDevice &device, const TSiteReport &report)
{
    // The layout holds references to device and report, and its blocks capture the layout, so all
    // of them must live until Paint returns, as they do here.
    TReportLayout layout(device, report);
    layout.Build();
    layout.Paint();
}
