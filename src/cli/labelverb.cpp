#include "cli/labelverb.h"

#include "cli/commandrun.h"
#include "cli/finddevice.h"
#include "core/settings/propertiessettings.h"
#include "gui/label/labelprinter.h"

#include "core/branding/edition.h"
#include "core/config/devicetypes.h"
#include "core/maclog/maclog.h"

#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace {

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

    const TFoundDevice found = FindDevice(args, err);
    if (const int status = ExitForUnusableDevice(found, args.IP, err); status != CliExit::Done)
        return status;
    // The label is of one device's MAC; an address several devices share names none of them.
    if (found.SharingAddress > 1) {
        err << u"marivolen-cli: Address conflict: "_s << found.SharingAddress
            << u" devices answer from "_s << args.IP
            << u"; print the label of the one you mean from the window, or give each device "
               u"its own address first (marivolen-cli configure --from FILE.csv)"_s
            << Qt::endl;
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
