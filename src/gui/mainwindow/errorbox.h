#pragma once

#include <QString>

class QWidget;

// Every error the program reports is shown this way: a modal error box with one OK button.
void ShowErrorBox(QWidget *parent, const QString &text);

// Shows entry `code` of the message table with its argument in an error box.
void ShowDeviceError(QWidget *parent, int code, const QString &arg);
