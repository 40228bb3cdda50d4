/*
 * Prints one device's MAC label and records it in the MAC log, and also creates the application
 * object for the command line. The label verb checks the edition, settles the log file and finds
 * the device. It then hands printing and logging to PrintAndLogMacLabel, with a callback that
 * prints on the default printer or into the PDF. The exit status is built from the print result
 * first and the log result second.
 */
#include "cli/labelverb.h"

#include "cli/commandrun.h"
#include "cli/finddevice.h"
#include "core/settings/propertiessettings.h"
#include "gui/label/labelprinter.h"

#include "core/branding/edition.h"
#include "core/maclog/printandlog.h"

#include <QFont>
#include <QGuiApplication>

using namespace Qt::StringLiterals;

std::unique_ptr<QCoreApplication> CreateCliApplication(int &argc, char **argv,
                                                       const CliArguments &args)
{
    // An invalid command keeps the core application even when its verb is label or report, because
    // the usage error needs no drawing.
    if ((args.Verb != CliVerb::Label && args.Verb != CliVerb::Report) || !args.IsValid())
        return std::make_unique<QCoreApplication>(argc, argv);
    // Set over whatever the environment names: a platform with windows (xcb, wayland) aborts
    // the program where there is no display, and the label and the report need none.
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
    // --log is used over the saved setting; a setting that cannot be read stops the run before any
    // scan.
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

    // The family of the default font of the GUI application that CreateCliApplication made for
    // this verb.
    const QString family = QGuiApplication::font().family();
    const TPrintAndLogResult job = PrintAndLogMacLabel(
        *found.Info, CliWindowProgramTitle(), logFile,
        [&](const QString &title, const QString &mac, const std::function<void()> &whileOpen) {
            const TMacLabel label{mac, family};
            // The callback hands back only the print's error text; an empty text counts as
            // printed.
            return (args.PdfFile.isEmpty()
                        ? PrintMacLabelOnDefaultPrinter(title, label, whileOpen)
                        : PrintMacLabelToPdf(args.PdfFile, title, label, whileOpen))
                .Error;
        });
    // An unknown type is reported on its own, without the print or log lines.
    if (!job.KnownType) {
        err << u"marivolen-cli: the device at "_s << args.IP
            << u" is of a type this program does not know"_s << Qt::endl;
        return CliExit::NoDevice;
    }

    int status = CliExit::Done;
    if (job.PrintError.isEmpty()) {
        out << u"Label of "_s << job.Mac << u" printed"_s
            << (args.PdfFile.isEmpty() ? QString() : u" to "_s + args.PdfFile) << Qt::endl;
    } else {
        err << u"marivolen-cli: "_s << job.PrintError << Qt::endl;
        status = CliExit::NotWritten;
    }
    // Without a log attempt the status is the print's alone.
    if (!job.LogTried)
        return status;
    switch (job.Logged.Outcome) {
    case TMacLogOutcome::Added:
        out << job.Mac << u" logged in "_s << logFile << Qt::endl;
        break;
    case TMacLogOutcome::AlreadyLogged:
        err << u"marivolen-cli: "_s << MacAlreadyLoggedText() << u" ("_s << job.Mac << u" in "_s
            << logFile << u")"_s << Qt::endl;
        // A MAC that is already logged gives AlreadyLogged only when the print succeeded; a print
        // failure keeps NotWritten.
        if (status == CliExit::Done)
            status = CliExit::AlreadyLogged;
        break;
    case TMacLogOutcome::Failed:
        err << u"marivolen-cli: "_s << job.Logged.Error << Qt::endl;
        // A failed log write turns even a printed label into NotWritten.
        status = CliExit::NotWritten;
        break;
    }
    return status;
}
