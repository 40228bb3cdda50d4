#pragma once

#include <QItemSelectionModel>

// The grid's selection: the current row is the highlighted one, always. The device actions act
// on the current row, so a highlight that Ctrl+click or Ctrl+Space took off it would leave them
// acting on a row that no longer shows as chosen; requests to deselect are refused.
class TCurrentRowSelection final : public QItemSelectionModel
{
public:
    using QItemSelectionModel::QItemSelectionModel;
    using QItemSelectionModel::select;

    void select(const QItemSelection &selection,
                QItemSelectionModel::SelectionFlags command) override;
};
