#pragma once

#include "core/site/siteevent.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

// Makes the events of something the window did, given the technician of the Options and the
// time they are recorded at.
using TEventMaker =
    std::function<QList<TSiteEvent>(const QString &technician, const QDateTime &when)>;
