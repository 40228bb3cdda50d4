#pragma once

#include "cli/cliarguments.h"
#include "core/devices/deviceinfo.h"
#include "core/site/siteevent.h"

#include <QList>
#include <QString>
#include <QTextStream>

#include <optional>

// The technician the events of this run carry: --technician, else the window's setting, else
// the login name.
QString CliTechnician(const CliArguments &args);

// Adds `events` to the site at `path` over what other programs wrote to it meanwhile, and
// records `devices` as the run left them (seen at `when`; a remembered device keeps the name
// of the adapter it is known behind). Nothing to add writes nothing. Returns the message to
// show when the site could not be written.
std::optional<QString> RecordSiteEvents(const QString &path, const QList<TSiteEvent> &events,
                                        const QList<TInfo> &devices = {},
                                        const QDateTime &when = {});

// For upgrade and configure --from: records the run in the site of --site, if given. A site
// that cannot be written is said on `err` in one line, and turns `status` into
// CliExit::SiteNotWritten when the run itself succeeded; a run that failed keeps its status.
int RecordRunInSite(const CliArguments &args, const QList<TSiteEvent> &events,
                    const QList<TInfo> &devices, const QDateTime &when, int status,
                    QTextStream &err);
