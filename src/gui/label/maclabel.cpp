#include "gui/label/maclabel.h"

#include "core/label/code128.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

int LabelModuleDots(int dotsPerInch)
{
    // The floor is rounded up, less a hair, so that 203 dpi (1.998 dots) gives 2 and not 3.
    const double floorDots = dotsPerInch * LabelMinimumModuleMillimetres / 25.4;
    const int atLeast = int(std::ceil(floorDots - 0.01));
    return std::max({1, qRound(dotsPerInch * LabelModuleInches), atLeast});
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
