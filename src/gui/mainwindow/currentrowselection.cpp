#include "gui/mainwindow/currentrowselection.h"

void TCurrentRowSelection::select(const QItemSelection &selection,
                                  QItemSelectionModel::SelectionFlags command)
{
    // In a grid that selects one whole row, only the user's Ctrl with a selected row asks to
    // deselect or toggle; choosing another row comes as clear-and-select and still works.
    if (command.testAnyFlags(QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
        return;
    QItemSelectionModel::select(selection, command);
}
