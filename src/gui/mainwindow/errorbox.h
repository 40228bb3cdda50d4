#pragma once

#include <QString>

class QWidget;

// Every error the program reports is shown this way: a modal error box with one OK button.
void ShowErrorBox(QWidget *parent, const QString &text);

// Routes the device errors of the message table to ShowErrorBox over the given window.
void InstallDeviceErrorBox(QWidget *window);
