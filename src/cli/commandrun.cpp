#include "commandrun.h"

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
