#include "gui/mainwindow/errorbox.h"

#include "core/branding/messagetable.h"

#include <QMessageBox>
#include <QPointer>

using namespace Qt::StringLiterals;

void ShowErrorBox(QWidget *parent, const QString &text)
{
    QMessageBox::critical(parent, u"Error"_s, text, QMessageBox::Ok);
}

void InstallDeviceErrorBox(QWidget *window)
{
    SetDeviceErrorPresenter(
        [guard = QPointer<QWidget>(window)](const QString &text) { ShowErrorBox(guard, text); });
}
