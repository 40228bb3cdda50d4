/*
 * Runs one locator command synchronously for the command line. It builds the command with its send
 * wait, optionally limits it to the addresses of the named interfaces, and runs it in a local
 * event loop until it terminates. The outcome then becomes an exit code and a message. Failure
 * messages go to err with control characters replaced.
 */
#include "cli/commandrun.h"

#include "cli/cliarguments.h"

#include "core/locator/udplocatortransport.h"
#include "core/text/controlcharacters.h"

#include <QCoreApplication>
#include <QEventLoop>

TLocatorThread *NewLocatorCommand(int sendWait)
{
    auto *command = new TLocatorThread;
    command->SetSendWait(sendWait);
    return command;
}

using namespace Qt::StringLiterals;

bool LimitToInterfaces(TLocatorThread &command, const CliArguments &args, QTextStream &err)
{
    // With no interfaces given, the command's send addresses are left unchanged.
    if (args.Interfaces.isEmpty())
        return true;
    QStringList addresses;
    QString error;
    if (!TUdpLocatorTransport::ResolveAdapters(args.Interfaces, addresses, error)) {
        err << u"marivolen-cli: "_s << error << Qt::endl;
        return false;
    }
    command.SetSendAddresses(addresses);
    return true;
}

TCommandOutcome RunLocatorCommand(TLocatorThread *command, QTextStream &err)
{
    TCommandOutcome outcome;
    // Blocks until Terminated arrives; the lambda copies the outcome before quitting the loop.
    QEventLoop loop;
    QObject::connect(command, &ILocatorCommand::Terminated, &loop,
                     [&](const TCommandOutcome &ended) {
                         outcome = ended;
                         loop.quit();
                     });
    command->Start();
    loop.exec();
    // Flushes deferred deletions posted during the run before returning.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The message may quote a device or a server (an error packet, a reply line).
    if (outcome.Failed())
        err << ReplaceControlCharacters(outcome.Message) << Qt::endl;
    return outcome;
}

int ExitForDeviceOutcome(const TCommandOutcome &outcome, const QString &ip, const QString &refused,
                         const QString &done, QTextStream &out, QTextStream &err)
{
    using namespace Qt::StringLiterals;
    // A failure returns ConnectionError without a message of its own; the refusal message is
    // written only when the run succeeded but was not acknowledged.
    if (outcome.Failed())
        return CliExit::ConnectionError;
    if (!outcome.Acknowledged) {
        err << u"marivolen-cli: the device at "_s << ip << u" did not acknowledge "_s << refused
            << Qt::endl;
        return CliExit::NoDevice;
    }
    out << done << ip << Qt::endl;
    return CliExit::Done;
}
