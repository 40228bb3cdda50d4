#pragma once

#include <QString>

#include <initializer_list>

class QAbstractItemView;
class QFontMetrics;

// A column's width in the window's layout and the longest text it normally shows.
struct TColumnSample
{
    int DesignWidth;
    QString LongestText;
};

// The width a cell of the view needs to show the text whole, its margins included.
int CellWidth(const QAbstractItemView &view, const QString &text);

// The factor, 1 or more, by which every design width grows so that each sample fits its column
// in the view's font. One factor for all columns keeps the layout's proportions.
qreal ColumnScale(const QAbstractItemView &view, std::initializer_list<TColumnSample> samples);

// The widest MAC address text in the font: six octets of its widest hexadecimal digit.
QString WidestMacText(const QFontMetrics &metrics);
