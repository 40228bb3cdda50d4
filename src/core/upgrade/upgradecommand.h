#pragma once

#include "core/devices/deviceinfo.h"
#include "core/locator/locatorcommand.h"
#include "core/upgrade/upgradefilecheck.h"

// Prepares the upload the upgrade rules chose for a device: the command's Prepare operation
// for `fileName`, sent from the local address on which the device answered; a configuration
// list's command gets the files the check accepted. A refused check, or one whose command is
// not an upload, prepares nothing, not even the send address. The device's locator address goes
// with it: only an acknowledgement that names it counts. The upgrade dialog and the
// command line both decide here.
void PrepareUpgradeCommand(ILocatorCommand &command, const TUpgradeCheck &check,
                           const TInfo &device, const QString &fileName,
                           TProgressCallback onProgress);

// Why an ended upload did not leave the device programming: its failure, no acknowledgement
// of the request, or no confirmation of the end; an empty text when it did. `fileName` is the
// name shown of the file sent. The dialog for one device and the fleet's rows say the same.
QString UploadProblem(const TCommandOutcome &outcome, const QString &ip, const QString &fileName);
