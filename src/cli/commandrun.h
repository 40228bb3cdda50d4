#pragma once

#include "cli/cliarguments.h"
#include "core/locator/locatorthread.h"

#include <QTextStream>

TLocatorThread *NewLocatorCommand(int sendWait);

// Limits a scan to the adapters of --interface. False, with the reason on `err`, when one of
// them is no connected adapter.
bool LimitToInterfaces(TLocatorThread &command, const CliArguments &args, QTextStream &err);

// Starts a prepared command and serves its callbacks until it has ended and deleted itself. An
// error of the command is written to `err` as one line.
TCommandOutcome RunLocatorCommand(TLocatorThread *command, QTextStream &err);

// The exit status of a command sent to one device, said on out or err: `refused` names what the
// device did not acknowledge, `done` what it did.
int ExitForDeviceOutcome(const TCommandOutcome &outcome, const QString &ip, const QString &refused,
                         const QString &done, QTextStream &out, QTextStream &err);
