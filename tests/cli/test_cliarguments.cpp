#include "cli/cliarguments.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

CliArguments parse(const QString &line)
{
    QStringList args{u"marivolen-cli"_s};
    args += line.split(u' ', Qt::SkipEmptyParts);
    return ParseCliArguments(args);
}

struct TArgsCase
{
    const char *name;
    const char *line;
    CliVerb verb; // when valid
    bool valid;
};

class CliArgumentsTest : public testing::TestWithParam<TArgsCase>
{
};

} // namespace

TEST_P(CliArgumentsTest, Parses)
{
    const TArgsCase &c = GetParam();
    const CliArguments args = parse(QString::fromLatin1(c.line));
    EXPECT_EQ(args.IsValid(), c.valid) << qPrintable(args.Error);
    if (c.valid) {
        EXPECT_EQ(args.Verb, c.verb);
    }
}

INSTANTIATE_TEST_SUITE_P(
    CliArguments, CliArgumentsTest,
    testing::Values(
        TArgsCase{"ok_scan", "scan", CliVerb::Scan, true},
        TArgsCase{"ok_scan_json", "scan --json", CliVerb::Scan, true},
        TArgsCase{"ok_version", "version", CliVerb::Version, true},
        TArgsCase{"ok_help_option", "--help", CliVerb::Help, true},
        TArgsCase{"ok_help_verb", "help", CliVerb::Help, true},
        TArgsCase{"ok_dropbear", "dropbear 10.77.0.10", CliVerb::Dropbear, true},
        TArgsCase{"ok_configure_nothing_changed", "configure 10.77.0.10", CliVerb::Configure, true},
        TArgsCase{"ok_port_bounds", "configure 10.77.0.10 --port 65535", CliVerb::Configure, true},
        TArgsCase{"error_no_verb", "", CliVerb::Help, false},
        TArgsCase{"error_unknown_verb", "discover", CliVerb::Help, false},
        TArgsCase{"error_unknown_option", "scan --all", CliVerb::Help, false},
        TArgsCase{"error_scan_extra_argument", "scan 10.77.0.10", CliVerb::Help, false},
        TArgsCase{"error_option_of_other_verb", "scan --port 80", CliVerb::Help, false},
        TArgsCase{"error_json_on_version", "version --json", CliVerb::Help, false},
        TArgsCase{"error_json_on_configure", "configure 10.77.0.10 --json", CliVerb::Help, false},
        TArgsCase{"error_dropbear_no_address", "dropbear", CliVerb::Help, false},
        TArgsCase{"error_dropbear_two_addresses", "dropbear 10.77.0.10 10.77.0.11", CliVerb::Help,
                  false},
        TArgsCase{"error_octet_256", "dropbear 10.77.0.256", CliVerb::Help, false},
        TArgsCase{"error_three_fields", "configure 10.77.0", CliVerb::Help, false},
        TArgsCase{"error_bad_ip_option", "configure 10.77.0.10 --ip 10.77.0.x", CliVerb::Help,
                  false},
        TArgsCase{"error_leading_zero_mask", "configure 10.77.0.10 --mask 255.255.0.00",
                  CliVerb::Help, false},
        TArgsCase{"error_five_fields_gateway", "configure 10.77.0.10 --gateway 10.77.0.1.1",
                  CliVerb::Help, false},
        TArgsCase{"error_port_zero", "configure 10.77.0.10 --port 0", CliVerb::Help, false},
        TArgsCase{"error_port_too_big", "configure 10.77.0.10 --port 65536", CliVerb::Help, false},
        TArgsCase{"error_port_not_number", "configure 10.77.0.10 --port http", CliVerb::Help,
                  false},
        TArgsCase{"error_switch_value", "configure 10.77.0.10 --dhcp yes", CliVerb::Help, false},
        TArgsCase{"error_send_wait_negative", "scan --send-wait -5", CliVerb::Help, false}),
    [](const testing::TestParamInfo<TArgsCase> &param) { return std::string(param.param.name); });

TEST(CliArguments, ConfigureTakesEveryGivenSetting)
{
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
    EXPECT_FALSE(args.Changes.Dhcp || args.Changes.IPAddress || args.Changes.SubnetMask ||
                 args.Changes.Gateway || args.Changes.Dns1 || args.Changes.Dns2 ||
                 args.Changes.LumiroAuthorized || args.Changes.Port);
}

TEST(CliArguments, SendWaitDefaultsToOneSecond)
{
    EXPECT_EQ(parse(u"scan"_s).SendWait, 1000);
    EXPECT_EQ(parse(u"scan --send-wait 40"_s).SendWait, 40);
    EXPECT_EQ(parse(u"--send-wait=40 dropbear 10.77.0.10"_s).SendWait, 40);
}

TEST(CliArguments, ErrorsNameTheCulprit)
{
    EXPECT_TRUE(parse(u"configure 10.77.0.10 --port 0"_s).Error.contains(u"--port"_s));
    EXPECT_TRUE(parse(u"configure 10.77.0.10 --ip 1.2.3"_s).Error.contains(u"1.2.3"_s));
    EXPECT_TRUE(parse(u"scan --dhcp on"_s).Error.contains(u"--dhcp"_s));
}
