#pragma once

#include <QString>

class QWidget;

// Asks where to save the device list. The chosen type's extension is added to a name typed
// without one, since the extension decides the file's format. Empty when cancelled.
QString ChooseDeviceListFile(QWidget *parent);
