#include "cli/commandrun.h"

#include "cli/cliarguments.h"

#include <QCoreApplication>
#include <QEventLoop>

TLocatorThread *NewLocatorCommand(int sendWait)
{
    auto *command = new TLocatorThread;
    command->SetSendWait(sendWait);
    return command;
}

TCommandOutcome RunLocatorCommand(TLocatorThread *command)
{
    TCommandOutcome outcome;
    QEventLoop loop;
    // Read in the handler: the command deletes itself right after it.
    QObject::connect(command, &ILocatorCommand::Terminated, &loop, [&] {
        outcome = {command->Failed(), command->Acknowledged()};
        loop.quit();
    });
    command->Start();
    loop.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return outcome;
}

int ExitForDeviceOutcome(const TCommandOutcome &outcome, const QString &ip, const QString &refused,
                         const QString &done, QTextStream &out, QTextStream &err)
{
    using namespace Qt::StringLiterals;
    if (outcome.Failed)
        return CliExit::ConnectionError;
    if (!outcome.Acknowledged) {
        err << u"marivolen-cli: the device at "_s << ip << u" did not acknowledge "_s << refused
            << Qt::endl;
        return CliExit::NoDevice;
    }
    out << done << ip << Qt::endl;
    return CliExit::Done;
}
