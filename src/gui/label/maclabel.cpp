#include "gui/label/maclabel.h"

#include "core/label/code128.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

int LabelModuleDots(int dotsPerInch)
{
    return std::max(1, qRound(dotsPerInch * LabelModuleInches));
}

QString PaintMacLabel(QPainter &painter, const TMacLabel &label)
{
    const QPaintDevice &device = *painter.device();
    const TCode128 code = EncodeCode128A(label.Code);
    if (!code.IsValid())
        return code.Error;

    const int module = LabelModuleDots(device.logicalDpiX());
    const int barHeight = std::max(1, qRound(device.logicalDpiY() * LabelBarHeightInches));
    // Whole dots and no smoothing: the edges of the bars fall on the device's dot grid.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    int x = 0;
    bool bar = true;
    for (const int width : code.Widths) {
        if (bar)
            painter.fillRect(x, 0, width * module, barHeight, Qt::black);
        x += width * module;
        bar = !bar;
    }

    QFont font(label.FontFamily);
    font.setPointSizeF(LabelTextPoints);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetrics metrics(font, &device);
    painter.drawText(0, barHeight + metrics.ascent(), label.Code);
    painter.restore();
    return {};
}
