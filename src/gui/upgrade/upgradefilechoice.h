#pragma once

#include <QString>
#include <QStringList>

// How the upgrade dialogs let the user choose the file to send.

// The file dialog's filters: the upgrade files' extensions in any case, then all files.
QStringList UpgradeFileFilters();

// Whether the name is that of an existing file (a folder does not count).
bool IsExistingFile(const QString &path);

// The folder part of a file name, up to and including its last separator: where the file
// dialog opens next.
QString FolderPart(const QString &fileName);
