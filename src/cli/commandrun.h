#pragma once

#include "locator/locatorthread.h"

// What the front end needs to know once a command has ended.
struct TCommandOutcome
{
    bool Failed = false;       // a "Connection Error" was reported
    bool Acknowledged = false; // the device acknowledged (configure, dropbear)
};

TLocatorThread *NewLocatorCommand(int sendWait);

// Starts a prepared command and serves its callbacks until it has ended and deleted itself.
TCommandOutcome RunLocatorCommand(TLocatorThread *command);
