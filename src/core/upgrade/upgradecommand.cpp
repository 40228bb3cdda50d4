#include "core/upgrade/upgradecommand.h"

using namespace Qt::StringLiterals;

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

QString UploadProblem(const TCommandOutcome &outcome, const QString &ip, const QString &fileName)
{
    if (outcome.Failed())
        return outcome.Message;
    if (!outcome.Acknowledged)
        return u"The device at %1 did not acknowledge the upload request: nothing was sent."_s.arg(
            ip);
    if (!outcome.Finished)
        return u"%1 was sent, but the device at %2 did not confirm the end of the upload."_s.arg(
            fileName, ip);
    return {};
}
