#include "gui/upgrade/upgradefilechoice.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

QStringList UpgradeFileFilters()
{
    // The patterns after the shown text make the upgrade files' entry match names in any case:
    // name filters are case-sensitive where the file system is.
    return {
        QCoreApplication::translate("TUpgradeFileChoice",
                                    "Upgrade files (*.bin;*.cfg;*.gz;*.zip)") +
            u" (*.[bB][iI][nN] *.[cC][fF][gG] *.[gG][zZ] *.[zZ][iI][pP])"_s,
        QCoreApplication::translate("TUpgradeFileChoice", "All files (*.*)") + u" (*)"_s,
    };
}

bool IsExistingFile(const QString &path)
{
    // A name with a NUL cannot exist, and the file system calls would cut it short.
    return !path.contains(QChar(0)) && QFileInfo(path).isFile();
}

QString FolderPart(const QString &fileName)
{
    qsizetype last = fileName.lastIndexOf(u'/');
#ifdef Q_OS_WIN
    last = std::max(last, fileName.lastIndexOf(u'\\'));
#endif
    return fileName.left(last + 1);
}
