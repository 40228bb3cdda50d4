#include "gui/mainwindow/errorbox.h"

#include "core/branding/messagetable.h"
#include "gui/language/translations.h"

#include <QMessageBox>

using namespace Qt::StringLiterals;

void ShowErrorBox(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Critical, QCoreApplication::translate("TErrorBox", "Error"), text,
                    QMessageBox::Ok, parent);
    // Errors quote devices and servers: a reply that looks like markup is shown as it is.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void ShowDeviceError(QWidget *parent, int code, const QString &arg)
{
    // The message table's entry in the window's language, its "%s" filled as the core fills it.
    if (code < 0 || code >= MessageCount) {
        ShowErrorBox(parent, FormatDeviceError(code, arg));
        return;
    }
    QString text = TCoreText::Translated(MessageTable[size_t(code)].toString());
    const qsizetype at = text.indexOf(u"%s"_s);
    if (at >= 0)
        text.replace(at, 2, arg);
    ShowErrorBox(parent, text);
}
