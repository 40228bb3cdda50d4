#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Runs a program without a window and waits, without a time limit, until it has ended. Its
// exit status is not looked at. Returns the reason when it could not be started at all.
using TProcessRunner =
    std::function<std::optional<QString>(const QString &program, const QStringList &arguments)>;

std::optional<QString> RunHiddenAndWait(const QString &program, const QStringList &arguments);

struct TCommandLine
{
    QString Program;
    QStringList Arguments;
};

// The platform's command that empties the ARP cache (the neighbour table).
TCommandLine ArpFlushCommand();
