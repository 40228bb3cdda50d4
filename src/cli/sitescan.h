#pragma once

#include "cli/cliarguments.h"
#include "core/devices/deviceinfo.h"
#include "core/site/site.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QTextStream>

#include <functional>
#include <optional>

// `--site FILE` of scan: the site a scan records its devices in, as the window does.

// Whether the site may be used: a missing file is a first visit; a file that does not open as a
// site (damaged, another program's, a later version's) is refused before anything is scanned,
// with its reason on `err`. A damaged site that opened from its backup says so on `err`.
bool CheckScanSite(const QString &path, QTextStream &err);

// The site of a command that works from what it remembers (replace, report): a missing file is
// a mistyped name there, not a first visit. Nothing, with the reason on `err`, when the site
// cannot be used; a damaged site that opened from its backup says so on `err`.
std::optional<TSite> ReadRememberedSite(const QString &path, QTextStream &err);

// Records the devices of a scan in the site of --site, over what other programs wrote to it
// meanwhile, with an event for each device new to the site and for each remembered one that did
// not answer (once per absence). A scan limited by --interface says nothing of the devices
// remembered behind other adapters, and neither is a device `mayBeBack` says may only have
// lost one answer (the watch's rule). Returns the message to show when it could not.
std::optional<QString>
RecordScanInSite(const CliArguments &args, const QList<TInfo> &devices,
                 const QMap<QString, QString> &adapters,
                 const std::function<bool(quint64 mac)> &mayBeBack = nullptr);
