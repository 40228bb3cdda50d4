#include "fakelocatorcommand.h"

void TFakeLocatorCommand::PrepareScan(TAnswersCallback onAnswers)
{
    Prepared = Kind::Scan;
    ++Prepares;
    OnAnswers = std::move(onAnswers);
}

void TFakeLocatorCommand::PrepareConfigWithPort(const TOptions &options, quint64 target)
{
    Prepared = Kind::ConfigWithPort;
    ++Prepares;
    Options = options;
    Target = target;
}

void TFakeLocatorCommand::PrepareConfig(const TOptions &options, quint64 target)
{
    Prepared = Kind::Config;
    ++Prepares;
    Options = options;
    Target = target;
}

void TFakeLocatorCommand::PrepareDropbear(const QString &host)
{
    Prepared = Kind::Dropbear;
    ++Prepares;
    Host = host;
}

void TFakeLocatorCommand::PrepareUpload(Kind kind, const QString &host, const QString &fileName,
                                        TProgressCallback onProgress)
{
    Prepared = kind;
    ++Prepares;
    Host = host;
    FileName = fileName;
    OnProgress = std::move(onProgress);
}

void TFakeLocatorCommand::PrepareTftpUpgrade(const QString &host, const QString &fileName,
                                             TProgressCallback onProgress)
{
    PrepareUpload(Kind::TftpUpgrade, host, fileName, std::move(onProgress));
}

void TFakeLocatorCommand::PrepareFtpUpgrade(const QString &host, const QString &fileName,
                                            TProgressCallback onProgress)
{
    PrepareUpload(Kind::FtpUpgrade, host, fileName, std::move(onProgress));
}

void TFakeLocatorCommand::PrepareFtpConfig(const QString &host, const QString &listFileName,
                                           const QStringList &files, TProgressCallback onProgress)
{
    PrepareUpload(Kind::FtpConfig, host, listFileName, std::move(onProgress));
    Files = files;
}

void TFakeLocatorCommand::PrepareFtpArchive(const QString &host, const QString &fileName,
                                            TProgressCallback onProgress)
{
    PrepareUpload(Kind::FtpArchive, host, fileName, std::move(onProgress));
}

void TFakeLocatorCommand::Finish(const TCommandOutcome &outcome)
{
    Q_EMIT Terminated(outcome);
    deleteLater();
}

TFakeCommandFactory::~TFakeCommandFactory()
{
    for (const auto &command : std::as_const(m_created))
        delete command.data();
}

TLocatorCommandFactory TFakeCommandFactory::Factory()
{
    return [this]() -> ILocatorCommand * {
        if (Fail)
            return nullptr;
        auto *command = new TFakeLocatorCommand;
        m_created.append(command);
        return command;
    };
}
