#pragma once

#include <QString>
#include <QStringList>

// The window's sites among the program's settings: the site it had open last (the value
// "LastSite") and the sites opened lately, newest first ("RecentSites"). A customer's site made
// with File > New Site goes to the user's sites folder, beside the settings.
inline constexpr QStringView LastSiteValueName = u"LastSite";
inline constexpr QStringView RecentSitesValueName = u"RecentSites";
inline constexpr qsizetype RecentSitesKept = 8;

// Empty when none was kept, or the value is not a text.
QString ReadLastSiteSetting(const QString &title);
QStringList ReadRecentSitesSetting(const QString &title);
// Makes `path` the last site and the first of the recent ones. Unwritable settings are
// ignored, as the MAC log's path is.
void WriteSiteOpened(const QString &title, const QString &path);
void WriteRecentSitesSetting(const QString &title, const QStringList &paths);

// `path` first, the others after it in their order, each path once, at most RecentSitesKept.
QStringList WithRecentSite(const QStringList &recent, const QString &path);

// The folder of the user's sites for the window program named `title`.
QString SitesFolder(const QString &title);
// A file name for a site called `name`: the characters no file system takes replaced.
QString SiteFileName(const QString &name);
