/*
 * Tests the command-line parser. Each table row feeds one line to ParseCliArguments, then either
 * compares the whole result with a built expectation or checks that the line is refused. The
 * builders start from expected(), which holds the parser's values for absent options, and change
 * only the fields a row is about. expectSame compares field by field, down to each configuration
 * change. Separate tests cover configure's settings, the waits, error texts, per-verb usage, the
 * verb table's consistency and the replace verb.
 */
#include "cli/cliarguments.h"
#include "cli/clioptions.h"
#include "cli/cliverbs.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

CliArguments parse(const QString &line)
{
    // The program name is prepended as the first argument. Splitting on spaces with SkipEmptyParts
    // means no row can hold a value containing a space, and an empty line yields the program name
    // alone.
    QStringList args{u"marivolen-cli"_s};
    args += line.split(u' ', Qt::SkipEmptyParts);
    return ParseCliArguments(args);
}

// What a row that parses must give: the whole struct, so that a setting the parser drops or
// misreads fails the row.
CliArguments expected(CliVerb verb, const char *ip = "", TConfigChanges changes = {},
                      bool json = false, int sendWait = 1000)
{
    // These values must match what the parser leaves for options that are not given (JSON off, no
    // address, send wait 1000), as the ok_scan row checks.
    CliArguments args;
    args.Verb = verb;
    args.Json = json;
    args.IP = QString::fromLatin1(ip);
    args.Changes = changes;
    args.SendWait = sendWait;
    return args;
}

CliArguments csv(CliVerb verb)
{
    CliArguments args = expected(verb);
    args.Csv = true;
    return args;
}

CliArguments helpOn(CliVerb topic)
{
    CliArguments args = expected(CliVerb::Help);
    args.HelpTopic = topic;
    return args;
}

CliArguments watch(int interval, bool json = false)
{
    // A watch row is a scan with Watch set. The interval is 30 when --interval is absent, as
    // ok_scan_watch shows.
    CliArguments args = expected(CliVerb::Scan, "", {}, json);
    args.Watch = true;
    args.IntervalSeconds = interval;
    return args;
}

CliArguments compare(const char *file, bool json = false)
{
    CliArguments args = expected(CliVerb::Scan, "", {}, json);
    args.CompareFile = QString::fromLatin1(file);
    return args;
}

CliArguments upgrade(const char *file, const char *ip = "")
{
    // The catalogue rows pass "" because a catalogue upgrade names no file.
    CliArguments args = expected(CliVerb::Upgrade, ip);
    args.File = QString::fromLatin1(file);
    return args;
}

template <typename Change> CliArguments with(CliArguments args, Change change)
{
    // The lambda edits a copy, letting a row set fields that no builder covers.
    change(args);
    return args;
}

CliArguments verbose(CliArguments args)
{
    args.Verbose = true;
    return args;
}

TConfigChanges portOnly(qint32 port)
{
    TConfigChanges changes;
    changes.Port = port;
    return changes;
}

void expectSame(const CliArguments &actual, const CliArguments &wanted)
{
    // Each field is its own expectation, so a failing row names the field that differs. Fields not
    // listed here, such as ConfirmWaitSeconds, OldMac, NewMac and DryRun, go unchecked by the
    // table and are tested separately below.
    EXPECT_EQ(actual.Verb, wanted.Verb);
    EXPECT_EQ(actual.Json, wanted.Json);
    EXPECT_EQ(actual.Csv, wanted.Csv);
    EXPECT_EQ(actual.HelpTopic, wanted.HelpTopic);
    EXPECT_EQ(actual.PdfFile, wanted.PdfFile);
    EXPECT_EQ(actual.LogFile, wanted.LogFile);
    EXPECT_EQ(actual.Interfaces, wanted.Interfaces);
    EXPECT_EQ(actual.File, wanted.File);
    EXPECT_EQ(actual.Catalogue, wanted.Catalogue);
    EXPECT_EQ(actual.Staged, wanted.Staged);
    EXPECT_EQ(actual.Force, wanted.Force);
    EXPECT_EQ(actual.Yes, wanted.Yes);
    EXPECT_EQ(actual.FinishWait, wanted.FinishWait);
    EXPECT_EQ(actual.IP, wanted.IP);
    EXPECT_EQ(actual.SendWait, wanted.SendWait);
    EXPECT_EQ(actual.Verbose, wanted.Verbose);
    EXPECT_EQ(actual.Error, wanted.Error);
    EXPECT_EQ(actual.Watch, wanted.Watch);
    EXPECT_EQ(actual.IntervalSeconds, wanted.IntervalSeconds);
    EXPECT_EQ(actual.CompareFile, wanted.CompareFile);
    EXPECT_EQ(actual.SiteFile, wanted.SiteFile);
    EXPECT_EQ(actual.Technician, wanted.Technician);
    EXPECT_EQ(actual.FromFile, wanted.FromFile);
    EXPECT_EQ(actual.To, wanted.To);
    EXPECT_EQ(actual.All, wanted.All);
    EXPECT_EQ(actual.Parallel, wanted.Parallel);
    EXPECT_EQ(actual.Verify, wanted.Verify);
    EXPECT_EQ(actual.RestartWaitSeconds, wanted.RestartWaitSeconds);
    // Each setting is compared as a whole value, so whether it is set counts as well as what it
    // holds.
    const TConfigChanges &a = actual.Changes;
    const TConfigChanges &w = wanted.Changes;
    EXPECT_EQ(a.Dhcp, w.Dhcp);
    EXPECT_EQ(a.IPAddress, w.IPAddress);
    EXPECT_EQ(a.SubnetMask, w.SubnetMask);
    EXPECT_EQ(a.Gateway, w.Gateway);
    EXPECT_EQ(a.Dns1, w.Dns1);
    EXPECT_EQ(a.Dns2, w.Dns2);
    EXPECT_EQ(a.LumiroAuthorized, w.LumiroAuthorized);
    EXPECT_EQ(a.HttpsAccess, w.HttpsAccess);
    EXPECT_EQ(a.Port, w.Port);
}

struct TArgsCase
{
    // gtest turns this into the test's name through the generator at the end of the instantiation,
    // so each must be unique and contain only letters, digits and underscores.
    const char *name;
    const char *line;
    std::optional<CliArguments> parsed; // empty: the line is a usage error
};

class CliArgumentsTest : public testing::TestWithParam<TArgsCase>
{
};

} // namespace

TEST_P(CliArgumentsTest, Parses)
{
    const TArgsCase &c = GetParam();
    const CliArguments args = parse(QString::fromLatin1(c.line));
    // A refused row checks only IsValid and not which error was given; ErrorsNameTheCulprit checks
    // the texts.
    if (c.parsed)
        expectSame(args, *c.parsed);
    else
        EXPECT_FALSE(args.IsValid());
}

// Rows with names starting ok_ give the full expected struct, and rows starting error_ give
// std::nullopt. Among the rules the rows pin down: --interval needs --watch and must be at least
// 1, --watch and --compare exclude each other, --technician needs --site, and --help wins over
// --version and over unknown options.
INSTANTIATE_TEST_SUITE_P(
    CliArguments, CliArgumentsTest,
    testing::Values(
        TArgsCase{"ok_scan", "scan", expected(CliVerb::Scan)},
        TArgsCase{"ok_scan_json", "scan --json", expected(CliVerb::Scan, "", {}, true)},
        TArgsCase{"ok_scan_csv", "scan --csv", csv(CliVerb::Scan)},
        TArgsCase{"ok_scan_watch", "scan --watch", watch(30)},
        TArgsCase{"ok_scan_watch_interval", "scan --watch --interval 5 --json", watch(5, true)},
        TArgsCase{"ok_scan_compare", "scan --compare site.json", compare("site.json")},
        TArgsCase{"ok_scan_compare_json", "scan --json --compare a.csv", compare("a.csv", true)},
        TArgsCase{"error_interval_without_watch", "scan --interval 5", std::nullopt},
        TArgsCase{"error_interval_zero", "scan --watch --interval 0", std::nullopt},
        TArgsCase{"error_interval_not_number", "scan --watch --interval soon", std::nullopt},
        TArgsCase{"error_watch_and_compare", "scan --watch --compare a.csv", std::nullopt},
        TArgsCase{"error_compare_csv", "scan --compare a.csv --csv", std::nullopt},
        TArgsCase{"error_compare_without_file", "scan --compare", std::nullopt},
        TArgsCase{"ok_scan_site", "scan --json --site c.json",
                  with(expected(CliVerb::Scan, "", {}, true),
                       [](CliArguments &a) { a.SiteFile = u"c.json"_s; })},
        TArgsCase{"ok_scan_compare_site", "scan --compare c.json --site c.json",
                  with(compare("c.json"), [](CliArguments &a) { a.SiteFile = u"c.json"_s; })},
        TArgsCase{"ok_scan_watch_site", "scan --watch --site c.json",
                  with(watch(30), [](CliArguments &a) { a.SiteFile = u"c.json"_s; })},
        TArgsCase{"error_scan_site_without_file", "scan --site", std::nullopt},
        TArgsCase{"ok_scan_site_technician", "scan --site c.json --technician Ana",
                  with(expected(CliVerb::Scan),
                       [](CliArguments &a) {
                           // The technician goes with the site file; without --json, Json keeps
                           // its default of off.
                           a.SiteFile = u"c.json"_s;
                           a.Technician = u"Ana"_s;
                       })},
        TArgsCase{"error_technician_without_site", "scan --technician Ana", std::nullopt},
        TArgsCase{"error_technician_empty", "scan --site c.json --technician=", std::nullopt},
        TArgsCase{"ok_upgrade_site", "upgrade dev.bin --all --site c.json --technician Ana",
                  with(upgrade("dev.bin"),
                       [](CliArguments &a) {
                           // Verify comes out true although the line does not ask for it. Upgrades
                           // of several devices (--all, --to, --from, --catalogue) verify by
                           // default, while a single address does not.
                           a.All = true;
                           a.Verify = true;
                           a.SiteFile = u"c.json"_s;
                           a.Technician = u"Ana"_s;
                       })},
        TArgsCase{"error_upgrade_technician_without_site",
                  "upgrade 10.77.0.10 dev.bin --technician Ana", std::nullopt},
        TArgsCase{"error_configure_one_technician", "configure 10.77.0.10 --technician Ana",
                  std::nullopt},
        TArgsCase{"error_watch_on_configure", "configure 10.77.0.10 --watch", std::nullopt},
        TArgsCase{"ok_version", "version", expected(CliVerb::Version)},
        TArgsCase{"ok_version_option", "--version", expected(CliVerb::Version)},
        TArgsCase{"ok_version_option_after_verb", "scan --version", expected(CliVerb::Version)},
        TArgsCase{"ok_help_option", "--help", expected(CliVerb::Help)},
        TArgsCase{"ok_help_verb", "help", expected(CliVerb::Help)},
        TArgsCase{"ok_help_of_configure", "configure --help", helpOn(CliVerb::Configure)},
        TArgsCase{"ok_help_of_scan_beside_options", "scan --json --help", helpOn(CliVerb::Scan)},
        TArgsCase{"ok_help_verb_of_upgrade", "help upgrade", helpOn(CliVerb::Upgrade)},
        TArgsCase{"ok_help_wins_over_version", "--version --help", expected(CliVerb::Help)},
        // As in common tools, --help is answered even beside an option that does not exist.
        TArgsCase{"ok_help_wins_over_unknown_option", "--frobnicate --help",
                  expected(CliVerb::Help)},
        TArgsCase{"ok_help_of_label_beside_unknown_option", "label --frobnicate --help",
                  helpOn(CliVerb::Label)},
        TArgsCase{"ok_dropbear", "dropbear 10.77.0.10", expected(CliVerb::Dropbear, "10.77.0.10")},
        TArgsCase{"ok_configure_nothing_changed", "configure 10.77.0.10",
                  expected(CliVerb::Configure, "10.77.0.10")},
        TArgsCase{"ok_port_bounds", "configure 10.77.0.10 --port 65535",
                  expected(CliVerb::Configure, "10.77.0.10", portOnly(65535))},
        // --verbose goes with every verb, before or after it.
        TArgsCase{"ok_verbose_scan", "scan --verbose", verbose(expected(CliVerb::Scan))},
        TArgsCase{"ok_verbose_before_the_verb", "--verbose dropbear 10.77.0.10",
                  verbose(expected(CliVerb::Dropbear, "10.77.0.10"))},
        TArgsCase{"ok_verbose_version", "version --verbose", verbose(expected(CliVerb::Version))},
        TArgsCase{"ok_upgrade_one", "upgrade 10.77.0.10 dev.bin", upgrade("dev.bin", "10.77.0.10")},
        TArgsCase{"ok_upgrade_one_verified",
                  "upgrade 10.77.0.10 dev.bin --verify --wait-restart 60",
                  with(upgrade("dev.bin", "10.77.0.10"),
                       [](CliArguments &a) {
                           // For one address, Verify is off unless --verify is given;
                           // --wait-restart sets RestartWaitSeconds.
                           a.Verify = true;
                           a.RestartWaitSeconds = 60;
                       })},
        TArgsCase{"ok_upgrade_to",
                  "upgrade dev.bin --to 10.77.0.10,10.77.0.11 --to=10.77.0.12,10.77.0.10",
                  with(upgrade("dev.bin"),
                       [](CliArguments &a) {
                           a.To = {u"10.77.0.10"_s, u"10.77.0.11"_s, u"10.77.0.12"_s};
                           a.Verify = true;
                       })},
        TArgsCase{"ok_upgrade_all_options",
                  "upgrade --all dev.bin --parallel 16 --no-verify --json --yes --wait-restart 5",
                  with(upgrade("dev.bin"),
                       [](CliArguments &a) {
                           // --no-verify turns the multi-device default off, so Verify stays false
                           // while each other option sets its field.
                           a.All = true;
                           a.Parallel = 16;
                           a.Json = true;
                           a.Yes = true;
                           a.RestartWaitSeconds = 5;
                       })},
        TArgsCase{"ok_upgrade_from_list", "upgrade dev.bin --from site.json --verify",
                  with(upgrade("dev.bin"),
                       [](CliArguments &a) {
                           a.FromFile = u"site.json"_s;
                           a.Verify = true;
                       })},
        TArgsCase{"ok_upgrade_catalogue", "upgrade --catalogue site.csv --to 10.77.0.10",
                  with(upgrade(""),
                       [](CliArguments &a) {
                           // A catalogue upgrade gives no file, so File stays empty and Verify
                           // takes the multi-device default.
                           a.Catalogue = u"site.csv"_s;
                           a.To = {u"10.77.0.10"_s};
                           a.Verify = true;
                       })},
        TArgsCase{"ok_upgrade_catalogue_staged_forced",
                  "upgrade --catalogue site.csv --all --staged --force",
                  with(upgrade(""),
                       [](CliArguments &a) {
                           // --staged and --force are accepted with a catalogue and --all. The
                           // error_staged rows below show that --staged is refused for one address
                           // and without verifying.
                           a.Catalogue = u"site.csv"_s;
                           a.All = true;
                           a.Verify = true;
                           a.Staged = true;
                           a.Force = true;
                       })},
        TArgsCase{"error_staged_for_one", "upgrade 10.77.0.10 dev.bin --staged", std::nullopt},
        TArgsCase{"error_staged_without_verify", "upgrade dev.bin --all --staged --no-verify",
                  std::nullopt},
        TArgsCase{"error_catalogue_and_expected_version",
                  "upgrade --catalogue site.csv --all --expect-version 2.5.0", std::nullopt},
        TArgsCase{"error_catalogue_and_file", "upgrade dev.bin --catalogue site.csv --all",
                  std::nullopt},
        TArgsCase{"error_catalogue_for_one", "upgrade --catalogue site.csv 10.77.0.10",
                  std::nullopt},
        TArgsCase{"error_catalogue_without_name", "upgrade --catalogue= --all", std::nullopt},
        TArgsCase{"error_upgrade_to_bad_address", "upgrade dev.bin --to 10.77.0.1,10.77.0.256",
                  std::nullopt},
        TArgsCase{"error_upgrade_to_empty_item", "upgrade dev.bin --to 10.77.0.1,", std::nullopt},
        TArgsCase{"error_upgrade_two_ways_of_naming", "upgrade dev.bin --to 10.77.0.1 --all",
                  std::nullopt},
        TArgsCase{"error_upgrade_address_and_all", "upgrade 10.77.0.10 dev.bin --all",
                  std::nullopt},
        TArgsCase{"error_upgrade_all_without_file", "upgrade --all", std::nullopt},
        TArgsCase{"error_upgrade_from_without_list", "upgrade dev.bin --from=", std::nullopt},
        TArgsCase{"error_parallel_zero", "upgrade dev.bin --all --parallel 0", std::nullopt},
        TArgsCase{"error_parallel_17", "upgrade dev.bin --all --parallel 17", std::nullopt},
        TArgsCase{"error_parallel_for_one", "upgrade 10.77.0.10 dev.bin --parallel 2",
                  std::nullopt},
        TArgsCase{"error_verify_and_no_verify", "upgrade dev.bin --all --verify --no-verify",
                  std::nullopt},
        TArgsCase{"error_wait_restart_zero", "upgrade dev.bin --all --wait-restart 0",
                  std::nullopt},
        TArgsCase{"error_all_on_scan", "scan --all", std::nullopt},
        TArgsCase{"error_no_verb", "", std::nullopt},
        TArgsCase{"error_unknown_verb", "discover", std::nullopt},
        TArgsCase{"error_unknown_option", "scan --frobnicate", std::nullopt},
        TArgsCase{"error_scan_extra_argument", "scan 10.77.0.10", std::nullopt},
        TArgsCase{"error_option_of_other_verb", "scan --port 80", std::nullopt},
        TArgsCase{"error_json_on_version", "version --json", std::nullopt},
        TArgsCase{"error_csv_with_json", "scan --csv --json", std::nullopt},
        TArgsCase{"error_csv_on_configure", "configure 10.77.0.10 --csv", std::nullopt},
        TArgsCase{"error_help_of_unknown_verb", "discover --help", std::nullopt},
        TArgsCase{"error_help_verb_unknown", "help discover", std::nullopt},
        TArgsCase{"error_help_verb_two_topics", "help scan label", std::nullopt},
        TArgsCase{"error_json_on_configure", "configure 10.77.0.10 --json", std::nullopt},
        TArgsCase{"error_dropbear_no_address", "dropbear", std::nullopt},
        TArgsCase{"error_dropbear_two_addresses", "dropbear 10.77.0.10 10.77.0.11", std::nullopt},
        TArgsCase{"error_octet_256", "dropbear 10.77.0.256", std::nullopt},
        TArgsCase{"error_three_fields", "configure 10.77.0", std::nullopt},
        TArgsCase{"error_bad_ip_option", "configure 10.77.0.10 --ip 10.77.0.x", std::nullopt},
        TArgsCase{"error_leading_zero_mask", "configure 10.77.0.10 --mask 255.255.0.00",
                  std::nullopt},
        TArgsCase{"error_five_fields_gateway", "configure 10.77.0.10 --gateway 10.77.0.1.1",
                  std::nullopt},
        TArgsCase{"error_port_zero", "configure 10.77.0.10 --port 0", std::nullopt},
        TArgsCase{"error_port_too_big", "configure 10.77.0.10 --port 65536", std::nullopt},
        TArgsCase{"error_port_not_number", "configure 10.77.0.10 --port http", std::nullopt},
        TArgsCase{"error_switch_value", "configure 10.77.0.10 --dhcp yes", std::nullopt},
        TArgsCase{"error_send_wait_negative", "scan --send-wait -5", std::nullopt}),
    [](const testing::TestParamInfo<TArgsCase> &param) { return std::string(param.param.name); });

TEST(CliArguments, ConfigureTakesEveryGivenSetting)
{
    // Every configure setting at once: --dhcp, --authorized and --https take on/off, the addresses
    // stay text, and the port becomes a number.
    const CliArguments args =
        parse(u"configure 10.77.0.10 --dhcp off --ip 10.77.0.20 --mask 255.255.0.0 "
              "--gateway 10.77.0.1 --dns1 8.8.8.8 --dns2 1.1.1.1 --authorized on --https on "
              "--port 8080"_s);
    ASSERT_TRUE(args.IsValid()) << qPrintable(args.Error);
    EXPECT_EQ(args.IP, u"10.77.0.10"_s);
    const TConfigChanges &c = args.Changes;
    EXPECT_EQ(c.Dhcp, false);
    EXPECT_EQ(c.IPAddress, u"10.77.0.20"_s);
    EXPECT_EQ(c.SubnetMask, u"255.255.0.0"_s);
    EXPECT_EQ(c.Gateway, u"10.77.0.1"_s);
    EXPECT_EQ(c.Dns1, u"8.8.8.8"_s);
    EXPECT_EQ(c.Dns2, u"1.1.1.1"_s);
    EXPECT_EQ(c.LumiroAuthorized, true);
    EXPECT_EQ(c.HttpsAccess, true);
    EXPECT_EQ(c.Port, 8080);
}

TEST(CliArguments, ConfigureLeavesSettingsNotGivenUnset)
{
    const CliArguments args = parse(u"configure 10.77.0.10 --https off"_s);
    ASSERT_TRUE(args.IsValid()) << qPrintable(args.Error);
    EXPECT_EQ(args.Changes.HttpsAccess, false);
    // Each change must test false, that is be unset; HttpsAccess is left out because it is set, to
    // off.
    EXPECT_FALSE(args.Changes.Dhcp || args.Changes.IPAddress || args.Changes.SubnetMask ||
                 args.Changes.Gateway || args.Changes.Dns1 || args.Changes.Dns2 ||
                 args.Changes.LumiroAuthorized || args.Changes.Port);
}

TEST(CliArguments, SendWaitDefaultsToOneSecond)
{
    // By this test's name, 1000 means one second. --send-wait is taken after the verb, and with
    // "=" before it.
    EXPECT_EQ(parse(u"scan"_s).SendWait, 1000);
    EXPECT_EQ(parse(u"scan --send-wait 40"_s).SendWait, 40);
    EXPECT_EQ(parse(u"--send-wait=40 dropbear 10.77.0.10"_s).SendWait, 40);
}

// How long the rescans of configure --from look for a device that takes its address late.
TEST(CliArguments, ConfigureFromTakesAWait)
{
    // The wait is 30 when --wait is absent, and 0 is allowed.
    EXPECT_EQ(parse(u"configure --from a.csv"_s).ConfirmWaitSeconds, 30);
    EXPECT_EQ(parse(u"configure --from a.csv --wait 0"_s).ConfirmWaitSeconds, 0);
    EXPECT_EQ(parse(u"configure --from a.csv --wait 90"_s).ConfirmWaitSeconds, 90);
    // Refused: --wait with a single address, a value that is not a number, 3601 (too large,
    // although 90 is accepted) and --wait on scan.
    for (const char16_t *line :
         {u"configure 10.77.0.10 --wait 5", u"configure --from a.csv --wait x",
          u"configure --from a.csv --wait 3601", u"scan --wait 5"})
        EXPECT_FALSE(parse(QString::fromUtf16(line)).IsValid())
            << QString::fromUtf16(line).toStdString();
}

TEST(CliArguments, ErrorsNameTheCulprit)
{
    // Each error text must quote the option or value at fault, e.g. the three-field address 1.2.3.
    EXPECT_TRUE(parse(u"configure 10.77.0.10 --port 0"_s).Error.contains(u"--port"_s));
    EXPECT_TRUE(parse(u"configure 10.77.0.10 --ip 1.2.3"_s).Error.contains(u"1.2.3"_s));
    // --dhcp belongs to configure, so scan refuses it by name.
    EXPECT_TRUE(parse(u"scan --dhcp on"_s).Error.contains(u"--dhcp"_s));
}

TEST(CliArguments, EveryVerbHasItsOwnUsage)
{
    const std::pair<CliVerb, QString> verbs[] = {
        {CliVerb::Scan, u"scan"_s},         {CliVerb::Configure, u"configure"_s},
        {CliVerb::Dropbear, u"dropbear"_s}, {CliVerb::Label, u"label"_s},
        {CliVerb::Upgrade, u"upgrade"_s},   {CliVerb::Version, u"version"_s}};
    for (const auto &[verb, name] : verbs) {
        const QString usage = CliUsage(verb);
        // Each verb's usage starts with its own name and differs from the general usage that
        // CliUsage() gives with no verb.
        EXPECT_TRUE(usage.startsWith(u"Usage: marivolen-cli "_s + name)) << qPrintable(name);
        EXPECT_NE(usage, CliUsage()) << qPrintable(name);
    }
    // Spot checks that a verb's usage lists its own options and not another verb's.
    EXPECT_TRUE(CliUsage(CliVerb::Scan).contains(u"--csv"_s));
    EXPECT_TRUE(CliUsage(CliVerb::Configure).contains(u"--gateway"_s));
    EXPECT_FALSE(CliUsage(CliVerb::Scan).contains(u"--gateway"_s));
}

// Every verb that looks for devices takes --interface, repeated; the others refuse it.
TEST(CliArguments, InterfaceOnEveryVerbThatScans)
{
    // Both spellings, a separate value and "=", add to Interfaces in order, and an address is
    // accepted as an interface too.
    const char *const takers[] = {"scan", "configure 10.77.0.10", "dropbear 10.77.0.10",
                                  "label 10.77.0.10", "upgrade 10.77.0.10 dev.bin"};
    for (const char *verb : takers) {
        const CliArguments args =
            parse(QString::fromLatin1(verb) + u" --interface veth1 --interface=10.77.0.1"_s);
        EXPECT_TRUE(args.IsValid()) << verb << ": " << qPrintable(args.Error);
        EXPECT_EQ(args.Interfaces, (QStringList{u"veth1"_s, u"10.77.0.1"_s})) << verb;
    }
    for (const char *verb : {"version"}) {
        // version is the verb here that must refuse --interface.
        const CliArguments args = parse(QString::fromLatin1(verb) + u" --interface veth1"_s);
        EXPECT_FALSE(args.IsValid()) << verb;
    }
}

// The parser, the usage and the dispatch all read the verb table: a row that names an option
// the parser does not know, or lacks its run, would only fail when a user reaches it.
TEST(CliArguments, EveryVerbRowIsWhole)
{
    // Each row must be found by its name and by its verb as the same object, have a Run, and have
    // a summary that starts with two spaces and its name and appears in the general usage.
    for (const TCliVerb &verb : CliVerbs()) {
        const std::string name = verb.Name.toStdString();
        EXPECT_EQ(CliVerbNamed(verb.Name), &verb) << name;
        EXPECT_EQ(&CliVerbRow(verb.Verb), &verb) << name;
        EXPECT_NE(verb.Run, nullptr) << name;
        EXPECT_TRUE(verb.Summary.startsWith(u"  "_s + verb.Name)) << name;
        EXPECT_TRUE(CliUsage().contains(verb.Summary)) << name;
        for (const QString &option : verb.Options) {
            const TCliOption *known = CliOptionNamed(option);
            // ASSERT ends the whole test at the first unknown option, since known would be null on
            // the next line.
            ASSERT_NE(known, nullptr) << name << " --" << option.toStdString();
            EXPECT_FALSE(known->Global) << name << " --" << option.toStdString();
        }
    }
}

// replace names the old and the new device by MAC and needs the site that remembers the old one.
TEST(CliArguments, ReplaceTakesTwoMacsAndItsSite)
{
    const CliArguments args =
        parse(u"replace 00:50:C2:7A:10:42 0050c27a1043 --site s.json --dry-run --json --yes "
              u"--wait 5 --interface veth0"_s);
    ASSERT_TRUE(args.IsValid()) << qPrintable(args.Error);
    EXPECT_EQ(args.Verb, CliVerb::Replace);
    // Both MAC forms, colon-separated and bare hex in either case, parse to the same 48-bit
    // number; 00:50:C2:7A:10:42 gives 0x0050C27A1042.
    EXPECT_EQ(args.OldMac, 0x0050'C27A'1042ULL);
    EXPECT_EQ(args.NewMac, 0x0050'C27A'1043ULL);
    EXPECT_EQ(args.SiteFile, u"s.json"_s);
    EXPECT_TRUE(args.DryRun && args.Json && args.Yes);
    // For replace, --wait sets ConfirmWaitSeconds, as it does for configure --from.
    EXPECT_EQ(args.ConfirmWaitSeconds, 5);
    EXPECT_EQ(args.Interfaces, QStringList{u"veth0"_s});

    // Each refused line is paired with a piece its error must contain: a missing --site, a missing
    // second MAC, a MAC with five groups, an IPv4 address where a MAC belongs, an extra argument,
    // and an option replace does not take.
    const std::pair<const char *, const char *> errors[] = {
        {"replace 00:50:C2:7A:10:42 00:50:C2:7A:10:43", "needs --site FILE"},
        {"replace 00:50:C2:7A:10:42 --site s.json", "the old and the new device's MAC"},
        {"replace 00:50:C2:7A:10:42 00:50:C2:7A:10 --site s.json", "\"00:50:C2:7A:10\" is not"},
        {"replace 10.77.0.1 00:50:C2:7A:10:43 --site s.json", "\"10.77.0.1\" is not a MAC"},
        {"replace 00:50:C2:7A:10:42 00:50:C2:7A:10:43 x --site s.json", "unexpected argument"},
        {"replace 00:50:C2:7A:10:42 00:50:C2:7A:10:43 --site s.json --ip 10.0.0.1", "--ip"},
    };
    for (const auto &[line, error] : errors) {
        const CliArguments refused = parse(QString::fromLatin1(line));
        EXPECT_TRUE(refused.Error.contains(QString::fromLatin1(error)))
            << line << ": " << qPrintable(refused.Error);
    }
    EXPECT_TRUE(CliUsage(CliVerb::Replace).startsWith(u"Usage: marivolen-cli replace"_s));
}
