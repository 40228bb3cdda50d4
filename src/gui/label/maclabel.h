#pragma once

#include <QString>

class QPainter;

// What a MAC label shows: the barcode of Code and the same text written under it.
struct TMacLabel
{
    QString Code;       // the MAC address with "-" separators
    QString FontFamily; // the family of the text under the barcode
};

inline constexpr double LabelModuleInches = 0.001;
// The narrowest bar a handheld scanner still reads from paper.
inline constexpr double LabelMinimumModuleMillimetres = 0.25;
inline constexpr double LabelBarHeightInches = 0.25;
inline constexpr double LabelTextPoints = 35;

// Width of the narrowest bar in the device's dots. A module is a whole number of dots, and at
// least a quarter millimetre: a thousandth of an inch is thinner than a dot of any printer and
// than what a scanner resolves, and bars of fractional dots would come out unequal or grey.
// 2 dots at 203 dpi, 3 at 300, 6 at 600.
int LabelModuleDots(int dotsPerInch);

// Paints the label at the painter's origin (the top left corner of the printable area on a
// printer): the bars 0.25 inch high, the text below them. Returns an error text, with nothing
// painted, when the code cannot be encoded.
QString PaintMacLabel(QPainter &painter, const TMacLabel &label);
