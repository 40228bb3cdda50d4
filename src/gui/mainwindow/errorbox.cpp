#include "gui/mainwindow/errorbox.h"

#include "core/branding/messagetable.h"

#include <QMessageBox>

using namespace Qt::StringLiterals;

void ShowErrorBox(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Critical, u"Error"_s, text, QMessageBox::Ok, parent);
    // Errors quote devices and servers: a reply that looks like markup is shown as it is.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void ShowDeviceError(QWidget *parent, int code, const QString &arg)
{
    ShowErrorBox(parent, FormatDeviceError(code, arg));
}
