#pragma once

#include "cli/cliarguments.h"
#include "core/site/siteevent.h"

#include <QList>
#include <QString>

#include <optional>

// The technician the events of this run carry: --technician, else the window's setting, else
// the login name.
QString CliTechnician(const CliArguments &args);

// Adds `events` to the site at `path` over what other programs wrote to it meanwhile. Nothing
// to add writes nothing. Returns the message to show when the site could not be written.
std::optional<QString> RecordSiteEvents(const QString &path, const QList<TSiteEvent> &events);
