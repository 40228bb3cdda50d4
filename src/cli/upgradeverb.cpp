#include "cli/upgradeverb.h"

#include "cli/finddevice.h"
#include "cli/fleetdisplay.h"
#include "cli/fleettargets.h"
#include "cli/runinterrupt.h"
#include "cli/scanverb.h"
#include "cli/siterecord.h"
#include "cli/sitescan.h"
#include "cli/terminal.h"
#include "cli/upgradeprogress.h"
#include "core/branding/edition.h"
#include "core/devices/devicelist.h"
#include "core/devices/devicelistreader.h"
#include "core/settings/propertiessettings.h"
#include "core/text/controlcharacters.h"
#include "core/transfer/ftplogins.h"
#include "core/upgrade/firmwarecatalogue.h"
#include "core/upgrade/firmwarewarning.h"
#include "core/upgrade/fleetupgrade.h"
#include "core/upgrade/upgradeevents.h"

#include <QEventLoop>
#include <QFileInfo>

#include <cstdio>
#include <functional>
#include <optional>
#include <variant>

using namespace Qt::StringLiterals;

namespace {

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

TFleetOptions FleetOptions(const CliArguments &args)
{
    TFleetOptions options;
    options.Parallel = args.IsFleet() ? args.Parallel : 1;
    options.RestartWaitMs = args.RestartWaitSeconds * 1000;
    options.Verify = args.Verify;
    options.ExpectedVersion = args.ExpectVersion;
    options.Force = args.Force;
    options.Staged = args.Staged;
    options.SendWait = args.SendWait;
    options.FinishWait = args.FinishWait;
    // The FTP logins are the window program's settings.
    options.FtpLogins = ReadFtpLogins(CliWindowProgramTitle());
    return options;
}

// Asks the firmware warning where the edition wants it, once and only when something will be
// sent, then runs the rows until every started one has its outcome. A first SIGINT, SIGTERM or
// SIGHUP lets the uploads under way finish and starts no other; a second cancels them, and
// every row gets its outcome. Returns the exit status when the run did not start (the warning
// was declined, or the ARP flush failed) or was cancelled (Interrupted).
std::optional<int> ServeRun(TFleetUpgrade &run, const CliArguments &args,
                            const std::function<void(int)> &rowChanged, QTextStream &err)
{
    if (!run.HasWork())
        return std::nullopt;
    if (Edition().FirmwareWarning && !AcceptsWarning(args, err))
        return CliExit::Usage;
    QEventLoop loop;
    QObject::connect(&run, &TFleetUpgrade::RowChanged, &loop, rowChanged);
    QObject::connect(&run, &TFleetUpgrade::Finished, &loop, &QEventLoop::quit);
    TRunInterrupt interrupt(run, err);
    if (const auto error = run.Start()) {
        err << u"marivolen-cli: "_s << ReplaceControlCharacters(*error) << Qt::endl;
        return CliExit::ConnectionError;
    }
    if (run.IsRunning())
        loop.exec();
    if (interrupt.Cancelled())
        return CliExit::Interrupted;
    return std::nullopt;
}

// Records in the site of --site what the run did to each device, once it is over: an event per
// device a file went out to, and the devices that came back as they came back.
int RecordUpgrade(const TFleetUpgrade &run, const CliArguments &args, int status, QTextStream &err)
{
    if (args.SiteFile.isEmpty())
        return status;
    const QDateTime when = QDateTime::currentDateTimeUtc();
    return RecordRunInSite(args, UpgradeEvents(run, CliTechnician(args), when),
                           DevicesAfterUpgrade(run), when, status, err);
}

// The devices the run goes to, and every device its scan saw (an address one of them holds
// is no chosen device's alone).
struct TChosenDevices
{
    QList<TInfo> Chosen;
    QList<TInfo> Answering;
};

// The devices the run goes to, from one scan: those of --to or --from, which must all answer,
// or every device. An exit status when there are none to go to.
std::variant<TChosenDevices, int> ChooseDevices(const CliArguments &args, QTextStream &err)
{
    QList<TSiteDevice> listed;
    if (!args.FromFile.isEmpty()) {
        // Read first: a list that cannot be read costs no scan.
        TDeviceListRead read = LoadDeviceListFile(args.FromFile);
        if (read.Error) {
            err << u"marivolen-cli: "_s << ReplaceControlCharacters(*read.Error) << Qt::endl;
            return CliExit::Usage;
        }
        if (read.Devices.isEmpty()) {
            err << u"marivolen-cli: "_s << args.FromFile << u" names no device by MAC"_s
                << Qt::endl;
            return CliExit::Usage;
        }
        listed = std::move(read.Devices);
    }
    TDeviceList scan;
    if (!ScanDevices(args, scan, err))
        return CliExit::ConnectionError;
    if (args.All) {
        if (scan.Devices().isEmpty()) {
            err << u"marivolen-cli: no device answered"_s << Qt::endl;
            return CliExit::NoDevice;
        }
        return TChosenDevices{scan.Devices(), scan.Devices()};
    }
    const TFleetChoice choice = args.To.isEmpty() ? ChooseFleetByMac(scan.Devices(), listed)
                                                  : ChooseFleetByAddress(scan.Devices(), args.To);
    if (!choice.Missing.isEmpty()) {
        err << u"marivolen-cli: "_s
            << (args.To.isEmpty() ? u"no device found by MAC: "_s : u"no device found at "_s)
            << ReplaceControlCharacters(choice.Missing.join(u", "_s)) << u"; nothing was sent"_s
            << Qt::endl;
        return CliExit::NoDevice;
    }
    return TChosenDevices{choice.Devices, scan.Devices()};
}

int RunFleet(const CliArguments &args, QTextStream &out, QTextStream &err)
{
    std::optional<TFirmwareCatalogue> catalogue;
    if (!args.Catalogue.isEmpty()) {
        // Read first: a catalogue that cannot be used costs no scan.
        catalogue = TFirmwareCatalogue::Load(args.Catalogue);
        if (catalogue->Error()) {
            err << u"marivolen-cli: "_s << ReplaceControlCharacters(catalogue->ErrorText())
                << Qt::endl;
            return CliExit::Usage;
        }
    }
    auto chosen = ChooseDevices(args, err);
    if (const int *status = std::get_if<int>(&chosen))
        return *status;
    if (catalogue) {
        if (const auto error = catalogue->CheckDevices(std::get<TChosenDevices>(chosen).Chosen)) {
            err << u"marivolen-cli: "_s << ReplaceControlCharacters(catalogue->FormatError(*error))
                << Qt::endl;
            return CliExit::Usage;
        }
    }
    TFleetUpgrade run(FleetOptions(args));
    const TChosenDevices &devices = std::get<TChosenDevices>(chosen);
    if (catalogue)
        run.SetRun(devices.Chosen, *catalogue, devices.Answering);
    else
        run.SetRun(devices.Chosen, args.File, devices.Answering);
    const auto mode = args.Json            ? TFleetDisplay::TMode::Json
                      : IsTerminal(stdout) ? TFleetDisplay::TMode::Steps
                                           : TFleetDisplay::TMode::Outcomes;
    TFleetDisplay display(out, mode, run);
    display.ShowOutcomesSoFar();
    if (!catalogue && run.FileRefusedByAll()) {
        // As for one device: the file is wrong, not the devices.
        err << u"marivolen-cli: no device of the run takes "_s << run.FileName()
            << u"; nothing was sent"_s << Qt::endl;
        return CliExit::Usage;
    }
    const auto status = ServeRun(
        run, args, [&display](int row) { display.RowChanged(row); }, err);
    return RecordUpgrade(
        run, args, status.value_or(run.AllSucceeded() ? CliExit::Done : CliExit::NotAllUpgraded),
        err);
}

// The exit status and the line on err of a single upload that failed, as they always were.
int ExitForFailedUpload(const TFleetRow &row, const QString &ip, QTextStream &err)
{
    const TCommandOutcome &upload = row.Upload;
    if (upload.Failed()) {
        // The message may quote a device or a server (an error packet, a reply line).
        err << ReplaceControlCharacters(upload.Message) << Qt::endl;
        return CliExit::ConnectionError;
    }
    err << u"marivolen-cli: the device at "_s << ip
        << (upload.Acknowledged ? u" did not answer the closing exchange of the upload"_s
                                : u" did not acknowledge the upload request"_s)
        << Qt::endl;
    return CliExit::NoDevice;
}

// The single device: a run of one, said as it always was.
int RunOne(const CliArguments &args, QTextStream &out, QTextStream &err)
{
    const TFoundDevice found = FindDevice(args, err);
    if (const int status = ExitForUnusableDevice(found, args.IP, err); status != CliExit::Done)
        return status;
    if (const int status = ExitForSharedAddress(found, args.IP, u"An upload"_s, err);
        status != CliExit::Done)
        return status;

    TFleetUpgrade run(FleetOptions(args));
    run.SetRun({*found.Info}, args.File);
    // Read afresh each time: the run owns its rows.
    const auto row = [&run]() -> const TFleetRow & { return run.Row(0); };
    if (row().State == TFleetState::Skipped) {
        err << u"marivolen-cli: "_s << ReplaceControlCharacters(row().Note) << Qt::endl;
        return run.FileRefusedByAll() ? CliExit::Usage : CliExit::NotAllUpgraded;
    }

    TUpgradeProgressDisplay progress(out, IsTerminal(stdout));
    // For the rate on a terminal; the files of a configuration list go without it.
    const QFileInfo sent(run.FileName());
    progress.SetFileSizes({{sent.fileName(), sent.size()}});
    TFleetDisplay outcome(out, TFleetDisplay::TMode::Json, run);
    bool sentSaid = false;
    const auto rowChanged = [&](int index) {
        if (args.Json) {
            outcome.RowChanged(index);
            return;
        }
        const TFleetRow &now = row();
        switch (now.State) {
        case TFleetState::Sending:
            // The upload is under way before its first file is named.
            if (!now.Step.isEmpty())
                progress.Report(now.Step, now.Percent, false);
            break;
        case TFleetState::Programming:
            progress.Report(now.Step, now.Percent, true);
            break;
        case TFleetState::Restarting:
        case TFleetState::Sent:
        case TFleetState::Verified:
        case TFleetState::UnexpectedVersion:
        case TFleetState::Back:
        case TFleetState::Unchanged:
        case TFleetState::NotSeenAgain:
            progress.Close();
            if (!sentSaid) {
                out << u"Upgrade sent to "_s << args.IP << Qt::endl;
                sentSaid = true;
            }
            if (now.State != TFleetState::Restarting && now.State != TFleetState::Sent)
                out << FleetRowLine(now) << Qt::endl;
            break;
        default:
            break;
        }
    };
    if (const auto status = ServeRun(run, args, rowChanged, err)) {
        if (*status == CliExit::Interrupted) {
            progress.Close();
            out << FleetRowLine(row()) << Qt::endl;
        }
        return RecordUpgrade(run, args, *status, err);
    }
    progress.Close();
    switch (row().State) {
    case TFleetState::Sent:
    case TFleetState::Verified:
    case TFleetState::Back:
        return RecordUpgrade(run, args, CliExit::Done, err);
    case TFleetState::Failed:
        return RecordUpgrade(run, args, ExitForFailedUpload(row(), args.IP, err), err);
    default:
        return RecordUpgrade(run, args, CliExit::NotAllUpgraded, err);
    }
}

} // namespace

int RunUpgradeVerb(const CliArguments &args, QTextStream &out, QTextStream &err)
{
    if (!Edition().UpdateEnabled) {
        err << u"marivolen-cli: this edition does not upgrade devices"_s << Qt::endl;
        return CliExit::Usage;
    }
    // A site the run could not record in is refused before anything is sent.
    if (!CheckScanSite(args.SiteFile, err))
        return CliExit::Usage;
    KeepRunningWithoutOutput(out);
    return args.IsFleet() ? RunFleet(args, out, err) : RunOne(args, out, err);
}
