#include "cli/cliarguments.h"

#include "core/config/ipaddresstext.h"

#include <QCommandLineParser>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Which options each verb takes; anything else is a usage error.
const QStringList ScanOptions = {u"json"_s,  u"csv"_s,      u"send-wait"_s, u"interface"_s,
                                 u"watch"_s, u"interval"_s, u"compare"_s};
const QStringList ConfigureOptions = {
    u"dhcp"_s,  u"ip"_s,   u"mask"_s,      u"gateway"_s,   u"dns1"_s, u"dns2"_s,    u"authorized"_s,
    u"https"_s, u"port"_s, u"send-wait"_s, u"interface"_s, u"from"_s, u"dry-run"_s, u"json"_s};
const QStringList DropbearOptions = {u"send-wait"_s, u"interface"_s};
const QStringList LabelOptions = {u"pdf"_s, u"log"_s, u"send-wait"_s, u"interface"_s};
const QStringList UpgradeOptions = {u"yes"_s, u"send-wait"_s, u"finish-wait"_s, u"interface"_s};

// Options every verb takes.
const QStringList GlobalOptions = {u"verbose"_s};

constexpr int MaxSendWait = 600000;

void AddOptions(QCommandLineParser &parser)
{
    parser.addHelpOption();
    parser.addOption({u"version"_s, u"Show the version and edition."_s});
    parser.addOption({u"json"_s, u"Print the devices as JSON."_s});
    parser.addOption({u"csv"_s, u"Print the devices as CSV."_s});
    parser.addOption({u"yes"_s, u"Accept the firmware warning."_s});
    parser.addOption({u"watch"_s, u"Scan again and again, printing what changed."_s});
    parser.addOption({u"verbose"_s, u"Print what is sent and received on stderr."_s});
    parser.addOption({u"dry-run"_s, u"Show what would be sent; send nothing."_s});
    const std::pair<QString, QString> valued[] = {
        {u"pdf"_s, u"file"_s},          {u"log"_s, u"file"_s},
        {u"dhcp"_s, u"on|off"_s},       {u"ip"_s, u"address"_s},
        {u"mask"_s, u"address"_s},      {u"gateway"_s, u"address"_s},
        {u"dns1"_s, u"address"_s},      {u"dns2"_s, u"address"_s},
        {u"authorized"_s, u"on|off"_s}, {u"https"_s, u"on|off"_s},
        {u"port"_s, u"number"_s},       {u"interface"_s, u"name|address"_s},
        {u"interval"_s, u"seconds"_s},  {u"compare"_s, u"file"_s},
        {u"from"_s, u"file"_s},
    };
    for (const auto &[name, valueName] : valued)
        parser.addOption({name, QString(), valueName});
    QCommandLineOption sendWait(u"send-wait"_s, QString(), u"ms"_s);
    sendWait.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(sendWait);
    QCommandLineOption finishWait(u"finish-wait"_s, QString(), u"ms"_s);
    finishWait.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(finishWait);
}

std::optional<CliVerb> VerbNamed(const QString &name)
{
    if (name == u"scan")
        return CliVerb::Scan;
    if (name == u"configure")
        return CliVerb::Configure;
    if (name == u"dropbear")
        return CliVerb::Dropbear;
    if (name == u"label")
        return CliVerb::Label;
    if (name == u"upgrade")
        return CliVerb::Upgrade;
    if (name == u"version")
        return CliVerb::Version;
    if (name == u"help")
        return CliVerb::Help;
    return std::nullopt;
}

const QStringList &OptionsOf(CliVerb verb)
{
    static const QStringList none;
    switch (verb) {
    case CliVerb::Scan:
        return ScanOptions;
    case CliVerb::Configure:
        return ConfigureOptions;
    case CliVerb::Dropbear:
        return DropbearOptions;
    case CliVerb::Label:
        return LabelOptions;
    case CliVerb::Upgrade:
        return UpgradeOptions;
    default:
        return none;
    }
}

// Each reader returns an error text, empty when the value is usable.
QString ReadAddress(const QString &what, const QString &text, std::optional<QString> &into)
{
    try {
        CheckIPAddress(text);
    } catch (const TIPAddressError &e) {
        return u"%1: %2"_s.arg(what, e.message());
    }
    into = text;
    return {};
}

QString ReadSwitch(const QString &name, const QString &text, std::optional<bool> &into)
{
    if (text == u"on")
        into = true;
    else if (text == u"off")
        into = false;
    else
        return u"--%1 takes on or off, not \"%2\""_s.arg(name, text);
    return {};
}

QString ReadNumber(const QString &name, const QString &text, int low, int high, int &into)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < low || value > high)
        return u"--%1 takes a number from %2 to %3, not \"%4\""_s.arg(name).arg(low).arg(high).arg(
            text);
    into = value;
    return {};
}

QString ReadConfigChanges(const QCommandLineParser &parser, TConfigChanges &changes)
{
    QString error;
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
    if (error.isEmpty() && parser.isSet(u"port"_s)) {
        int port = 0;
        error = ReadNumber(u"port"_s, parser.value(u"port"_s), 1, 65535, port);
        if (error.isEmpty())
            changes.Port = port;
    }
    return error;
}

QString ReadScanWatchAndCompare(const QCommandLineParser &parser, CliArguments &result)
{
    result.Watch = parser.isSet(u"watch"_s);
    result.CompareFile = parser.value(u"compare"_s);
    if (parser.isSet(u"compare"_s) && result.CompareFile.isEmpty())
        return u"--compare needs a file name"_s;
    if (parser.isSet(u"interval"_s)) {
        if (!result.Watch)
            return u"--interval goes with --watch"_s;
        if (QString error = ReadNumber(u"interval"_s, parser.value(u"interval"_s), 1, 86400,
                                       result.IntervalSeconds);
            !error.isEmpty())
            return error;
    }
    if (result.Watch && !result.CompareFile.isEmpty())
        return u"--watch and --compare cannot be given together"_s;
    if ((result.Watch || !result.CompareFile.isEmpty()) && result.Csv)
        return u"--csv cannot be given with --%1"_s.arg(result.Watch ? u"watch"_s : u"compare"_s);
    return {};
}

QString ReadFromFileArguments(const QCommandLineParser &parser, CliArguments &result)
{
    const QStringList settings = {u"dhcp"_s, u"ip"_s,         u"mask"_s,  u"gateway"_s, u"dns1"_s,
                                  u"dns2"_s, u"authorized"_s, u"https"_s, u"port"_s};
    for (const QString &name : settings) {
        if (parser.isSet(name))
            return u"--from takes the settings from the file, not --%1"_s.arg(name);
    }
    result.FromFile = parser.value(u"from"_s);
    if (result.FromFile.isEmpty())
        return u"--from needs a file name"_s;
    result.DryRun = parser.isSet(u"dry-run"_s);
    return {};
}

QString ReadVerbArguments(const QCommandLineParser &parser, const QString &verbName,
                          CliArguments &result)
{
    const QStringList allowed = OptionsOf(result.Verb);
    const auto given = parser.optionNames();
    for (const QString &name : given) {
        if (!allowed.contains(name) && !GlobalOptions.contains(name))
            return u"%1 takes no option --%2"_s.arg(verbName, name);
    }

    const QStringList positional = parser.positionalArguments();
    // configure --from names its devices by MAC in the file.
    const bool fromFile = result.Verb == CliVerb::Configure && parser.isSet(u"from"_s);
    const bool wantsAddress = (result.Verb == CliVerb::Configure && !fromFile) ||
                              result.Verb == CliVerb::Dropbear || result.Verb == CliVerb::Label ||
                              result.Verb == CliVerb::Upgrade;
    const bool wantsFile = result.Verb == CliVerb::Upgrade;
    const qsizetype expected = 1 + (wantsAddress ? 1 : 0) + (wantsFile ? 1 : 0);
    if (positional.size() < 2 && wantsAddress)
        return u"%1 needs the device's IP address"_s.arg(verbName);
    if (positional.size() < expected)
        return u"%1 needs the file to send"_s.arg(verbName);
    if (positional.size() > expected)
        return u"unexpected argument \"%1\""_s.arg(positional.at(expected));

    if (wantsAddress) {
        std::optional<QString> ip;
        if (QString error = ReadAddress(u"device address"_s, positional.at(1), ip);
            !error.isEmpty())
            return error;
        result.IP = *ip;
    }
    if (wantsFile) {
        result.File = positional.at(2);
        if (result.File.isEmpty())
            return u"%1 needs the file to send"_s.arg(verbName);
    }
    if (parser.isSet(u"finish-wait"_s)) {
        if (QString error = ReadNumber(u"finish-wait"_s, parser.value(u"finish-wait"_s), 0,
                                       MaxSendWait, result.FinishWait);
            !error.isEmpty())
            return error;
    }
    result.Yes = parser.isSet(u"yes"_s);
    result.Interfaces = parser.values(u"interface"_s);
    if (parser.isSet(u"send-wait"_s)) {
        if (QString error = ReadNumber(u"send-wait"_s, parser.value(u"send-wait"_s), 0, MaxSendWait,
                                       result.SendWait);
            !error.isEmpty())
            return error;
    }
    result.Json = parser.isSet(u"json"_s);
    result.Csv = parser.isSet(u"csv"_s);
    if (result.Json && result.Csv)
        return u"--json and --csv cannot be given together"_s;
    result.PdfFile = parser.value(u"pdf"_s);
    if (parser.isSet(u"pdf"_s) && result.PdfFile.isEmpty())
        return u"--pdf needs a file name"_s;
    if (parser.isSet(u"log"_s))
        result.LogFile = parser.value(u"log"_s);
    if (result.Verb == CliVerb::Scan)
        return ReadScanWatchAndCompare(parser, result);
    if (result.Verb == CliVerb::Configure && fromFile)
        return ReadFromFileArguments(parser, result);
    if (result.Verb == CliVerb::Configure && (result.Json || parser.isSet(u"dry-run"_s)))
        return u"--json and --dry-run go with --from"_s;
    if (result.Verb == CliVerb::Configure)
        return ReadConfigChanges(parser, result.Changes);
    return {};
}

} // namespace

CliArguments ParseCliArguments(const QStringList &args)
{
    CliArguments result;
    QCommandLineParser parser;
    AddOptions(parser);
    // An unknown option does not stop the reading, so --help is still seen after it.
    if (!parser.parse(args) && !parser.isSet(u"help"_s)) {
        result.Error = parser.errorText();
        return result;
    }
    const QStringList positional = parser.positionalArguments();
    result.Verbose = parser.isSet(u"verbose"_s);
    // As in common tools, --help and --version win over whatever else the line holds; a verb
    // before --help asks for that verb's own usage.
    if (parser.isSet(u"help"_s)) {
        if (!positional.isEmpty()) {
            const auto topic = VerbNamed(positional.first());
            if (!topic)
                result.Error = u"unknown command \"%1\""_s.arg(positional.first());
            else
                result.HelpTopic = *topic;
        }
        return result;
    }
    if (parser.isSet(u"version"_s)) {
        result.Verb = CliVerb::Version;
        return result;
    }

    if (positional.isEmpty()) {
        result.Error = u"no command given"_s;
        return result;
    }
    const auto verb = VerbNamed(positional.first());
    if (!verb) {
        result.Error = u"unknown command \"%1\""_s.arg(positional.first());
        return result;
    }
    result.Verb = *verb;
    if (result.Verb != CliVerb::Help) {
        result.Error = ReadVerbArguments(parser, positional.first(), result);
        return result;
    }
    // "help VERB" is "VERB --help".
    if (positional.size() > 2) {
        result.Error = u"unexpected argument \"%1\""_s.arg(positional.at(2));
    } else if (positional.size() == 2) {
        const auto topic = VerbNamed(positional.at(1));
        if (!topic)
            result.Error = u"unknown command \"%1\""_s.arg(positional.at(1));
        else
            result.HelpTopic = *topic;
    }
    return result;
}

QString CliUsage(CliVerb topic)
{
    switch (topic) {
    case CliVerb::Scan:
        return uR"(Usage: marivolen-cli scan [--json | --csv] [--interface NAME|ADDRESS]...
       marivolen-cli scan --compare FILE [--json]
       marivolen-cli scan --watch [--interval SECONDS]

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

Exit status: 0 done, 1 connection error or the output could not be written,
2 usage error. With --compare, as diff: 0 nothing differs, 1 something does,
2 usage error, unreadable file or connection error.
)"_s;
    case CliVerb::Configure:
        return uR"(Usage: marivolen-cli configure IP [OPTIONS]
       marivolen-cli configure --from FILE.csv [--dry-run] [--json]

Change the network settings of the device at IP. A setting not given keeps the
device's value.

  --dhcp on|off      --ip A      --mask A      --gateway A
  --dns1 A           --dns2 A    --authorized on|off
  --https on|off     --port N (1..65535)
  --interface NAME|ADDRESS  look for the device only behind that adapter; may
                            be given more than once

With --from, set up many devices at once: FILE.csv has a header line with the
column mac and any of ip, mask, gateway, dns1, dns2, dhcp, port, http, https,
then one line per device; an empty cell keeps the device's value. The file is
checked against the devices that answer a scan before anything is sent; each
device then gets its settings by MAC and a second scan confirms them.

  --dry-run                 print the plan and its checks; send nothing
  --json                    print a result per device as JSON

Exit status: 0 done (with --from: every device Applied), 1 connection error,
2 usage error or a refused file or plan, 3 device not found, no
acknowledgement, or (with --from) a device not Applied.
)"_s;
    case CliVerb::Dropbear:
        return uR"(Usage: marivolen-cli dropbear IP

Start the Dropbear SSH service of the device at IP. The device is looked for
first, and the request goes out only from the adapter on which it answered.

  --interface NAME|ADDRESS  look for the device only behind that adapter; may
                            be given more than once

Exit status: 0 done, 1 connection error, 2 usage error,
3 device not found or no acknowledgement.
)"_s;
    case CliVerb::Label:
        return uR"(Usage: marivolen-cli label IP [--pdf FILE] [--log FILE]

Print the MAC label of the device at IP on the default printer and add its
address to the MAC log.

  --pdf FILE                write the label into FILE as PDF instead
  --log FILE                the MAC log to add to (default: the window's)
  --interface NAME|ADDRESS  look for the device only behind that adapter; may
                            be given more than once

Exit status: 0 printed and logged, 1 connection error, 2 usage error,
3 device not found or of an unknown type, 4 printed but already in the log,
5 the label or the log could not be written.
)"_s;
    case CliVerb::Upgrade:
        return uR"(Usage: marivolen-cli upgrade IP FILE [--yes]

Send a firmware image, configuration list or archive to the device at IP.

  --yes                     accept the firmware warning when there is no
                            terminal to ask on
  --interface NAME|ADDRESS  look for the device only behind that adapter; may
                            be given more than once

Exit status: 0 sent and programmed, 1 connection error, 2 usage or a file
refused, 3 device not found, upload not acknowledged or its closing exchange
unanswered.
)"_s;
    case CliVerb::Version:
        return uR"(Usage: marivolen-cli version
       marivolen-cli --version

Show the program's version and edition.
)"_s;
    case CliVerb::Help:
        break;
    }
    return uR"(Usage: marivolen-cli COMMAND [OPTIONS]

Commands:
  scan [--json | --csv]    list the devices on the local network, then say on
                           stderr what answered, what was set aside and from
                           which adapters the requests went out
  scan --compare FILE      what is new, missing or changed since a saved list
  scan --watch             report devices that appear, go or change
  configure IP [OPTIONS]   change the network settings of the device at IP
  configure --from FILE.csv [--dry-run] [--json]
                           change the settings of many devices, named by MAC
  dropbear IP              start the Dropbear SSH service of the device at IP
  label IP [--pdf FILE] [--log FILE]
                           print the MAC label of the device at IP and add it
                           to the MAC log
  upgrade IP FILE [--yes]  send a firmware image, configuration list or archive
                           to the device at IP
  version                  show the program's version and edition
  help [COMMAND]           show this text, or the usage of COMMAND

  --interface NAME|ADDRESS limits the scan (of scan, configure, dropbear, label,
                           upgrade) to that adapter; may be given more than once
  --verbose                print on stderr the locator requests and answers
                           and each step of a transfer (never a password), with
                           any command
  --version                show the program's version and edition
  --help                   show this text; after a command, that command's usage

Exit status: 0 done, 1 connection error or the output could not be written,
2 usage error, 3 device not found or no acknowledgement; label and upgrade
say more in 'marivolen-cli label --help' and 'marivolen-cli upgrade --help'.
)"_s;
}

QString CliUsageHint()
{
    return u"Try 'marivolen-cli --help'."_s;
}
