#include "gui/mainwindow/currentrowselection.h"

void TCurrentRowSelection::select(const QItemSelection &selection,
                                  QItemSelectionModel::SelectionFlags command)
{
    // Ctrl+click and Ctrl+Space toggle rows in and out of a selection of several devices; only
    // the current row may not leave it, as the single-device actions act on it.
    const QModelIndex current = currentIndex();
    if (!command.testAnyFlags(QItemSelectionModel::Deselect | QItemSelectionModel::Toggle) ||
        !current.isValid()) {
        QItemSelectionModel::select(selection, command);
        return;
    }
    const int row = current.row();
    QItemSelection kept;
    for (const QItemSelectionRange &range : selection) {
        if (range.parent() != current.parent() || row < range.top() || row > range.bottom()) {
            kept.append(range);
            continue;
        }
        const QAbstractItemModel *m = range.model();
        if (range.top() < row)
            kept.append(QItemSelectionRange(m->index(range.top(), range.left(), range.parent()),
                                            m->index(row - 1, range.right(), range.parent())));
        if (row < range.bottom())
            kept.append(
                QItemSelectionRange(m->index(row + 1, range.left(), range.parent()),
                                    m->index(range.bottom(), range.right(), range.parent())));
    }
    QItemSelectionModel::select(kept, command);
}
