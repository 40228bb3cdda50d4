#pragma once

#include <QItemSelectionModel>

// The grid's selection: several rows may be highlighted (Configure acts on them all), but the
// current row always is one of them. The other device actions act on the current row, so a
// highlight that Ctrl+click or Ctrl+Space took off it would leave them acting on a row that no
// longer shows as chosen; requests to deselect it are refused.
class TCurrentRowSelection final : public QItemSelectionModel
{
public:
    using QItemSelectionModel::QItemSelectionModel;
    using QItemSelectionModel::select;

    void select(const QItemSelection &selection,
                QItemSelectionModel::SelectionFlags command) override;
};
