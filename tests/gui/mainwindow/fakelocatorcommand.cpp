/*
 * Stands in for a locator command in tests. KindOf maps each command code to the fake's Kind.
 * Prepare records the parameters, the kind and the callbacks, and counts its calls so tests can
 * check them. Finish emits Terminated and then schedules deletion. The factory hands out new fakes
 * unless Fail is set, and keeps each one it creates.
 */
#include "fakelocatorcommand.h"

namespace {

TFakeLocatorCommand::Kind KindOf(LocatorCommandCode command)
{
    using Kind = TFakeLocatorCommand::Kind;
    switch (command) {
    case LocatorCommandCode::Scan:
        return Kind::Scan;
    case LocatorCommandCode::ConfigWithPort:
        return Kind::ConfigWithPort;
    case LocatorCommandCode::Config:
        return Kind::Config;
    case LocatorCommandCode::Dropbear:
        return Kind::Dropbear;
    case LocatorCommandCode::TftpUpgrade:
        return Kind::TftpUpgrade;
    case LocatorCommandCode::FtpUpgrade:
        return Kind::FtpUpgrade;
    case LocatorCommandCode::FtpConfig:
        return Kind::FtpConfig;
    case LocatorCommandCode::FtpArchive:
        return Kind::FtpArchive;
    }
    // Reached only for a code value outside the listed enumerators.
    return Kind::None;
}

} // namespace

void TFakeLocatorCommand::Prepare(const TCommandParameters &parameters, TAnswersCallback onAnswers,
                                  TProgressCallback onProgress)
{
    Parameters = parameters;
    Prepared = KindOf(parameters.Command);
    ++Prepares;
    OnAnswers = std::move(onAnswers);
    OnProgress = std::move(onProgress);
}

void TFakeLocatorCommand::Finish(const TCommandOutcome &outcome)
{
    Q_EMIT Terminated(outcome);
    // Deleted later rather than now, so slots connected to Terminated can still use the object.
    deleteLater();
}

TFakeCommandFactory::~TFakeCommandFactory()
{
    for (const auto &command : std::as_const(m_created))
        delete command.data();
}

TLocatorCommandFactory TFakeCommandFactory::Factory()
{
    // The lambda captures this, so the returned factory must not be called after this object is
    // destroyed.
    return [this]() -> ILocatorCommand * {
        // Lets a test act out a factory that gives no command; nothing is recorded then.
        if (Fail)
            return nullptr;
        auto *command = new TFakeLocatorCommand;
        m_created.append(command);
        return command;
    };
}
