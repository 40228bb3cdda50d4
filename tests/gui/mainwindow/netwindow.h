#pragma once

#include "gui/mainwindow/formmainservices.h"

#include "core/locator/locatorthread.h"

class TFormMain;

// The main window with the real locator worker, for the tests that run inside the test network
// of scripts/testnet.sh.

// True when the machine's only IPv4 address besides loopback is the PC side of the test network:
// the window's commands broadcast on every address of the machine.
bool InsideTestNetwork();

// The real worker and the default edition; no browser and no child process. An error box
// fails the running test. `sendWait` is the worker's wait for answers after each send, in ms.
TFormMainServices NetWindowServices(int sendWait = TLocatorThread::DefaultSendWait);

// Clicks the device row `row` of the window's grid (0 for the first device).
void ClickDeviceRow(TFormMain &window, int row);
