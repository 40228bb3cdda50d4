#include "gui/mainwindow/errorbox.h"

#include "core/branding/messagetable.h"

#include <QMessageBox>

using namespace Qt::StringLiterals;

void ShowErrorBox(QWidget *parent, const QString &text)
{
    QMessageBox::critical(parent, u"Error"_s, text, QMessageBox::Ok);
}

void ShowDeviceError(QWidget *parent, int code, const QString &arg)
{
    ShowErrorBox(parent, FormatDeviceError(code, arg));
}
