/*
 * Keeps the site opened last and a list of recent sites, newest first, at most RecentSitesKept,
 * and makes folder and file names for sites. WithRecentSite sets the rule for order, duplicates
 * and limit. WriteSiteOpened and a read of a single text go through it, and a read of a list
 * filters the same way.
 */
#include "core/settings/sitesettings.h"

#include "core/settings/propertiessettings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

QString ReadLastSiteSetting(const QString &title)
{
    const QVariant value = OpenProperties(title)->value(LastSiteValueName);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

QStringList ReadRecentSitesSetting(const QString &title)
{
    const QVariant value = OpenProperties(title)->value(RecentSitesValueName);
    // One path is read back as a text, not as a list of one.
    if (value.typeId() == QMetaType::QString)
        return WithRecentSite({}, value.toString());
    if (value.typeId() != QMetaType::QStringList)
        return {};
    QStringList recent;
    for (const QString &path : value.toStringList()) {
        // Empty entries, repeats and entries past the limit are dropped, with the first occurrence
        // kept: ["a", "", "a", "b"] gives ["a", "b"].
        if (!path.isEmpty() && !recent.contains(path) && recent.size() < RecentSitesKept)
            recent.append(path);
    }
    return recent;
}

void WriteRecentSitesSetting(const QString &title, const QStringList &paths)
{
    const auto settings = OpenProperties(title);
    settings->setValue(RecentSitesValueName, paths);
    settings->sync();
}

void WriteSiteOpened(const QString &title, const QString &path)
{
    // The list is read through its own QSettings before this one opens for writing.
    const QStringList recent = WithRecentSite(ReadRecentSitesSetting(title), path);
    const auto settings = OpenProperties(title);
    settings->setValue(LastSiteValueName, path);
    settings->setValue(RecentSitesValueName, recent);
    settings->sync();
}

// Puts `path` first, for example recent ["b", "a", "c"] with path "a" gives ["a", "b", "c"]; an
// empty path just cleans the list.
QStringList WithRecentSite(const QStringList &recent, const QString &path)
{
    QStringList result;
    if (!path.isEmpty())
        result.append(path);
    for (const QString &other : recent) {
        if (result.size() >= RecentSitesKept)
            break;
        if (!other.isEmpty() && !result.contains(other))
            result.append(other);
    }
    return result;
}

QString SitesFolder(const QString &title)
{
#ifdef Q_OS_WIN
    // The settings live in the registry: the sites go to the user's application data.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/"_s + title +
           u"/sites"_s;
#else
    const auto settings = OpenProperties(title);
    const QFileInfo settingsFile(settings->fileName());
    // The folder sits beside the settings file and is named after it: ".../Software/tool.conf"
    // gives ".../Software/tool.sites".
    return settingsFile.absolutePath() + u'/' + settingsFile.completeBaseName() + u".sites"_s;
#endif
}

QString SiteFileName(const QString &name)
{
    QString file = name.trimmed();
    for (QChar &c : file) {
        // Control characters and the characters reserved on common file systems become "_": "A/B:
        // 1" gives "A_B_ 1.json".
        if (c < u' ' || QStringView(u"/\\:*?\"<>|").contains(c))
            c = u'_';
    }
    // A name of dots alone would name a folder.
    if (file.isEmpty() || file.count(u'.') == file.size())
        file.prepend(u"site");
    return file + u".json"_s;
}
