#pragma once

#include <QString>

class QWidget;

// Asks where to save a file written as CSV or JSON by its extension (the device list, a
// report). The chosen type's extension is added to a name typed without one, since the
// extension decides the file's format. Empty when cancelled.
QString ChooseCsvOrJsonFile(QWidget *parent, const QString &title, const QString &suggested = {});

// Asks where to save the device list.
QString ChooseDeviceListFile(QWidget *parent);
