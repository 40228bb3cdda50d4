/*
 * Puts a new device in the place of a remembered one. It reads the site file, scans, checks the
 * replacement against the scan, prints the plan and asks for confirmation. It then runs a
 * TReplacementRun on a local event loop and reports the run's end state as text or JSON, with an
 * exit status. The run builds its own locator commands through a factory given here, which applies
 * the send wait, the transport and any --interface adapters to each of them.
 */
#include "cli/replaceverb.h"

#include "cli/commandrun.h"
#include "cli/scanverb.h"
#include "cli/siterecord.h"
#include "cli/sitescan.h"
#include "cli/terminal.h"
#include "core/config/replacementrun.h"
#include "core/locator/udplocatortransport.h"
#include "core/site/sitefile.h"
#include "core/text/controlcharacters.h"
#include "core/text/mactext.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

QString Mac(quint64 mac)
{
    return MacToText(u":"_s, mac);
}

// The settings as aligned columns: the new device's now beside what it gets.
QString FormatSettings(const TReplacementPlan &plan)
{
    // The title row is measured with the others, so each column is at least as wide as its
    // heading.
    QList<QStringList> table{{u"Setting"_s, u"Now"_s, u"Replacement"_s}};
    for (const TReplacementSetting &setting : plan.Settings)
        table.append({setting.Name, setting.Now,
                      setting.Then.isEmpty() ? u"(kept: not remembered)"_s : setting.Then});
    qsizetype name = 0;
    qsizetype now = 0;
    for (const QStringList &row : table) {
        name = std::max(name, row[0].size());
        now = std::max(now, row[1].size());
    }
    QString text;
    for (const QStringList &row : table)
        text += row[0].leftJustified(name) + u"  "_s + row[1].leftJustified(now) + u"  "_s +
                row[2] + u'\n';
    return text;
}

QJsonArray SettingsJson(const TReplacementPlan &plan)
{
    QJsonArray settings;
    for (const TReplacementSetting &setting : plan.Settings) {
        QJsonObject row{{u"setting"_s, setting.Name}, {u"now"_s, setting.Now}};
        // A value that is not remembered becomes JSON null rather than an empty string.
        row.insert(u"replacement"_s, setting.Then.isEmpty() ? QJsonValue() : setting.Then);
        settings.append(row);
    }
    return settings;
}

QJsonObject PlanJson(const TReplacementPlan &plan)
{
    return {{u"old"_s, Mac(plan.Old.MAC)},
            {u"new"_s, Mac(plan.New.MAC)},
            {u"name"_s, ReplaceControlCharacters(plan.Old.Name)},
            {u"ip"_s, plan.Old.IP},
            {u"newIp"_s, plan.New.IPAddress},
            {u"settings"_s, SettingsJson(plan)}};
}

void PrintPlan(const TReplacementPlan &plan, const CliArguments &args, QTextStream &out)
{
    if (args.Json) {
        QJsonObject result = PlanJson(plan);
        result.insert(u"dryRun"_s, true);
        out << QString::fromUtf8(QJsonDocument(result).toJson(QJsonDocument::Indented));
    } else {
        out << u"%1 (%2) takes the place of %3 (%4, remembered at %5):"_s.arg(
                   Mac(plan.New.MAC), plan.New.IPAddress, Mac(plan.Old.MAC),
                   ReplaceControlCharacters(plan.Old.Name), plan.Old.IP)
            << u'\n' << FormatSettings(plan);
    }
    out.flush();
}

// Asked on the terminal unless --yes; without a terminal to ask on it is refused, never waited
// for.
bool Confirmed(const CliArguments &args, QTextStream &err)
{
    if (args.Yes)
        return true;
    // Piped or redirected input is never read for an answer, so a script without --yes fails at
    // once instead of waiting.
    if (!IsTerminal(stdin)) {
        err << u"marivolen-cli: nothing sent: replace asks before it sends; run on a terminal or "
               u"pass --yes"_s
            << Qt::endl;
        return false;
    }
    err << u"Send these settings to %1? [y/N] "_s.arg(Mac(args.NewMac));
    err.flush();
    char answer[16] = {};
    // Only an answer starting with y or Y sends. An empty line, end of input or anything else
    // refuses, and at most 15 characters are read.
    if (!std::fgets(answer, sizeof answer, stdin) || (answer[0] != 'y' && answer[0] != 'Y')) {
        err << u"marivolen-cli: nothing sent"_s << Qt::endl;
        return false;
    }
    return true;
}

} // namespace

int RunReplaceVerb(const CliArguments &args, QTextStream &out, QTextStream &err)
{
    // The settings sent come from the backup when the site is damaged, and the damaged file
    // is written over.
    const std::optional<TSite> site = ReadRememberedSite(args.SiteFile, err);
    if (!site)
        return CliExit::Usage;
    TDeviceList devices;
    if (!ScanDevices(args, devices, err))
        return CliExit::ConnectionError;
    const TReplacementCheck check =
        CheckReplacement(*site, args.OldMac, args.NewMac, devices.Devices());
    if (check.IsRefused()) {
        err << u"marivolen-cli: nothing sent: "_s << ReplaceControlCharacters(check.Refused)
            << Qt::endl;
        return CliExit::Usage;
    }
    // With --json and no dry run the plan is printed only at the end, inside the result, so that
    // stdout carries a single JSON document.
    if (args.DryRun || !args.Json)
        PrintPlan(check.Plan, args, out);
    if (args.DryRun)
        return CliExit::Done;
    // A refusal exits with Usage, the same as a refused check.
    if (!Confirmed(args, err))
        return CliExit::Usage;

    QStringList sendAddresses;
    // The adapters are resolved once, before the run, so an unknown interface stops the command
    // before anything is sent.
    if (!args.Interfaces.isEmpty()) {
        QString error;
        if (!TUdpLocatorTransport::ResolveAdapters(args.Interfaces, sendAddresses, error)) {
            err << u"marivolen-cli: "_s << error << Qt::endl;
            return CliExit::Usage;
        }
    }
    // Called by the run each time it needs a command. The list is captured by value, so every
    // command gets the same adapters.
    const auto createCommand = [&args, sendAddresses](const TLocatorTransportFactory &transport) {
        TLocatorThread *command = NewLocatorCommand(args.SendWait);
        command->SetTransportFactory(transport);
        // The settings command replaces these with its device's own adapter.
        if (!sendAddresses.isEmpty())
            command->SetSendAddresses(sendAddresses);
        return static_cast<ILocatorCommand *>(command);
    };
    TReplacementRunOptions options;
    // Seconds from the command line become milliseconds for the run: 30 gives 30000.
    options.ConfirmWaitMs = args.ConfirmWaitSeconds * 1000;
    TReplacementRun run(check.Plan, args.SiteFile, createCommand, options);
    run.SetTechnician(CliTechnician(args));
    QEventLoop loop;
    QObject::connect(&run, &TReplacementRun::Finished, &loop, &QEventLoop::quit);
    bool scanSaid = false;
    // On the first progress that finds the run Confirming, says once that the scan for the new
    // device has begun; JSON runs say nothing on stderr here.
    QObject::connect(&run, &TReplacementRun::Progressed, &loop, [&] {
        if (args.Json || scanSaid || run.State() != TReplacementState::Confirming)
            return;
        err << u"Scanning for %1 at %2"_s.arg(Mac(args.NewMac), check.Plan.Old.IP) << Qt::endl;
        scanSaid = true;
    });
    run.Start();
    loop.exec();
    // Deletions posted during the run are carried out now, since the ended loop no longer
    // processes them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const TReplacementState state = run.State();
    const QString reason = ReplaceControlCharacters(run.Reason());
    if (args.Json) {
        QJsonObject result = PlanJson(check.Plan);
        result.insert(u"dryRun"_s, false);
        result.insert(u"outcome"_s, ReplacementStateText(state));
        if (!reason.isEmpty())
            result.insert(u"reason"_s, reason);
        if (state == TReplacementState::Replaced) {
            result.insert(u"replacedOn"_s, run.ReplacedOn().toString(Qt::ISODateWithMs));
            // false means the device took the settings but the site file was not written; the exit
            // status is then SiteNotWritten.
            result.insert(u"siteWritten"_s, !run.SiteError().has_value());
        }
        out << QString::fromUtf8(QJsonDocument(result).toJson(QJsonDocument::Indented));
    } else if (state == TReplacementState::Replaced) {
        out << u"Replaced: %1 answers at %2 with the settings of %3"_s.arg(
                   Mac(args.NewMac), check.Plan.Old.IP, Mac(args.OldMac))
            << u'\n';
    }
    out.flush();
    switch (state) {
    case TReplacementState::Replaced:
        // The device is replaced even here; only its record failed, and that gets an exit status
        // of its own.
        if (run.SiteError()) {
            err << u"marivolen-cli: "_s << *run.SiteError() << Qt::endl;
            return CliExit::SiteNotWritten;
        }
        err << u"The site %1 records it"_s.arg(QDir::toNativeSeparators(args.SiteFile)) << Qt::endl;
        return CliExit::Done;
    case TReplacementState::Failed:
        err << u"marivolen-cli: "_s << reason << Qt::endl;
        return CliExit::ConnectionError;
    // Every other end state counts as not confirmed.
    default:
        err << u"marivolen-cli: Not confirmed: "_s << reason << Qt::endl;
        return CliExit::NotReplaced;
    }
}
