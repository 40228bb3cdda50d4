#include "core/upgrade/upgradecommand.h"

void PrepareUpgradeCommand(ILocatorCommand &command, const TUpgradeCheck &check,
                           const TInfo &device, const QString &fileName,
                           TProgressCallback onProgress)
{
    if (!check.Command)
        return;
    const QString &host = device.IPAddress;
    switch (*check.Command) {
    case LocatorCommandCode::TftpUpgrade:
        PrepareSendAddress(command, device.LocalIP);
        command.PrepareTftpUpgrade(host, fileName, std::move(onProgress));
        return;
    case LocatorCommandCode::FtpUpgrade:
        PrepareSendAddress(command, device.LocalIP);
        command.PrepareFtpUpgrade(host, fileName, std::move(onProgress));
        return;
    case LocatorCommandCode::FtpConfig:
        PrepareSendAddress(command, device.LocalIP);
        command.PrepareFtpConfig(host, fileName, check.Files, std::move(onProgress));
        return;
    case LocatorCommandCode::FtpArchive:
        PrepareSendAddress(command, device.LocalIP);
        command.PrepareFtpArchive(host, fileName, std::move(onProgress));
        return;
    case LocatorCommandCode::Scan:
    case LocatorCommandCode::ConfigWithPort:
    case LocatorCommandCode::Config:
    case LocatorCommandCode::Dropbear:
        // Not an upload: the rules never choose one, and a file is no reason to run it.
        return;
    }
}
