#include "cli/labelverb.h"

#include "cli/commandrun.h"
#include "core/settings/propertiessettings.h"
#include "gui/label/labelprinter.h"

#include "core/branding/edition.h"
#include "core/config/devicetypes.h"
#include "core/devices/devicelist.h"
#include "core/maclog/maclog.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

struct TFoundDevice
{
    bool Answered = false;     // something at the address answered
    std::optional<TInfo> Info; // set when it is of a type of the table
    TCommandOutcome Outcome;
};

// A scan that stops as soon as the device at ip has answered.
TFoundDevice FindDevice(const CliArguments &args)
{
    TFoundDevice found;
    TLocatorThread *command = NewLocatorCommand(args.SendWait);
    QEventLoop loop;
    QObject::connect(command, &ILocatorCommand::Terminated, &loop,
                     [&](const TCommandOutcome &ended) { found.Outcome = ended; });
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
            command->Abandon();
            return;
        }
    });
    command->Start();
    loop.exec();
    return found;
}

} // namespace

std::unique_ptr<QCoreApplication> CreateCliApplication(int &argc, char **argv, CliVerb verb)
{
    if (verb != CliVerb::Label)
        return std::make_unique<QCoreApplication>(argc, argv);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

int RunLabelVerb(const CliArguments &args, QTextStream &out, QTextStream &err)
{
    if (!Edition().MacLabelEnabled) {
        err << u"marivolen-cli: this edition prints no MAC labels"_s << Qt::endl;
        return CliExit::Usage;
    }
    QString logFile;
    if (args.LogFile) {
        logFile = *args.LogFile;
    } else {
        const TMacFileRead setting = ReadMacFileSetting(CliWindowProgramTitle());
        if (setting.Error) {
            err << u"marivolen-cli: "_s << *setting.Error << Qt::endl;
            return CliExit::NotWritten;
        }
        logFile = setting.Path;
    }

    const TFoundDevice found = FindDevice(args);
    if (found.Outcome.Failed()) {
        err << found.Outcome.Message << Qt::endl;
        return CliExit::ConnectionError;
    }
    if (!found.Answered) {
        err << u"marivolen-cli: no device found at "_s << args.IP << Qt::endl;
        return CliExit::NoDevice;
    }
    if (!found.Info) {
        err << u"marivolen-cli: the device at "_s << args.IP
            << u" is of a type this program does not know"_s << Qt::endl;
        return CliExit::NoDevice;
    }

    const TInfo &device = *found.Info;
    const QString mac = MacToText(u"-"_s, device.MAC);
    const TMacLabel label{mac, QGuiApplication::font().family()};
    const QString title = CliWindowProgramTitle() + u' ' + mac;
    TMacLogResult logged{TMacLogOutcome::Failed, {}};
    bool logTried = false;
    const auto log = [&] {
        logTried = true;
        logged = AddMacToLog(logFile, device);
    };
    const TLabelPrintResult printed = args.PdfFile.isEmpty()
                                          ? PrintMacLabelOnDefaultPrinter(title, label, log)
                                          : PrintMacLabelToPdf(args.PdfFile, title, label, log);

    int status = CliExit::Done;
    if (printed.Error.isEmpty())
        out << u"Label of "_s << mac << u" printed"_s
            << (args.PdfFile.isEmpty() ? QString() : u" to "_s + args.PdfFile) << Qt::endl;
    else {
        err << u"marivolen-cli: "_s << printed.Error << Qt::endl;
        status = CliExit::NotWritten;
    }
    if (!logTried)
        return status;
    switch (logged.Outcome) {
    case TMacLogOutcome::Added:
        out << mac << u" logged in "_s << logFile << Qt::endl;
        break;
    case TMacLogOutcome::AlreadyLogged:
        err << u"marivolen-cli: "_s << MacAlreadyLoggedText() << u" ("_s << mac << u" in "_s
            << logFile << u")"_s << Qt::endl;
        if (status == CliExit::Done)
            status = CliExit::AlreadyLogged;
        break;
    case TMacLogOutcome::Failed:
        err << u"marivolen-cli: "_s << logged.Error << Qt::endl;
        status = CliExit::NotWritten;
        break;
    }
    return status;
}
