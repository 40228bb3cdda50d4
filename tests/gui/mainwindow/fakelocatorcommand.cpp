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

void TFakeLocatorCommand::Finish()
{
    Q_EMIT Terminated();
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
