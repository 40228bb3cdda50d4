/*
 * Builds the TCommandParameters of each named command and hands them to the one virtual Prepare,
 * with empty callbacks where a command has none: only a scan gets onAnswers and only uploads get
 * onProgress. The helpers fill only the fields their command reads and leave the rest at their
 * defaults.
 */
#include "core/locator/locatorcommand.h"

namespace {

// Shared by the four upload commands; Target stays 0, so an acknowledgement from any locator
// address of the host is accepted.
TCommandParameters Upload(LocatorCommandCode command, const QString &host, const QString &fileName)
{
    TCommandParameters parameters;
    parameters.Command = command;
    parameters.Host = host;
    parameters.FileName = fileName;
    return parameters;
}

// Shared by both settings commands; Host stays empty, since settings go to the locator address
// `target`.
TCommandParameters Settings(LocatorCommandCode command, const TOptions &options, quint64 target)
{
    TCommandParameters parameters;
    parameters.Command = command;
    parameters.Options = options;
    parameters.Target = target;
    return parameters;
}

} // namespace

void ILocatorCommand::PrepareScan(TAnswersCallback onAnswers)
{
    TCommandParameters parameters;
    parameters.Command = LocatorCommandCode::Scan;
    Prepare(parameters, std::move(onAnswers), {});
}

void ILocatorCommand::PrepareConfigWithPort(const TOptions &options, quint64 target)
{
    Prepare(Settings(LocatorCommandCode::ConfigWithPort, options, target), {}, {});
}

void ILocatorCommand::PrepareConfig(const TOptions &options, quint64 target)
{
    Prepare(Settings(LocatorCommandCode::Config, options, target), {}, {});
}

void ILocatorCommand::PrepareDropbear(const QString &host)
{
    TCommandParameters parameters;
    parameters.Command = LocatorCommandCode::Dropbear;
    parameters.Host = host;
    Prepare(parameters, {}, {});
}

void ILocatorCommand::PrepareTftpUpgrade(const QString &host, const QString &fileName,
                                         TProgressCallback onProgress)
{
    Prepare(Upload(LocatorCommandCode::TftpUpgrade, host, fileName), {}, std::move(onProgress));
}

void ILocatorCommand::PrepareFtpUpgrade(const QString &host, const QString &fileName,
                                        TProgressCallback onProgress)
{
    Prepare(Upload(LocatorCommandCode::FtpUpgrade, host, fileName), {}, std::move(onProgress));
}

void ILocatorCommand::PrepareFtpConfig(const QString &host, const QString &listFileName,
                                       const QStringList &files, TProgressCallback onProgress)
{
    // The list file itself goes in FileName, and the files it names go in Files in their send
    // order.
    TCommandParameters parameters = Upload(LocatorCommandCode::FtpConfig, host, listFileName);
    parameters.Files = files;
    Prepare(parameters, {}, std::move(onProgress));
}

void ILocatorCommand::PrepareFtpArchive(const QString &host, const QString &fileName,
                                        TProgressCallback onProgress)
{
    Prepare(Upload(LocatorCommandCode::FtpArchive, host, fileName), {}, std::move(onProgress));
}

void PrepareSendAddress(ILocatorCommand &command, const QString &localIP)
{
    // An empty address leaves the send addresses as they were, which by default means every
    // connected adapter.
    if (!localIP.isEmpty())
        command.SetSendAddresses({localIP});
}
