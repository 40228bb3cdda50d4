#include "cli/finddevice.h"

#include "cli/commandrun.h"
#include "core/devices/devicelist.h"
#include "core/text/controlcharacters.h"

#include <QEventLoop>

using namespace Qt::StringLiterals;

TFoundDevice FindDevice(const CliArguments &args, QTextStream &err)
{
    TFoundDevice found;
    TLocatorThread *command = NewLocatorCommand(args.SendWait);
    if (!LimitToInterfaces(*command, args, err)) {
        command->Abandon();
        found.Failed = true;
        return found;
    }
    TCommandOutcome outcome;
    QEventLoop loop;
    QObject::connect(command, &ILocatorCommand::Terminated, &loop,
                     [&](const TCommandOutcome &ended) { outcome = ended; });
    // Ended or abandoned, the command deletes itself once its thread has stopped.
    QObject::connect(command, &QObject::destroyed, &loop, &QEventLoop::quit);
    command->PrepareScan([&](const TAnswerList &answers) {
        if (found.Answered)
            return;
        for (const auto &answer : answers) {
            if (answer->PeerIP != args.IP)
                continue;
            found.Answered = true;
            TDeviceList list;
            TAnswerList one;
            one.push_back(std::make_unique<TLocatorAnswer>(*answer));
            if (list.AnswersArrived(one) == 1)
                found.Info = list.Devices().constFirst();
            // Found: the rest of the scan would only cost time.
            command->Abandon();
            return;
        }
    });
    command->Start();
    loop.exec();
    if (outcome.Failed()) {
        err << ReplaceControlCharacters(outcome.Message) << Qt::endl;
        found.Failed = true;
    }
    return found;
}

int ExitForUnusableDevice(const TFoundDevice &found, const QString &ip, QTextStream &err)
{
    if (found.Failed)
        return CliExit::ConnectionError;
    if (!found.Answered) {
        err << u"marivolen-cli: no device found at "_s << ip << Qt::endl;
        return CliExit::NoDevice;
    }
    if (!found.Info) {
        err << u"marivolen-cli: the device at "_s << ip
            << u" is of a type this program does not know"_s << Qt::endl;
        return CliExit::NoDevice;
    }
    return CliExit::Done;
}
