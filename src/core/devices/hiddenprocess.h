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

// Empties the ARP cache before a connection to a device: a device that changed its address
// keeps answering to the old one in the cache until the entry expires. Returns the text to show
// when the connection must not go on. On Windows that is an arp.exe that cannot start (it is
// part of every Windows). Elsewhere the flush fails quietly without root and a machine without
// the tool is no worse off: that is said once on stderr (`toolMissingSaid` remembers it) and the
// connection goes on.
std::optional<QString> FlushArpCacheBeforeConnecting(const TProcessRunner &run,
                                                     bool &toolMissingSaid);
