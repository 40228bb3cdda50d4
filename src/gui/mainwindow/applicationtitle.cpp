#include "gui/mainwindow/applicationtitle.h"

#include <QCoreApplication>
#include <QFileInfo>

QString ApplicationTitle()
{
    // The name the program was started by: the platform's own path of the running program
    // resolves symbolic links, and a link made to give the program another name would then
    // share the title and the setting of the file it points to.
    const QString title = QFileInfo(QCoreApplication::arguments().value(0)).completeBaseName();
    return title.isEmpty() ? QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
                           : title;
}

QString WindowTitle(const QString &title, const QString &siteName)
{
    return siteName.isEmpty() ? title : siteName + QStringLiteral(" - ") + title;
}
