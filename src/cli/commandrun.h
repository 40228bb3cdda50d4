#pragma once

#include "core/locator/locatorthread.h"

#include <QTextStream>

// What the front end needs to know once a command has ended.
struct TCommandOutcome
{
    bool Failed = false;       // a "Connection Error" was reported
    bool Acknowledged = false; // the device acknowledged (configure, dropbear)
};

TLocatorThread *NewLocatorCommand(int sendWait);

// Starts a prepared command and serves its callbacks until it has ended and deleted itself.
TCommandOutcome RunLocatorCommand(TLocatorThread *command);

// The exit status of a command sent to one device, said on out or err: `refused` names what the
// device did not acknowledge, `done` what it did.
int ExitForDeviceOutcome(const TCommandOutcome &outcome, const QString &ip, const QString &refused,
                         const QString &done, QTextStream &out, QTextStream &err);
