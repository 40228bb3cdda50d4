/*
 * Sizes the grid's columns to the view's font and style: CellWidth measures a text the way the
 * view's item style does, ColumnScale turns several samples into one growth factor for all
 * columns, and WidestMacText gives the widest-looking MAC to use as a sample.
 */
#include "gui/mainwindow/gridcolumns.h"

#include <QAbstractItemView>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <algorithm>

using namespace Qt::StringLiterals;

int CellWidth(const QAbstractItemView &view, const QString &text)
{
    // As the view's delegate measures a cell: the style adds its text margins.
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = text;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.textElideMode = view.textElideMode();
    return view.style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &view).width();
}

qreal ColumnScale(const QAbstractItemView &view, std::initializer_list<TColumnSample> samples)
{
    qreal scale = 1.0;
    for (const TColumnSample &sample : samples)
        scale = std::max(scale, qreal(CellWidth(view, sample.LongestText)) / sample.DesignWidth);
    return scale;
}

QString WidestMacText(const QFontMetrics &metrics)
{
    const QString digits = u"0123456789ABCDEF"_s;
    const QChar widest = *std::max_element(digits.begin(), digits.end(), [&](QChar a, QChar b) {
        return metrics.horizontalAdvance(a) < metrics.horizontalAdvance(b);
    });
    // Six two-digit octets joined by dots, e.g. "88.88.88.88.88.88" when 8 is the widest digit.
    QStringList octets(6, QString(2, widest));
    return octets.join(u'.');
}
