/*
 * Save dialogs for files whose extension decides between CSV and JSON; ChooseDeviceListFile is
 * ChooseCsvOrJsonFile with the list's title and no suggested name.
 */
#include "gui/mainwindow/savelistdialog.h"

#include <QCoreApplication>
#include <QFileDialog>

using namespace Qt::StringLiterals;

QString ChooseCsvOrJsonFile(QWidget *parent, const QString &title, const QString &suggested)
{
    const QString csv = QCoreApplication::translate("TSaveListDialog", "CSV files (*.csv)");
    const QString json = QCoreApplication::translate("TSaveListDialog", "JSON files (*.json)");
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({csv, json});
    dialog.setDefaultSuffix(u"csv"_s);
    if (!suggested.isEmpty())
        dialog.selectFile(suggested);
    // Choosing a filter changes the suffix added to a bare name: "office" becomes "office.json"
    // under the JSON filter and "office.csv" under any other.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, json](const QString &filter) {
                         dialog.setDefaultSuffix(filter == json ? u"json"_s : u"csv"_s);
                     });
    // Empty when cancelled or when nothing was chosen.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString ChooseDeviceListFile(QWidget *parent)
{
    return ChooseCsvOrJsonFile(parent,
                               QCoreApplication::translate("TSaveListDialog", "Save List As"));
}
