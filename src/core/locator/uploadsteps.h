#pragma once

#include "core/locator/commandsteps.h"

// The four upload commands: the locator handshake, the transfer by TFTP or FTP, the done
// report and the wait while the device writes what it received.
void RunUploadSteps(TLocatorExchange &exchange, const TCommandRun &parameters,
                    ICommandReports &reports, TCommandOutcome &outcome);
