#include "core/upgrade/upgradecommand.h"

void PrepareUpgradeCommand(ILocatorCommand &command, const TUpgradeCheck &check,
                           const TInfo &device, const QString &fileName,
                           TProgressCallback onProgress)
{
    if (!check.Command)
        return;
    switch (*check.Command) {
    case LocatorCommandCode::TftpUpgrade:
    case LocatorCommandCode::FtpUpgrade:
    case LocatorCommandCode::FtpConfig:
    case LocatorCommandCode::FtpArchive:
        break;
    case LocatorCommandCode::Scan:
    case LocatorCommandCode::ConfigWithPort:
    case LocatorCommandCode::Config:
    case LocatorCommandCode::Dropbear:
        // Not an upload: the rules never choose one, and a file is no reason to run it.
        return;
    }
    TCommandParameters parameters;
    parameters.Command = *check.Command;
    parameters.Host = device.IPAddress;
    parameters.FileName = fileName;
    if (*check.Command == LocatorCommandCode::FtpConfig)
        parameters.Files = check.Files;
    // Another device may answer from the same address (ARP decides who gets the request): the
    // acknowledgement counts only from the device that was chosen.
    parameters.Target = device.Source;
    PrepareSendAddress(command, device.LocalIP);
    command.Prepare(parameters, {}, std::move(onProgress));
}
