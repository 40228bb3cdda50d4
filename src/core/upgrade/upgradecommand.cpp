#include "core/upgrade/upgradecommand.h"

#include "core/config/configcommand.h"

void PrepareUpgradeCommand(ILocatorCommand &command, const TUpgradeCheck &check,
                           const TInfo &device, const QString &fileName,
                           TProgressCallback onProgress)
{
    if (check.Command == UpgradeCommand::None)
        return;
    PrepareSendAddress(command, device);
    const QString &host = device.IPAddress;
    switch (check.Command) {
    case UpgradeCommand::TftpFirmware:
        command.PrepareTftpUpgrade(host, fileName, std::move(onProgress));
        return;
    case UpgradeCommand::FtpFirmware:
        command.PrepareFtpUpgrade(host, fileName, std::move(onProgress));
        return;
    case UpgradeCommand::FtpConfigurationList:
        command.PrepareFtpConfig(host, fileName, check.Files, std::move(onProgress));
        return;
    case UpgradeCommand::FtpArchive:
        command.PrepareFtpArchive(host, fileName, std::move(onProgress));
        return;
    case UpgradeCommand::None:
        return;
    }
}
