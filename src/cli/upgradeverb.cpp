#include "cli/upgradeverb.h"

#include "cli/commandrun.h"
#include "cli/finddevice.h"
#include "cli/upgradeprogress.h"
#include "core/branding/edition.h"
#include "core/devices/hiddenprocess.h"
#include "core/settings/propertiessettings.h"
#include "core/transfer/ftplogins.h"
#include "core/upgrade/firmwarewarning.h"
#include "core/upgrade/upgradecommand.h"
#include "core/upgrade/upgradefilecheck.h"

#include <QFileInfo>

#include <cstdio>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

bool IsTerminal(FILE *stream)
{
#ifdef Q_OS_UNIX
    return ::isatty(::fileno(stream)) != 0;
#else
    Q_UNUSED(stream);
    return false;
#endif
}

bool AcceptsWarning(const CliArguments &args, QTextStream &err)
{
    if (args.Yes)
        return true;
    if (!IsTerminal(stdin) || !IsTerminal(stderr)) {
        err << u"marivolen-cli: this edition asks before a firmware upgrade; "
               u"run on a terminal or pass --yes"_s
            << Qt::endl;
        return false;
    }
    err << FirmwareWarningText().replace(u"\r\n"_s, u"\n"_s) << u"\n\nUpgrade? [y/N] "_s;
    err.flush();
    char answer[16] = {};
    if (!std::fgets(answer, sizeof answer, stdin))
        return false;
    return answer[0] == 'y' || answer[0] == 'Y';
}

} // namespace

int RunUpgradeVerb(const CliArguments &args, QTextStream &out, QTextStream &err)
{
    if (!Edition().UpdateEnabled) {
        err << u"marivolen-cli: this edition does not upgrade devices"_s << Qt::endl;
        return CliExit::Usage;
    }
    const TFoundDevice found = FindDevice(args, err);
    if (const int status = ExitForUnusableDevice(found, args.IP, err); status != CliExit::Done)
        return status;
    if (const int status = ExitForSharedAddress(found, args.IP, u"An upload"_s, err);
        status != CliExit::Done)
        return status;
    const auto &device = found.Info;

    // The warning comes first, then the rules, as in the window.
    if (Edition().FirmwareWarning && !AcceptsWarning(args, err))
        return CliExit::Usage;
    const QString file = QFileInfo(args.File).absoluteFilePath();
    const TUpgradeCheck check = CheckUpgradeFile(device->TypeCode(), file);
    if (!check.Accepted()) {
        err << u"marivolen-cli: "_s << check.Message << Qt::endl;
        return CliExit::Usage;
    }

    bool toolMissingSaid = false;
    if (const auto error = FlushArpCacheBeforeConnecting(RunHiddenAndWait, toolMissingSaid)) {
        err << u"marivolen-cli: "_s << *error << Qt::endl;
        return CliExit::ConnectionError;
    }
    TUpgradeProgressDisplay display(out, IsTerminal(stdout));
    QHash<QString, qint64> sizes;
    for (const QString &sent : check.Files)
        sizes.insert(QFileInfo(sent).fileName(), QFileInfo(sent).size());
    display.SetFileSizes(sizes);

    TLocatorThread *command = NewLocatorCommand(args.SendWait);
    command->SetFinishWait(args.FinishWait);
    // The FTP logins are the window program's settings.
    command->SetFtpLogins(ReadFtpLogins(CliWindowProgramTitle()));
    PrepareUpgradeCommand(*command, check, *device, file,
                          [&display](const QString &text, int percent, bool done) {
                              display.Report(text, percent, done);
                          });
    const TCommandOutcome outcome = RunLocatorCommand(command, err);
    display.Close();
    if (outcome.Failed())
        return CliExit::ConnectionError;
    if (!outcome.Acknowledged) {
        err << u"marivolen-cli: the device at "_s << args.IP
            << u" did not acknowledge the upload request"_s << Qt::endl;
        return CliExit::NoDevice;
    }
    if (!outcome.Finished) {
        err << u"marivolen-cli: the device at "_s << args.IP
            << u" did not answer the closing exchange of the upload"_s << Qt::endl;
        return CliExit::NoDevice;
    }
    out << u"Upgrade sent to "_s << args.IP << Qt::endl;
    return CliExit::Done;
}
