/*
 * Finds the one device at an address with a scan that stops at the first delivery from there, and
 * turns what was found into exit statuses. FindDevice runs the locator command on its own event
 * loop until the command deletes itself, and the scan callback gathers the answers from the
 * address. The two exit helpers then read the resulting TFoundDevice, and callers ask about an
 * unusable device first and a shared address second.
 */
#include "cli/finddevice.h"

#include "cli/commandrun.h"
#include "core/devices/addressconflict.h"
#include "core/devices/devicelist.h"
#include "core/text/controlcharacters.h"

#include <QEventLoop>

using namespace Qt::StringLiterals;

TFoundDevice FindDevice(const CliArguments &args, QTextStream &err)
{
    TFoundDevice found;
    TLocatorThread *command = NewLocatorCommand(args.SendWait);
    // On an unusable --interface the command is abandoned without being started, and the caller
    // gets Failed with the reason already on err.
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
        // Once something at the address has answered, any later delivery is ignored, so the first
        // delivery that brought the address decides.
        if (found.Answered)
            return;
        // Devices that share the address all answer the same request, so the delivery that
        // brings the first of them brings the others too.
        TDeviceList list;
        TAnswerList atAddress;
        for (const auto &answer : answers) {
            if (answer->PeerIP == args.IP)
                atAddress.push_back(std::make_unique<TLocatorAnswer>(*answer));
        }
        if (atAddress.empty())
            return;
        found.Answered = true;
        // A result of zero leaves Info unset while Answered is true, which ExitForUnusableDevice
        // reports as a type this program does not know.
        if (list.AnswersArrived(atAddress) > 0)
            found.Info = list.Devices().constFirst();
        found.SharingAddress = list.size();
        // Found: the rest of the scan would only cost time.
        command->Abandon();
    });
    command->Start();
    loop.exec();
    // A failed outcome marks the search Failed even when a device was found.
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

int ExitForSharedAddress(const TFoundDevice &found, const QString &ip, const QString &what,
                         QTextStream &err)
{
    // Without Info there is no device to name; ExitForUnusableDevice, called first, has already
    // refused that case.
    if (found.SharingAddress < 2 || !found.Info)
        return CliExit::Done;
    Q_ASSERT(found.Info->IPAddress == ip);
    err << u"marivolen-cli: "_s
        << AddressConflictRefusal(*found.Info, found.SharingAddress, what,
                                  u"marivolen-cli configure --from FILE.csv"_s)
        << Qt::endl;
    return CliExit::NoDevice;
}
