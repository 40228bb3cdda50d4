/*
 * Defines the verb table. Each row holds the verb, its name, the options it accepts, an operand
 * reader, a reader of its own options, a summary line, a usage text and its run function.
 * ParseCliArguments finds a row by name and refuses options outside the row's list. It then passes
 * the words after the verb to the operand reader, runs the readers of the shared options, and ends
 * with the row's own reader. Rules that join options across the command line (which go together,
 * which exclude each other) live in those per-verb readers. Each returns the first error it meets
 * as text. CliUsage builds the help texts from the same rows.
 */
#include "cli/cliverbs.h"

#include "cli/clioptions.h"
#include "cli/configureverb.h"
#include "cli/dropbearverb.h"
#include "cli/labelverb.h"
#include "cli/replaceverb.h"
#include "cli/reportverb.h"
#include "cli/scanverb.h"
#include "cli/upgradeverb.h"
#include "cli/versionverb.h"
#include "core/text/mactext.h"

#include <QRegularExpression>

#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;

namespace {

// The words after the verb: its device's address, then `files` files to send.
QString ReadAddressOperands(const QString &name, const QStringList &operands, int files,
                            CliArguments &args)
{
    const qsizetype expected = 1 + files;
    // With no words at all, the missing address is reported before the missing file.
    if (operands.isEmpty())
        return u"%1 needs the device's IP address"_s.arg(name);
    if (operands.size() < expected)
        return u"%1 needs the file to send"_s.arg(name);
    if (operands.size() > expected)
        return u"unexpected argument \"%1\""_s.arg(operands.at(expected));
    std::optional<QString> ip;
    // The address is checked only once the count of words is right, so a wrong count is reported
    // first.
    if (QString error = ReadAddress(u"device address"_s, operands.first(), ip); !error.isEmpty())
        return error;
    args.IP = *ip;
    if (files > 0) {
        // The file is taken only by verbs that send one. An empty word, as given by "", counts as
        // missing.
        args.File = operands.at(1);
        if (args.File.isEmpty())
            return u"%1 needs the file to send"_s.arg(name);
    }
    return {};
}

// The name, the parser and the arguments are unused; any word after the verb is refused, and the
// first one is named.
QString NoOperands(const QString &, const QStringList &operands, const QCommandLineParser &,
                   CliArguments &)
{
    return operands.isEmpty() ? QString() : u"unexpected argument \"%1\""_s.arg(operands.first());
}

QString AddressOperand(const QString &name, const QStringList &operands, const QCommandLineParser &,
                       CliArguments &args)
{
    return ReadAddressOperands(name, operands, 0, args);
}

QString AddressAndFileOperands(const QString &name, const QStringList &operands,
                               const QCommandLineParser &, CliArguments &args)
{
    return ReadAddressOperands(name, operands, 1, args);
}

// configure --from names its devices by MAC in the file.
QString ConfigureOperands(const QString &name, const QStringList &operands,
                          const QCommandLineParser &parser, CliArguments &args)
{
    // With --from the devices come from the file by MAC, so no address may follow the verb.
    if (parser.isSet(u"from"_s))
        return NoOperands(name, operands, parser, args);
    return AddressOperand(name, operands, parser, args);
}

// upgrade FILE names its devices by --to, --all or --from; upgrade IP FILE by its address;
// upgrade --catalogue LIST.csv takes its files from the catalogue.
QString UpgradeOperands(const QString &name, const QStringList &operands,
                        const QCommandLineParser &parser, CliArguments &args)
{
    // Counts the options that name the devices, each isSet counting 0 or 1. More than one of them
    // is refused below.
    const int named =
        int(parser.isSet(u"to"_s)) + int(parser.isSet(u"all"_s)) + int(parser.isSet(u"from"_s));
    const bool catalogue = parser.isSet(u"catalogue"_s);
    // --catalogue alone is refused before the operands are looked at: a catalogue only serves a
    // group of devices.
    if (named == 0 && catalogue)
        return u"--catalogue goes with --to, --all or --from"_s;
    // No naming option means the single-device form: IP then FILE.
    if (named == 0)
        return AddressAndFileOperands(name, operands, parser, args);
    if (named > 1)
        return u"--to, --all and --from cannot be given together"_s;
    // With a catalogue each type's file comes from it, so any word after the verb is refused.
    if (catalogue) {
        if (!operands.isEmpty())
            return u"the catalogue names the files to send; unexpected argument \"%1\""_s.arg(
                operands.first());
        return {};
    }
    // The fleet form takes exactly one word, the file, and names the second word when there are
    // more.
    if (operands.size() > 1)
        return u"unexpected argument \"%1\""_s.arg(operands.at(1));
    if (operands.isEmpty() || operands.first().isEmpty())
        return u"%1 needs the file to send"_s.arg(name);
    args.File = operands.first();
    return {};
}

// --site FILE: the site that records what the verb saw or did, in the name of --technician.
QString ReadSiteOption(const QCommandLineParser &parser, CliArguments &args)
{
    // SiteFile is read even when --site is absent, which leaves it empty. Only an explicitly empty
    // value is refused.
    args.SiteFile = parser.value(u"site"_s);
    if (parser.isSet(u"site"_s) && args.SiteFile.isEmpty())
        return u"--site needs a file name"_s;
    // The SiteFile test also covers a --site that is absent, so --technician without a site file
    // is refused.
    if (parser.isSet(u"technician"_s) && args.SiteFile.isEmpty())
        return u"--technician goes with --site"_s;
    return {};
}

// Order matters here. The global readers have already set To, so once All (here) and FromFile
// (below) are read, IsFleet sees all three. ExpectVersion must be read before the catalogue and
// --force checks that test it.
QString ReadUpgradeOptions(const QCommandLineParser &parser, CliArguments &args)
{
    if (QString error = ReadSiteOption(parser, args); !error.isEmpty())
        return error;
    if (parser.isSet(u"verify"_s) && parser.isSet(u"no-verify"_s))
        return u"--verify and --no-verify cannot be given together"_s;
    args.All = parser.isSet(u"all"_s);
    if (parser.isSet(u"expect-version"_s)) {
        args.ExpectVersion = parser.value(u"expect-version"_s);
        if (args.ExpectVersion.isEmpty())
            return u"--expect-version needs the firmware text the file brings"_s;
    }
    if (parser.isSet(u"from"_s)) {
        args.FromFile = parser.value(u"from"_s);
        if (args.FromFile.isEmpty())
            return u"--from needs a file name"_s;
    }
    if (parser.isSet(u"catalogue"_s)) {
        args.Catalogue = parser.value(u"catalogue"_s);
        if (args.Catalogue.isEmpty())
            return u"--catalogue needs a file name"_s;
        // A catalogue holds the version of each type, so one --expect-version for all of them is
        // refused.
        if (!args.ExpectVersion.isEmpty())
            return u"the catalogue names the version of each type; --expect-version goes with FILE"_s;
    }
    args.Force = parser.isSet(u"force"_s);
    // --force only makes sense against a version to compare with, from --expect-version or from
    // the catalogue.
    if (args.Force && args.ExpectVersion.isEmpty() && args.Catalogue.isEmpty())
        return u"--force goes with --expect-version or --catalogue"_s;
    args.Staged = parser.isSet(u"staged"_s);
    if (args.Staged && !args.IsFleet())
        return u"--staged goes with --to, --all or --from"_s;
    // Staging waits for verification, so it cannot be combined with turning verification off.
    if (args.Staged && parser.isSet(u"no-verify"_s))
        return u"--staged waits for the first device of each type to be verified; it does not "
               u"go with --no-verify"_s;
    // For one device, verification is off unless --verify is given, and --parallel is refused. For
    // a group it is on unless --no-verify is given: "upgrade F --all" verifies, "upgrade IP F"
    // does not.
    if (!args.IsFleet()) {
        // One device is upgraded as before unless asked to look for it again.
        if (parser.isSet(u"parallel"_s))
            return u"--parallel goes with --to, --all or --from"_s;
        args.Verify = parser.isSet(u"verify"_s);
        return {};
    }
    args.Verify = !parser.isSet(u"no-verify"_s);
    return {};
}

QString ReadScanOptions(const QCommandLineParser &parser, CliArguments &args)
{
    args.Watch = parser.isSet(u"watch"_s);
    // CompareFile is read before its empty check, as with --site, so an absent --compare leaves it
    // empty.
    args.CompareFile = parser.value(u"compare"_s);
    if (parser.isSet(u"compare"_s) && args.CompareFile.isEmpty())
        return u"--compare needs a file name"_s;
    // --interval is checked against --watch first, then held to 1 to 86400 seconds; without it the
    // default of 30 stays.
    if (parser.isSet(u"interval"_s)) {
        if (!args.Watch)
            return u"--interval goes with --watch"_s;
        if (QString error = ReadNumber(u"interval"_s, parser.value(u"interval"_s), 1, 86400,
                                       args.IntervalSeconds);
            !error.isEmpty())
            return error;
    }
    if (args.Watch && !args.CompareFile.isEmpty())
        return u"--watch and --compare cannot be given together"_s;
    // The site is read after the watch and compare checks, so a conflict of those two is reported
    // before a site error.
    if (QString error = ReadSiteOption(parser, args); !error.isEmpty())
        return error;
    // Csv was set by the global --csv reader before this verb reader runs.
    if ((args.Watch || !args.CompareFile.isEmpty()) && args.Csv)
        return u"--csv cannot be given with --%1"_s.arg(args.Watch ? u"watch"_s : u"compare"_s);
    return {};
}

// The settings configure changes on one device; with --from they come from the file.
const QStringList SettingOptions = {u"dhcp"_s, u"ip"_s,         u"mask"_s,  u"gateway"_s, u"dns1"_s,
                                    u"dns2"_s, u"authorized"_s, u"https"_s, u"port"_s};

QString ReadConfigChanges(const QCommandLineParser &parser, TConfigChanges &changes)
{
    QString error;
    // Each lambda does nothing once an error is set, so only the first bad option, in the order of
    // the calls below, is reported. An option that is not given leaves its optional empty.
    const auto address = [&](const QString &name, std::optional<QString> &into) {
        if (error.isEmpty() && parser.isSet(name))
            error = ReadAddress(u"--"_s + name, parser.value(name), into);
    };
    const auto flag = [&](const QString &name, std::optional<bool> &into) {
        if (error.isEmpty() && parser.isSet(name))
            error = ReadSwitch(name, parser.value(name), into);
    };
    flag(u"dhcp"_s, changes.Dhcp);
    address(u"ip"_s, changes.IPAddress);
    address(u"mask"_s, changes.SubnetMask);
    address(u"gateway"_s, changes.Gateway);
    address(u"dns1"_s, changes.Dns1);
    address(u"dns2"_s, changes.Dns2);
    flag(u"authorized"_s, changes.LumiroAuthorized);
    flag(u"https"_s, changes.HttpsAccess);
    // The port must be 1 to 65535, and Port is assigned only when the number passes.
    if (error.isEmpty() && parser.isSet(u"port"_s)) {
        int port = 0;
        error = ReadNumber(u"port"_s, parser.value(u"port"_s), 1, 65535, port);
        if (error.isEmpty())
            changes.Port = port;
    }
    return error;
}

QString ReadConfigureOptions(const QCommandLineParser &parser, CliArguments &args)
{
    // Json was set earlier by the global reader, so it is tested on args; the other four are
    // tested on the parser. All of them belong only to the --from form.
    if (!parser.isSet(u"from"_s)) {
        if (args.Json || parser.isSet(u"dry-run"_s) || parser.isSet(u"site"_s) ||
            parser.isSet(u"wait"_s) || parser.isSet(u"technician"_s))
            return u"--json, --dry-run, --site, --technician and --wait go with --from"_s;
        return ReadConfigChanges(parser, args.Changes);
    }
    // With --from, a per-device setting on the command line is refused, and the first one in
    // SettingOptions order is named.
    for (const QString &name : SettingOptions) {
        if (parser.isSet(name))
            return u"--from takes the settings from the file, not --%1"_s.arg(name);
    }
    args.FromFile = parser.value(u"from"_s);
    if (args.FromFile.isEmpty())
        return u"--from needs a file name"_s;
    args.DryRun = parser.isSet(u"dry-run"_s);
    if (QString error = ReadSiteOption(parser, args); !error.isEmpty())
        return error;
    // 0 to 3600 seconds; when --wait is absent, ConfirmWaitSeconds keeps its default of 30.
    if (parser.isSet(u"wait"_s))
        return ReadNumber(u"wait"_s, parser.value(u"wait"_s), 0, 3600, args.ConfirmWaitSeconds);
    return {};
}

// replace OLD-MAC NEW-MAC: the remembered device that broke, then the one that takes its place.
QString ReplaceOperands(const QString &name, const QStringList &operands,
                        const QCommandLineParser &, CliArguments &args)
{
    // Exactly two words: the old MAC, then the new one.
    if (operands.size() < 2)
        return u"%1 needs the old and the new device's MAC address"_s.arg(name);
    if (operands.size() > 2)
        return u"unexpected argument \"%1\""_s.arg(operands.at(2));
    const auto oldMac = MacFromText(operands.at(0));
    const auto newMac = MacFromText(operands.at(1));
    // MacFromText gives an empty optional for unreadable text. The error names the old MAC when it
    // fails (even if both fail), otherwise the new one.
    if (!oldMac || !newMac)
        return u"\"%1\" is not a MAC address"_s.arg(operands.at(oldMac ? 1 : 0));
    args.OldMac = *oldMac;
    args.NewMac = *newMac;
    return {};
}

QString ReadReplaceOptions(const QCommandLineParser &parser, CliArguments &args)
{
    // Unlike the other verbs, replace requires --site: an empty or missing value is refused.
    args.SiteFile = parser.value(u"site"_s);
    if (args.SiteFile.isEmpty())
        return u"replace needs --site FILE, the site that remembers the old device"_s;
    args.DryRun = parser.isSet(u"dry-run"_s);
    if (parser.isSet(u"wait"_s))
        return ReadNumber(u"wait"_s, parser.value(u"wait"_s), 0, 3600, args.ConfirmWaitSeconds);
    return {};
}

QString ReadReportOptions(const QCommandLineParser &parser, CliArguments &args)
{
    args.SiteFile = parser.value(u"site"_s);
    if (args.SiteFile.isEmpty())
        return u"report needs --site FILE, the site to report on"_s;
    // Exactly one of --pdf and --html must be given. The --pdf value was already read into PdfFile
    // by its global reader.
    const bool pdf = parser.isSet(u"pdf"_s);
    const bool html = parser.isSet(u"html"_s);
    if (pdf && html)
        return u"--pdf and --html cannot be given together"_s;
    if (!pdf && !html)
        return u"report needs --pdf FILE or --html FILE"_s;
    if (html) {
        args.HtmlFile = parser.value(u"html"_s);
        if (args.HtmlFile.isEmpty())
            return u"--html needs a file name"_s;
    }
    // --visit is the default. It sets nothing, and Since stays a null QDate when neither option is
    // given.
    if (parser.isSet(u"since"_s) && parser.isSet(u"visit"_s))
        return u"--since and --visit cannot be given together"_s;
    if (parser.isSet(u"since"_s)) {
        const QString text = parser.value(u"since"_s);
        // The pattern demands exactly four, two and two digits. isValid then refuses impossible
        // days, such as the thirtieth of February, that still have the right shape.
        static const QRegularExpression form(u"^\\d{4}-\\d{2}-\\d{2}$"_s);
        args.Since = QDate::fromString(text, u"yyyy-MM-dd"_s);
        if (!form.match(text).hasMatch() || !args.Since.isValid())
            return u"--since needs a date as YYYY-MM-DD, not \"%1\""_s.arg(text);
    }
    return {};
}

// HelpTopic Help prints the general usage; any other verb prints that verb's own text.
int RunHelp(const CliArguments &args, QTextStream &out, QTextStream &)
{
    out << CliUsage(args.HelpTopic);
    return CliExit::Done;
}

// Adapts the version verb to the run-function signature; the arguments and err are unused.
int RunVersion(const CliArguments &, QTextStream &out, QTextStream &)
{
    return RunVersionVerb(out);
}

// The table order is the order of the summaries in the general usage and of the search by name. A
// null own-options reader means the verb reads nothing beyond the shared options. The help row's
// null operand reader is never called, because ParseCliArguments handles help before reading
// operands. The summary and usage texts are raw strings printed as they stand.
const TCliVerb Verbs[] = {
    {CliVerb::Scan,
     u"scan"_s,
     {u"json"_s, u"csv"_s, u"send-wait"_s, u"interface"_s, u"watch"_s, u"interval"_s, u"compare"_s,
      u"site"_s, u"technician"_s},
     NoOperands,
     ReadScanOptions,
     uR"(  scan [--json | --csv]    list the devices on the local network, then say on
                           stderr what answered, what was set aside and from
                           which adapters the requests went out
  scan --compare FILE      what is new, missing or changed since a saved list
  scan --watch             report devices that appear, go or change
  scan ... --site FILE     also remember the devices in a site file
)"_s,
     uR"(Usage: marivolen-cli scan [--json | --csv] [--interface NAME|ADDRESS]...
                            [--site FILE [--technician NAME]]
       marivolen-cli scan --compare FILE [--json]
                          [--site FILE [--technician NAME]]
       marivolen-cli scan --watch [--interval SECONDS]
                          [--site FILE [--technician NAME]]

List the devices on the local network, then say on stderr what answered, what
was set aside and from which adapters the requests went out.

  --json                    print the devices and that summary as JSON
  --csv                     print the devices as CSV (a header line, UTF-8)
  --interface NAME|ADDRESS  send only from that adapter; may be given more
                            than once
  --compare FILE            compare the scan with a saved list (.csv, .json)
                            or a site file: print the new, missing and
                            changed devices (as JSON with --json)
  --watch                   scan again and again until interrupted (Ctrl+C),
                            printing one JSON object per line for each device
                            that appeared, is gone (missed two scans) or
                            changed
  --interval SECONDS        the pause between two scans of --watch (30)
  --site FILE               record every device the scan finds in this site
                            file (made when missing), as the window does:
                            its address, settings and when it was seen; its
                            note and first sighting stay. Several programs
                            may record in one site at once. With --compare,
                            the comparison is made first (give the site to
                            --compare too to compare with it); with --watch,
                            every scan is recorded. A file that is not a
                            usable site is refused before the scan. Without
                            --site no site is written. The site's history
                            gets a New event for each device it did not
                            know and a Missing event for each remembered
                            device that did not answer, once until it
                            answers again (with --interface: only those
                            behind the adapters scanned; with --watch: once
                            it is gone)
  --technician NAME         the name the site's events carry (default: the
                            window's Options, else the login name)

Exit status: 0 done, 1 connection error or the output or the site could not
be written, 2 usage error or a refused site. With --compare, as diff: 0
nothing differs, 1 something does, 2 usage error, unreadable file, refused
site or connection error, 3 the comparison or the site could not be written.
)"_s,
     RunScanVerb},
    {CliVerb::Configure, u"configure"_s,
     SettingOptions + QStringList{u"send-wait"_s, u"interface"_s, u"from"_s, u"dry-run"_s,
                                  u"json"_s, u"site"_s, u"wait"_s, u"technician"_s},
     ConfigureOperands, ReadConfigureOptions,
     uR"(  configure IP [OPTIONS]   change the network settings of the device at IP
  configure --from FILE.csv [--site FILE] [--dry-run] [--json] [--wait SECONDS]
                           change the settings of many devices, named by MAC
)"_s,
     uR"(Usage: marivolen-cli configure IP [OPTIONS]
       marivolen-cli configure --from FILE.csv [--site FILE] [--dry-run] [--json]
                               [--wait SECONDS]

Change the network settings of the device at IP. A setting not given keeps the
device's value.

  --dhcp on|off      --ip A      --mask A      --gateway A
  --dns1 A           --dns2 A    --authorized on|off
  --https on|off     --port N (1..65535)
  --interface NAME|ADDRESS  look for the device only behind that adapter; may
                            be given more than once

With --from, set up many devices at once: FILE.csv has a header line with the
column mac and any of ip, mask, gateway, dns1, dns2, dhcp, port, http, https,
then one line per device; an empty cell keeps the device's value. Fields are
separated by ',' or ';', as in the header line. A list saved by scan --csv may
be edited and given as it is: its read-only columns (name, typeName, firmware,
...) are ignored and named. The file is checked against the devices that
answer a scan before anything is sent: no address may be taken, or break the
network (its network or broadcast address, the gateway's own, 0.0.0.0, a mask
or gateway that does not fit). A device moving onto an address another device
of the file leaves is sent after it. The devices then get their settings by
MAC, up to 4 at once, and scans confirm them. Ctrl+C (or SIGTERM, SIGHUP)
sends nothing more: the requests under way end, one scan confirms them, and
every line is printed with its outcome.

  --site FILE               a site file: the addresses of its remembered devices
                            that do not answer are taken too. After the run
                            the site records a Settings event per device sent
                            to (each setting changed, before -> after, and
                            the outcome) and the Applied devices' new settings
  --technician NAME         the name the site's events carry (default: the
                            window's Options, else the login name)
  --dry-run                 print the plan and its checks; send nothing
  --json                    print a result per device as JSON
  --wait SECONDS            how long scans look for a device with its new
                            settings, as one that restarts its network to
                            take its address (30)

Exit status: 0 done (with --from: every device Applied), 1 connection error,
2 usage error or a refused file or plan, 3 device not found, no
acknowledgement, or (with --from) a device not Applied, 5 every device Applied
but the site could not be written.
)"_s,
     RunConfigureVerb},
    {CliVerb::Dropbear,
     u"dropbear"_s,
     {u"send-wait"_s, u"interface"_s},
     AddressOperand,
     nullptr,
     uR"(  dropbear IP              start the Dropbear SSH service of the device at IP
)"_s,
     uR"(Usage: marivolen-cli dropbear IP

Start the Dropbear SSH service of the device at IP. The device is looked for
first, and the request goes out only from the adapter on which it answered.

  --interface NAME|ADDRESS  look for the device only behind that adapter; may
                            be given more than once

Exit status: 0 done, 1 connection error, 2 usage error,
3 device not found or no acknowledgement.
)"_s,
     RunDropbearVerb},
    {CliVerb::Label,
     u"label"_s,
     {u"pdf"_s, u"log"_s, u"send-wait"_s, u"interface"_s},
     AddressOperand,
     nullptr,
     uR"(  label IP [--pdf FILE] [--log FILE]
                           print the MAC label of the device at IP and add it
                           to the MAC log
)"_s,
     uR"(Usage: marivolen-cli label IP [--pdf FILE] [--log FILE]

Print the MAC label of the device at IP on the default printer and add its
address to the MAC log.

  --pdf FILE                write the label into FILE as PDF instead
  --log FILE                the MAC log to add to (default: the window's)
  --interface NAME|ADDRESS  look for the device only behind that adapter; may
                            be given more than once

Exit status: 0 printed and logged, 1 connection error, 2 usage error,
3 device not found or of an unknown type, 4 printed but already in the log,
5 the label or the log could not be written.
)"_s,
     RunLabelVerb},
    {CliVerb::Upgrade,
     u"upgrade"_s,
     {u"yes"_s, u"send-wait"_s, u"finish-wait"_s, u"interface"_s, u"to"_s, u"all"_s, u"from"_s,
      u"parallel"_s, u"wait-restart"_s, u"verify"_s, u"no-verify"_s, u"json"_s, u"catalogue"_s,
      u"expect-version"_s, u"force"_s, u"staged"_s, u"site"_s, u"technician"_s},
     UpgradeOperands,
     ReadUpgradeOptions,
     uR"(  upgrade IP FILE [--yes]  send a firmware image, configuration list or archive
                           to the device at IP
  upgrade FILE --to IP[,IP...] | --all | --from LIST
                           send it to many devices at once and check that each
                           comes back with other firmware
  upgrade --catalogue CATALOGUE.csv --to IP[,IP...] | --all | --from LIST
                           the same for a mixed site: each device gets the file
                           of its type
)"_s,
     uR"(Usage: marivolen-cli upgrade IP FILE [--yes] [--verify]
       marivolen-cli upgrade FILE --to IP[,IP...] | --all | --from LIST
                             [--parallel N] [--wait-restart SECONDS]
                             [--no-verify] [--expect-version TEXT [--force]]
                             [--staged] [--json] [--yes]
                             [--site FILE [--technician NAME]]
       marivolen-cli upgrade --catalogue CATALOGUE.csv
                             --to IP[,IP...] | --all | --from LIST [--staged]
                             [--force] [...]

Send a firmware image, configuration list or archive to the device at IP, or
to many devices in one run: those at the addresses of --to, every device that
answers the scan (--all), or the devices of a list saved by the window or by
'scan --json' (--from LIST.csv or LIST.json, matched by MAC). The file is
checked for each device first; a device whose kind of upgrade does not take
it is Skipped, and so is a device whose address another answering device
holds. After its upload each device is looked for by MAC until it answers
again, from any address: Verified when it restarted and runs the new firmware
(the expected one with --expect-version), Unexpected version when it came back
with no firmware text, an older one or another than expected, Back when a
configuration list or archive went in and it answers again, Unchanged when it
runs the same, Not seen again when it stays silent. A transfer that broke after
bytes went out is verified before it is called Failed. Retry is the same
command: devices already at the expected version are skipped.

  --yes                     accept the firmware warning when there is no
                            terminal to ask on
  --verify                  look for the device at IP after its restart too
  --no-verify               do not look for the devices again: an upload its
                            device acknowledged counts as done (Sent)
  --expect-version TEXT     the firmware text the file brings: devices already
                            reporting it are Skipped, and Verified needs it
  --force                   send to devices already at --expect-version (or at
                            their catalogue version) too
  --staged                  one device of each type first: the others of its
                            type start only once it is Verified, and are
                            Skipped when it is not; other types go on
  --parallel N              uploads at once (1..16, default 4)
  --wait-restart SECONDS    how long a device may stay silent after its
                            upload (default 300)
  --json                    print one JSON object per device, one per line,
                            as each reaches its outcome
  --catalogue CATALOGUE.csv the file of each device type, in place of FILE:
                            a CSV with the columns type (a type code such as
                            0x08050200, or the type name devices report),
                            file (relative to the catalogue's folder) and
                            version (the firmware the device reports after
                            the upgrade); a device whose type has no line is
                            Skipped. A catalogue that names a missing file,
                            a type twice or a file the type does not take is
                            refused, with its line, before anything is sent
  --site FILE               record the run in this site file (made when
                            missing): after the run, an Upgrade event per
                            device a file went out to (the file, the SHA-256
                            of what was sent, the firmware before and after,
                            the outcome), and the devices that came back as
                            they came back. A file that is not a usable site
                            is refused before anything is sent
  --technician NAME         the name the site's events carry (default: the
                            window's Options, else the login name)
  --interface NAME|ADDRESS  look for the devices only behind that adapter; may
                            be given more than once

Without a terminal a line per device tells its outcome; on one, a line per
device tells each step. Ctrl+C (or SIGTERM, SIGHUP) lets the uploads under way
finish and starts no other; a second one cancels them, shows every device's
outcome and exits with 130. A closed output does not end the run.

Exit status: 0 sent and programmed (with --to, --all or --from: every device
Verified or Back, or Sent with --no-verify), 1 connection error, or a device
Failed, Skipped, Unexpected version, Unchanged or Not seen again, 2 usage or a
file refused (by every device of the run), 3 device not
found (with --to or --from nothing is sent then), upload not acknowledged or
its closing exchange unanswered, 5 upgraded as 0 says but the site could not
be written, 130 cancelled by a second interrupt.
)"_s,
     RunUpgradeVerb},
    {CliVerb::Replace,
     u"replace"_s,
     {u"site"_s, u"dry-run"_s, u"json"_s, u"yes"_s, u"wait"_s, u"send-wait"_s, u"interface"_s,
      u"technician"_s},
     ReplaceOperands,
     ReadReplaceOptions,
     uR"(  replace OLD-MAC NEW-MAC --site FILE [--dry-run] [--json] [--yes]
                           give a replacement device the settings of the broken
                           device it replaces, and record it in the site
)"_s,
     uR"(Usage: marivolen-cli replace OLD-MAC NEW-MAC --site FILE [--dry-run] [--json]
                             [--yes] [--wait SECONDS] [--technician NAME]

A device broke and its replacement, of the same type, is plugged in (at its
factory address, say). Give the new device the settings the site remembers of
the old one: its IP address, subnet mask, gateway, DNS servers, DHCP, HTTP or
HTTPS access and HTTP port. They are sent by MAC from the adapter the new device
answers on, so its own address need not fit the network. Scans then look for it
at the old address; once it answers there with those settings, the site records
the replacement: the new MAC takes over the old entry's note and history
("replaced OLD-MAC on DATE"), and the old MAC is kept as replaced. The site's
history gets a Replacement event and a Settings event of what was sent.

Nothing is sent, and the reason is said, when the old device still answers (two
devices would share one identity), the new one does not answer, the types
differ, another answering device holds the old address, the new MAC answers
from a second address too, the site does not remember the old MAC, or both MACs
are the same.

  --site FILE               the site that remembers the old device (required)
  --technician NAME         the name the site's events carry (default: the
                            window's Options, else the login name)
  --dry-run                 print the settings the new device would get beside
                            its current ones; send nothing
  --json                    print the plan and the outcome as JSON
  --yes                     send without asking; without a terminal to ask on,
                            replace sends nothing unless --yes is given
  --wait SECONDS            how long scans look for the new device at the old
                            address, as one that restarts its network (30)
  --interface NAME|ADDRESS  look for the devices only behind that adapter; may
                            be given more than once

Exit status: 0 Replaced (the new device answers at the old address with the old
settings, and the site records it), 1 connection error, 2 usage error, an
unreadable site, a refused replacement or one declined at the prompt (nothing
sent), 3 Not confirmed (no scan within the wait found the new device at the old
address with those settings; the reason says what was seen instead),
5 Replaced, but the site could not be written.
)"_s,
     RunReplaceVerb},
    {CliVerb::Report,
     u"report"_s,
     {u"site"_s, u"pdf"_s, u"html"_s, u"since"_s, u"visit"_s, u"technician"_s},
     NoOperands,
     ReadReportOptions,
     uR"(  report --site FILE --pdf OUT | --html OUT [--since DATE | --visit]
                           [--technician NAME]
                           write the site's handover report: its devices and
                           what this visit changed
)"_s,
     uR"(Usage: marivolen-cli report --site FILE --pdf OUT | --html OUT
                            [--since DATE | --visit] [--technician NAME]

Write the handover report of a site, for the customer to keep: the site's name,
the date, the technician and the program's version; the devices of each type
and their firmware versions as a chart; the devices that did not answer at
this visit; every device with its name, type, IP address, subnet mask, gateway,
MAC address (also as a Code 128 barcode a hand scanner reads), firmware, last
sighting and note; and the changes of the visit: upgrades with their outcome
and the file's SHA-256, settings before -> after, replacements, new and missing
devices. Pages are A4, or Letter where the locale prints on Letter. The HTML is
one file, its styles and barcodes inline. The file is written whole or not at
all.

  --site FILE               the site to report on (required)
  --pdf OUT                 write the report as PDF
  --html OUT                write the report as HTML
  --since DATE              the changes from that day (YYYY-MM-DD) on
  --visit                   the changes of this visit: since the start of today
                            (the default)
  --technician NAME         the technician the report names (default: the
                            window's setting, else the login name)

Exit status: 0 written, 1 the report could not be written, 2 usage error or a
site that cannot be read.
)"_s,
     RunReportVerb},
    {CliVerb::Version,
     u"version"_s,
     {},
     NoOperands,
     nullptr,
     uR"(  version                  show the program's version and edition
)"_s,
     uR"(Usage: marivolen-cli version
       marivolen-cli --version

Show the program's version and edition.
)"_s,
     RunVersion},
    // The parser reads "help [COMMAND]" itself: help, as --help, is answered beside any option.
    {CliVerb::Help,
     u"help"_s,
     {},
     nullptr,
     nullptr,
     uR"(  help [COMMAND]           show this text, or the usage of COMMAND
)"_s,
     {},
     RunHelp},
};

// Precedes the summaries of every verb in the general usage.
const QString GeneralUsageHead = uR"(Usage: marivolen-cli COMMAND [OPTIONS]

Commands:
)"_s;

// Follows the summaries: the options every verb shares and the common exit statuses.
const QString GeneralUsageTail = uR"(
  --interface NAME|ADDRESS limits the scan (of scan, configure, dropbear, label,
                           upgrade, replace) to that adapter; may be given more
                           than once
  --verbose                print on stderr the locator requests and answers
                           and each step of a transfer (never a password), with
                           any command
  --version                show the program's version and edition
  --help                   show this text; after a command, that command's usage

Exit status: 0 done, 1 connection error or the output could not be written,
2 usage error, 3 device not found or no acknowledgement; label, upgrade and
replace say more in 'marivolen-cli label --help', 'marivolen-cli upgrade --help'
and 'marivolen-cli replace --help'.
)"_s;

} // namespace

// A view of the fixed table.
std::span<const TCliVerb> CliVerbs()
{
    return Verbs;
}

// A linear search on the exact name, so "Scan" is not "scan"; null for an unknown name.
const TCliVerb *CliVerbNamed(const QString &name)
{
    const auto found = std::find_if(std::begin(Verbs), std::end(Verbs),
                                    [&name](const TCliVerb &verb) { return verb.Name == name; });
    return found == std::end(Verbs) ? nullptr : &*found;
}

// Every CliVerb value has a row in the table, and the Q_ASSERT checks it in debug builds.
const TCliVerb &CliVerbRow(CliVerb verb)
{
    const auto found = std::find_if(std::begin(Verbs), std::end(Verbs),
                                    [verb](const TCliVerb &row) { return row.Verb == verb; });
    Q_ASSERT(found != std::end(Verbs));
    return *found;
}

// Help builds the general text from the head, each row's Summary in table order, and the tail. Any
// other topic returns that row's Usage. The help row's empty Usage is never returned, because Help
// always takes the general branch.
QString CliUsage(CliVerb topic)
{
    if (topic != CliVerb::Help)
        return CliVerbRow(topic).Usage;
    QString usage = GeneralUsageHead;
    for (const TCliVerb &verb : Verbs)
        usage += verb.Summary;
    return usage + GeneralUsageTail;
}

// A fixed text, the same whatever the verb.
QString CliUsageHint()
{
    return u"Try 'marivolen-cli --help'."_s;
}
