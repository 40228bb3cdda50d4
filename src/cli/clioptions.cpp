/*
 * Holds the table of every command-line option. Options whose meaning is the same in every verb
 * carry a reader that copies the parsed value into CliArguments. Options with no reader are listed
 * only so that the parser knows them, and the verbs that take them read them. AddCliOptions
 * registers the whole table with QCommandLineParser, and CliOptionNamed finds a row by name. The
 * Read* helpers each check one value and return an error text instead of exiting.
 */
#include "cli/clioptions.h"

#include "core/config/ipaddresstext.h"

#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;

namespace {

// The upper bound, in milliseconds, for --send-wait and --finish-wait: 600000 ms is ten minutes.
constexpr int MaxSendWait = 600000;

// More uploads at once than this only share the same wire and the same disk.
constexpr int MaxParallel = 16;

// Adds an address to a list once.
QString ReadAddressInto(const QString &what, const QString &text, QStringList &into)
{
    // Duplicates are dropped, so "--to A,A" keeps A once, at its first place.
    std::optional<QString> ip;
    if (QString error = ReadAddress(what, text, ip); !error.isEmpty())
        return error;
    if (!into.contains(*ip))
        into.append(*ip);
    return {};
}

QString ReadWait(const QCommandLineParser &parser, const QString &name, int &into)
{
    return ReadNumber(name, parser.value(name), 0, MaxSendWait, into);
}

// The fields are name, value name, Global, Hidden and reader. The table order is the order in
// which the readers run, so --json is read before --csv and their conflict is caught in either
// command-line order.
const TCliOption Options[] = {
    {u"version"_s, {}, true},
    {u"verbose"_s, {}, true},
    {u"finish-wait"_s, u"ms"_s, false, true,
     [](const QCommandLineParser &parser, CliArguments &args) {
         return ReadWait(parser, u"finish-wait"_s, args.FinishWait);
     }},
    {u"yes"_s,
     {},
     false,
     false,
     [](const QCommandLineParser &, CliArguments &args) {
         args.Yes = true;
         return QString();
     }},
    {u"interface"_s, u"name|address"_s, false, false,
     [](const QCommandLineParser &parser, CliArguments &args) {
         // values() returns every occurrence, so a repeated --interface gathers all its adapters.
         args.Interfaces = parser.values(u"interface"_s);
         return QString();
     }},
    {u"send-wait"_s, u"ms"_s, false, true,
     [](const QCommandLineParser &parser, CliArguments &args) {
         return ReadWait(parser, u"send-wait"_s, args.SendWait);
     }},
    {u"json"_s,
     {},
     false,
     false,
     [](const QCommandLineParser &, CliArguments &args) {
         args.Json = true;
         return QString();
     }},
    {u"csv"_s,
     {},
     false,
     false,
     [](const QCommandLineParser &, CliArguments &args) {
         args.Csv = true;
         // Json is already set here because the --json row comes earlier in the table.
         return args.Json ? u"--json and --csv cannot be given together"_s : QString();
     }},
    {u"pdf"_s, u"file"_s, false, false,
     [](const QCommandLineParser &parser, CliArguments &args) {
         args.PdfFile = parser.value(u"pdf"_s);
         // An explicitly empty value, as in --pdf "", is refused.
         return args.PdfFile.isEmpty() ? u"--pdf needs a file name"_s : QString();
     }},
    {u"log"_s, u"file"_s, false, false,
     [](const QCommandLineParser &parser, CliArguments &args) {
         // LogFile is set even to an empty text, which tells it apart from --log not given.
         args.LogFile = parser.value(u"log"_s);
         return QString();
     }},
    {u"to"_s, u"ip[,ip...]"_s, false, false,
     [](const QCommandLineParser &parser, CliArguments &args) {
         // Each occurrence is split at commas: "--to A,B --to C" gives A, B, C in that order. The
         // first bad piece stops the reading.
         for (const QString &list : parser.values(u"to"_s)) {
             for (const QString &ip : list.split(u','))
                 if (QString error = ReadAddressInto(u"--to"_s, ip, args.To); !error.isEmpty())
                     return error;
         }
         return QString();
     }},
    {u"parallel"_s, u"n"_s, false, false,
     [](const QCommandLineParser &parser, CliArguments &args) {
         return ReadNumber(u"parallel"_s, parser.value(u"parallel"_s), 1, MaxParallel,
                           args.Parallel);
     }},
    {u"wait-restart"_s, u"seconds"_s, false, false,
     [](const QCommandLineParser &parser, CliArguments &args) {
         // Between 1 second and 86400 seconds, one day.
         return ReadNumber(u"wait-restart"_s, parser.value(u"wait-restart"_s), 1, 86400,
                           args.RestartWaitSeconds);
     }},
    {u"technician"_s, u"name"_s, false, false,
     [](const QCommandLineParser &parser, CliArguments &args) {
         // The value is trimmed, so a name of only spaces counts as missing.
         args.Technician = parser.value(u"technician"_s).trimmed();
         return args.Technician.isEmpty() ? u"--technician needs a name"_s : QString();
     }},
    // Read by the verbs that take them.
    {u"all"_s, {}},
    {u"verify"_s, {}},
    {u"no-verify"_s, {}},
    {u"expect-version"_s, u"text"_s},
    {u"force"_s, {}},
    {u"staged"_s, {}},
    {u"watch"_s, {}},
    {u"interval"_s, u"seconds"_s},
    {u"compare"_s, u"file"_s},
    {u"dry-run"_s, {}},
    {u"wait"_s, u"seconds"_s},
    {u"from"_s, u"file"_s},
    {u"catalogue"_s, u"file"_s},
    {u"site"_s, u"file"_s},
    {u"html"_s, u"file"_s},
    {u"since"_s, u"date"_s},
    {u"visit"_s, {}},
    {u"dhcp"_s, u"on|off"_s},
    {u"ip"_s, u"address"_s},
    {u"mask"_s, u"address"_s},
    {u"gateway"_s, u"address"_s},
    {u"dns1"_s, u"address"_s},
    {u"dns2"_s, u"address"_s},
    {u"authorized"_s, u"on|off"_s},
    {u"https"_s, u"on|off"_s},
    {u"port"_s, u"number"_s},
};

} // namespace

std::span<const TCliOption> CliOptions()
{
    return Options;
}

const TCliOption *CliOptionNamed(const QString &name)
{
    const auto found =
        std::find_if(std::begin(Options), std::end(Options),
                     [&name](const TCliOption &option) { return option.Name == name; });
    return found == std::end(Options) ? nullptr : &*found;
}

void AddCliOptions(QCommandLineParser &parser)
{
    // addHelpOption registers --help, which ParseCliArguments checks by name.
    parser.addHelpOption();
    for (const TCliOption &option : Options) {
        // Each option is added with an empty description, since the usage texts are written by
        // hand. An empty ValueName makes the option a switch.
        QCommandLineOption added(option.Name, QString(), option.ValueName);
        if (option.Hidden)
            added.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(added);
    }
}

QString ReadAddress(const QString &what, const QString &text, std::optional<QString> &into)
{
    // CheckIPAddress signals a bad address by throwing TIPAddressError. The message gets the
    // caller's label as a prefix, as in "--ip: ...", and into is set only on success.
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
    // Only the exact lowercase words count, so "On" or "1" is refused.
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
    // toInt fails on any non-number, and both bounds are inclusive. For --parallel, "0" gives
    // "--parallel takes a number from 1 to 16, not "0"" and leaves into untouched.
    const int value = text.toInt(&ok);
    if (!ok || value < low || value > high)
        return u"--%1 takes a number from %2 to %3, not \"%4\""_s.arg(name).arg(low).arg(high).arg(
            text);
    into = value;
    return {};
}
