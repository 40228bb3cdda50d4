/*
 * Turns a built TSiteReport into one HTML page with a head list, a summary of type counts,
 * firmware bar charts and devices not seen, then the device table with a Code 128 barcode per MAC,
 * then the visit's changes. Each text of the model passes through Html() before it enters markup.
 * Pieces that are already markup (the barcode SVG, the detail spans, the bold total) are put in
 * after escaping and never escaped again. FormatSiteReportHtml joins the section builders in page
 * order and returns UTF-8.
 */
#include "core/label/code128.h"
#include "core/report/sitereport.h"

#include <QString>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The model's texts hold no control characters; escaping makes markup in a device's name
// plain text.
QString Html(const QString &text)
{
    return text.toHtmlEscaped();
}

// A module of 0.254 mm, ten of them of quiet zone each side: as the PDF, read by a hand scanner
// from a printed page.
constexpr int QuietModules = 10;
// The SVG's width and height in millimetres are its module counts times this value, so a page
// printed at full size keeps every module at this width.
constexpr double ModuleMillimetres = 0.254;
constexpr int BarHeight = 28; // modules

// Draws the code as one SVG path in module units; the viewBox spans the code plus both quiet
// zones, and the millimetre size scales it. For a code of 100 modules the width is 120 modules,
// 30.48 mm, and the height 7.11 mm. Returns empty when the text cannot be encoded, which leaves
// the MAC cell without a barcode.
QString BarcodeSvg(const QString &text)
{
    const TCode128 code = EncodeCode128A(text);
    if (!code.IsValid())
        return {};
    const int width = code.Modules() + 2 * QuietModules;
    QString path;
    int x = QuietModules;
    // The widths alternate bar, space, bar, starting with a bar; only bars add a rectangle, while
    // spaces just move x on.
    bool bar = true;
    for (const int modules : code.Widths) {
        if (bar)
            path += u"M%1 0h%2v%3h-%2z"_s.arg(x).arg(modules).arg(BarHeight);
        x += modules;
        bar = !bar;
    }
    // One pass of arg(): a text that holds "%1" is not taken for a place of the next value.
    return u"<svg class=\"barcode\" width=\"%1mm\" "
           u"height=\"%2mm\" viewBox=\"0 0 %3 %4\" shape-rendering=\"crispEdges\" role=\"img\" "
           u"aria-label=\"%5\"><rect width=\"%3\" height=\"%4\" fill=\"#fff\"/>"
           u"<path d=\"%6\" fill=\"#000\"/></svg>"_s.arg(
               QString::number(width * ModuleMillimetres, 'f', 2),
               QString::number(BarHeight * ModuleMillimetres, 'f', 2), QString::number(width),
               QString::number(BarHeight), Html(text), path);
}

const QString Style = uR"(
body { font-family: sans-serif; font-size: 10pt; color: #000; margin: 1.5em; }
h1 { font-size: 16pt; margin: 0 0 .3em 0; }
h2 { font-size: 12pt; margin: 1.2em 0 .4em 0; border-bottom: 1px solid #888; }
dl.head { display: grid; grid-template-columns: max-content auto; gap: .1em 1em; margin: 0; }
dl.head dt { font-weight: bold; }
dl.head dd { margin: 0; }
table { border-collapse: collapse; width: 100%; }
th, td { border: 1px solid #bbb; padding: 2px 4px; text-align: left; vertical-align: top; }
thead { display: table-header-group; }
tr { page-break-inside: avoid; }
th { background: #eee; }
td.mac { white-space: nowrap; }
svg.barcode { display: block; margin-top: 2px; }
.chart { display: grid; grid-template-columns: max-content 20em max-content; gap: 2px .6em; align-items: center; margin: .2em 0 .8em 1em; }
.bar { background: #3a6ea5; height: .9em; }
.detail { display: block; }
@page { margin: 15mm; }
)"_s;

// Cells go in unescaped, so a cell may carry markup; callers escape text cells first with Html or
// Escaped.
QString Row(const QStringList &cells, const QString &tag = u"td"_s)
{
    QString row = u"<tr>"_s;
    for (const QString &cell : cells)
        row += u"<%1>%2</%1>"_s.arg(tag, cell);
    return row + u"</tr>\n"_s;
}

QStringList Escaped(const QStringList &texts)
{
    QStringList out;
    for (const QString &text : texts)
        out << Html(text);
    return out;
}

QString Summary(const TSiteReport &report)
{
    QString html = u"<h2>Summary</h2>\n<table class=\"types\"><thead>"_s +
                   Row({u"Type"_s, u"Devices"_s}, u"th"_s) + u"</thead><tbody>\n"_s;
    for (const TReportType &type : report.Types)
        html += Row({Html(type.TypeName), QString::number(type.Devices)});
    // The total counts report.Devices, not the sum of the type rows above it.
    html += Row({u"<b>Total</b>"_s, u"<b>%1</b>"_s.arg(report.Devices.size())});
    html += u"</tbody></table>\n<h2>Firmware per type</h2>\n"_s;
    for (const TReportType &type : report.Types) {
        // Starting at 1 keeps the division below from being by zero. Widths are a percentage of
        // the largest count, at least 1% so a small count stays visible: counts 7 and 2 give 100%
        // and 28%.
        int most = 1;
        for (const TReportCount &count : type.Firmware)
            most = std::max(most, count.Count);
        html += u"<h3>%1</h3>\n<div class=\"chart\">\n"_s.arg(Html(type.TypeName));
        for (const TReportCount &count : type.Firmware)
            html +=
                u"<span>%1</span><div class=\"bar\" style=\"width:%2%\"></div><span>%3</span>\n"_s
                    .arg(Html(count.Label), QString::number(std::max(1, 100 * count.Count / most)),
                         QString::number(count.Count));
        html += u"</div>\n"_s;
    }
    html += u"<h2>Not seen at this visit</h2>\n"_s;
    // An empty list gives a sentence instead of a table with no rows.
    if (report.NotSeen.isEmpty())
        return html + u"<p>Every device answered at this visit.</p>\n"_s;
    html += u"<table><thead>"_s +
            Row({u"Name"_s, u"Type"_s, u"IP address"_s, u"MAC"_s, u"Last seen"_s}, u"th"_s) +
            u"</thead><tbody>\n"_s;
    for (const TReportDevice &device : report.NotSeen)
        html += Row(Escaped({device.Name, device.TypeName, device.IP, device.Mac,
                             device.LastSeen.isEmpty() ? u"never"_s : device.LastSeen}));
    return html + u"</tbody></table>\n"_s;
}

// The device table is built without Row because the MAC cell needs its class and the barcode.
QString Devices(const TSiteReport &report)
{
    QString html = u"<h2>Devices</h2>\n<table class=\"devices\"><thead>"_s +
                   Row(Escaped(ReportDeviceColumns()), u"th"_s) + u"</thead><tbody>\n"_s;
    for (const TReportDevice &device : report.Devices) {
        QStringList cells =
            Escaped({device.Name, device.TypeName, device.IP, device.Mask, device.Gateway,
                     device.Mac, device.Firmware, device.LastSeen, device.Note});
        html += u"<tr>"_s;
        // The cells must stay in this order: index 5 is the MAC, the cell that gets the barcode of
        // device.Barcode under its text.
        for (qsizetype i = 0; i < cells.size(); ++i)
            html += i == 5 ? QString(u"<td class=\"mac\">"_s + cells[i] +
                                     BarcodeSvg(device.Barcode) + u"</td>"_s)
                           : QString(u"<td>"_s + cells[i] + u"</td>"_s);
        html += u"</tr>\n"_s;
    }
    return html + u"</tbody></table>\n"_s;
}

QString Changes(const TSiteReport &report)
{
    QString html = u"<h2>Changes of this visit</h2>\n<p>%1</p>\n"_s.arg(Html(report.Period));
    if (report.Changes.isEmpty())
        return html + u"<p>Nothing was changed.</p>\n"_s;
    html += u"<table class=\"changes\"><thead>"_s + Row(Escaped(ReportChangeColumns()), u"th"_s) +
            u"</thead><tbody>\n"_s;
    for (const TReportChange &change : report.Changes) {
        QString details;
        for (const QString &line : change.Details)
            details += u"<span class=\"detail\">%1</span>"_s.arg(Html(line));
        // An empty placeholder takes the detail column's place and is then replaced by the spans,
        // which are escaped line by line, so their markup is not escaped a second time. Each span
        // is a block, so every detail line stands on its own line in the cell.
        QStringList cells = Escaped(
            {change.Time, change.Kind, change.Device, change.Mac, QString(), change.Technician});
        cells[4] = details;
        html += Row(cells);
    }
    return html + u"</tbody></table>\n"_s;
}

} // namespace

QByteArray FormatSiteReportHtml(const TSiteReport &report)
{
    const QString title = u"Site report: "_s + Html(report.SiteName);
    QString html;
    // A size estimate of 4096 plus 3072 characters per device spares reallocations as the page
    // grows.
    html.reserve(4096 + report.Devices.size() * 3072);
    // The policy lets the page load nothing from elsewhere, allowing inline styles and data:
    // images only; with no script source allowed, no script runs.
    html += u"<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"_s
            u"<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "_s
            u"style-src 'unsafe-inline'; img-src data:\">\n<title>"_s +
            title + u"</title>\n<style>"_s + Style + u"</style>\n</head>\n<body>\n<h1>"_s + title +
            u"</h1>\n<dl class=\"head\">"_s;
    // Only the value is escaped; the names passed in are fixed titles.
    const auto field = [&](const QString &name, const QString &value) {
        html += u"<dt>%1</dt><dd>%2</dd>"_s.arg(name, Html(value));
    };
    field(u"Site"_s, report.SiteName);
    field(u"Date"_s, report.Date);
    field(u"Technician"_s, report.Technician);
    field(u"Program"_s, report.ProgramVersion);
    html += u"</dl>\n"_s;
    html += Summary(report);
    html += Devices(report);
    html += Changes(report);
    html += u"</body>\n</html>\n"_s;
    return html.toUtf8();
}
