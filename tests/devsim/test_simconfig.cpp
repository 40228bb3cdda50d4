/*
 * Tests for LoadSimConfig, which turns JSON text into a list of TSimDevice values. Each successful
 * case goes through the load helper. It then checks the device fields, the per-command behaviour
 * maps and the settings, which are read back through SettingsToJson. DeviceAddresses is checked
 * for how it orders and deduplicates the addresses a test network must provide. A parameterised
 * table of bad inputs requires the returned error text to contain the path of the faulty field, or
 * the JSON reader's own message when the text is not JSON.
 */
#include "devsim/simconfig.h"

#include "core/locator/locatordatagram.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

using namespace Qt::StringLiterals;

namespace {

// Records a test failure carrying the loader's message when loading fails. It then returns an
// empty list, so the caller's size assertion stops the test before any element is touched.
std::vector<TSimDevice> load(const char *json)
{
    QString error;
    auto devices = LoadSimConfig(QByteArray(json), &error);
    EXPECT_TRUE(devices) << error.toStdString();
    return devices.value_or(std::vector<TSimDevice>{});
}

} // namespace

TEST(LoadSimConfig, ReadsEveryFieldOfADevice)
{
    // The object form with a "devices" array is used here. Numbers such as family, typeCode and
    // flags may be written as hex text, and a null value for dns2 is accepted.
    const auto devices = load(R"({"devices": [{
        "ip": "10.77.1.10", "mac": "00-1a-2b-3c-4d-01", "family": "0x1525", "typeCode": "0x11000400",
        "settings": {"mask": "255.255.255.0", "ip": "192.168.1.9", "gateway": "192.168.1.1",
                     "port": 8443, "flags": "0x91", "name": "Hall", "typeName": "Router 4",
                     "firmware": "4.0.2", "dns1": "192.168.1.53", "dns2": null},
        "behaviour": {"silent": {"9": true}, "ackFrom": {"2": 3}, "answerLimit": 2, "broadcast": true,
                      "source": "ip", "delayMs": 250, "malformed": "truncated",
                      "ackTags": {"3": "0xFFFD", "9": 0}, "absentScans": [2, 5],
                      "scanGapMs": 800, "quietAfterSettingsMs": 3000,
                      "scansAfterSettings": false}}]})");
    ASSERT_EQ(devices.size(), 1u);
    const TSimDevice &d = devices[0];
    EXPECT_EQ(IPToText(d.IP), u"10.77.1.10"_s);
    // The dash-separated MAC text 00-1a-2b-3c-4d-01 is read most significant byte first into the
    // 48-bit value 0x001A2B3C4D01.
    EXPECT_EQ(d.MAC, 0x001A'2B3C'4D01ULL);
    EXPECT_EQ(d.Family, 0x1525);
    EXPECT_EQ(d.Behaviour.AbsentScans, (QSet<int>{2, 5}));
    EXPECT_EQ(d.Behaviour.ScanGapMs, 800);

    // Reading the options back shows that dns2 given as null leaves that setting unset, so its key
    // is absent. The device-level typeCode comes back among the settings as eight-digit hex text.
    const QJsonObject settings = SettingsToJson(d.Options);
    EXPECT_EQ(settings, (QJsonObject{{u"mask"_s, u"255.255.255.0"_s},
                                     {u"ip"_s, u"192.168.1.9"_s},
                                     {u"gateway"_s, u"192.168.1.1"_s},
                                     {u"port"_s, 8443},
                                     {u"flags"_s, 0x91},
                                     {u"name"_s, u"Hall"_s},
                                     {u"typeName"_s, u"Router 4"_s},
                                     {u"firmware"_s, u"4.0.2"_s},
                                     {u"dns1"_s, u"192.168.1.53"_s},
                                     {u"typeCode"_s, u"0x11000400"_s}}));
    // Port and flags keep the widths the device stores them with (16 and 8 bits), not just their
    // numeric values.
    EXPECT_EQ(d.Options[OptionSlot::HttpPort].kind(), TOptionValue::Kind::U16);
    EXPECT_EQ(d.Options[OptionSlot::Flags].kind(), TOptionValue::Kind::U8);

    const TSimBehaviour &b = d.Behaviour;
    // Per-command maps are keyed by wire command number, and For falls back to the default when
    // the map has no entry. Here silent {"9": true} gives true for 9 and false for 2, and ackFrom
    // {"2": 3} gives 3 for command 2 but the default 1 for command 1.
    EXPECT_TRUE(b.Silent.For(9));
    EXPECT_FALSE(b.Silent.For(2));
    EXPECT_EQ(b.AckFrom.For(2), 3);
    EXPECT_EQ(b.AckFrom.For(1), 1);
    // A plain number instead of a map, as answerLimit 2 here, becomes the value for every command.
    EXPECT_EQ(b.AnswerLimit.For(1), 2);
    EXPECT_TRUE(b.Broadcast);
    EXPECT_TRUE(b.SourceIPForm);
    EXPECT_EQ(b.DelayMs, 250);
    EXPECT_EQ(b.Malformed, TMalformKind::Truncated);
    EXPECT_EQ(b.AckTags.value(3), 0xFFFD);
    // The fallback of 1 is not returned, so an ackTags entry of 0 is kept as a real value rather
    // than dropped.
    EXPECT_EQ(b.AckTags.value(9, 1), 0);
    EXPECT_EQ(b.QuietAfterSettingsMs, 3000);
    EXPECT_FALSE(b.ScansAfterSettings);
}

TEST(LoadSimConfig, DefaultsMakeAPlainDeviceOfTheTestNetwork)
{
    // A bare top-level array is accepted as well, and a typeCode given as the decimal number 257
    // reads back as 0x00000101.
    const auto devices = load(R"([{"ip": "10.77.3.4", "typeCode": 257}])");
    ASSERT_EQ(devices.size(), 1u);
    const TSimDevice &d = devices[0];
    EXPECT_EQ(d.Family, 0x1325);
    EXPECT_EQ(d.MAC, 0x0200'0A4D'0304ULL);
    EXPECT_EQ(SettingsToJson(d.Options), (QJsonObject{{u"mask"_s, u"255.255.0.0"_s},
                                                      {u"ip"_s, u"10.77.3.4"_s},
                                                      {u"gateway"_s, u"10.77.0.1"_s},
                                                      {u"port"_s, 80},
                                                      {u"flags"_s, 0},
                                                      {u"dns1"_s, u"0.0.0.0"_s},
                                                      {u"dns2"_s, u"0.0.0.0"_s},
                                                      {u"typeCode"_s, u"0x00000101"_s}}));
    EXPECT_FALSE(d.Behaviour.Silent.For(1));
    EXPECT_EQ(d.Behaviour.AckFrom.For(1), 1);
    // The default answer limit is -1; with it, the behaviour tests answer every request.
    EXPECT_EQ(d.Behaviour.AnswerLimit.For(1), -1);
}

TEST(LoadSimConfig, AddressesAreListedOnceInOrder)
{
    const auto devices = load(R"([{"ip": "10.77.1.2"}, {"ip": "10.77.1.1"}, {"ip": "10.77.1.2"}])");
    EXPECT_EQ(DeviceAddresses(devices),
              (QList<quint32>{TextToIP(u"10.77.1.2"_s), TextToIP(u"10.77.1.1"_s)}));
}

// The keys of a restart after an upload: any one of them makes the device restart, and each
// one left out keeps what the device had.
TEST(LoadSimConfig, ReadsTheRestartAfterAnUpload)
{
    // Any single restart key creates a Restart for that device, and each key left out takes its
    // default.
    const auto devices = load(R"([
        {"ip": "10.77.1.1"},
        {"ip": "10.77.1.2", "behaviour": {"restartSeconds": 20, "firmwareAfterUpgrade": "2.5.0",
                                          "addressAfterUpgrade": "10.77.1.9"}},
        {"ip": "10.77.1.3", "behaviour": {"restartSeconds": 0}},
        {"ip": "10.77.1.4", "behaviour": {"returnsAfterUpgrade": false}},
        {"ip": "10.77.1.5", "behaviour": {"addressAfterUpgrade": "10.77.1.1"}}])");
    ASSERT_EQ(devices.size(), 5u);
    // Without any restart key the optional Restart stays empty.
    EXPECT_FALSE(devices[0].Behaviour.Restart);
    const auto &changed = *devices[1].Behaviour.Restart;
    EXPECT_EQ(changed.Seconds, 20);
    // returnsAfterUpgrade was not given, so it defaults to true.
    EXPECT_TRUE(changed.Returns);
    EXPECT_EQ(changed.Firmware, u"2.5.0"_s);
    EXPECT_EQ(IPToText(changed.Address), u"10.77.1.9"_s);
    const auto &same = *devices[2].Behaviour.Restart;
    // A zero restartSeconds still creates a restart. An empty Firmware and an Address of 0 stand
    // for keeping the current text and address.
    EXPECT_EQ(same.Seconds, 0);
    EXPECT_FALSE(same.Firmware);
    EXPECT_EQ(same.Address, 0u);
    EXPECT_FALSE(devices[3].Behaviour.Restart->Returns);
    // The address after the restart must exist in the test network too, after the others.
    EXPECT_EQ(DeviceAddresses(devices),
              (QList<quint32>{TextToIP(u"10.77.1.1"_s), TextToIP(u"10.77.1.2"_s),
                              TextToIP(u"10.77.1.3"_s), TextToIP(u"10.77.1.4"_s),
                              TextToIP(u"10.77.1.5"_s), TextToIP(u"10.77.1.9"_s)}));
}

// Each parameter pairs a JSON text with a fragment the error must contain; an empty fragment means
// the JSON reader's own error text is expected.
class LoadSimConfigErrors : public testing::TestWithParam<std::pair<const char *, const char *>>
{
};

TEST_P(LoadSimConfigErrors, NamesTheFaultyField)
{
    const QByteArray json(GetParam().first);
    QString expected = QString::fromLatin1(GetParam().second);
    if (expected.isEmpty()) {
        // Text that is not JSON at all is reported with the JSON reader's own reason.
        QJsonParseError parseError;
        QJsonDocument::fromJson(json, &parseError);
        expected = parseError.errorString();
    }
    // Guards against an empty expectation, because contains with an empty string matches any error
    // and the check below would pass for nothing.
    ASSERT_FALSE(expected.isEmpty());
    QString error;
    EXPECT_FALSE(LoadSimConfig(json, &error));
    EXPECT_TRUE(error.contains(expected)) << error.toStdString();
}

// Paths index devices from 0 in both the array and the object form. The cases cover bad addresses,
// a 3-byte MAC, a misspelt key, an ackFrom of 0, a non-numeric command key and a scan number of 0.
// They also cover a port above 65535, a typeCode wider than 32 bits, a non-object device, wrong
// JSON types, a negative restart time, and a firmware text given for a device that never returns.
// The last case is cut-off JSON.
INSTANTIATE_TEST_SUITE_P(
    All, LoadSimConfigErrors,
    testing::Values(
        std::pair{"[{\"ip\": \"10.77.1\"}]", "devices[0].ip"},
        std::pair{"[{\"ip\": \"10.77.1.1\", \"mac\": \"00:11:22\"}]", "devices[0].mac"},
        std::pair{"[{\"ip\": \"10.77.1.1\"}, {\"ip\": \"10.77.1.2\", \"silnet\": 1}]",
                  "devices[1]: unknown key \"silnet\""},
        std::pair{"[{\"ip\": \"10.77.1.1\", \"behaviour\": {\"ackFrom\": 0}}]",
                  "devices[0].behaviour.ackFrom"},
        std::pair{"[{\"ip\": \"10.77.1.1\", \"behaviour\": {\"silent\": {\"x\": true}}}]",
                  "devices[0].behaviour.silent.x"},
        std::pair{"[{\"ip\": \"10.77.1.1\", \"behaviour\": {\"absentScans\": [0]}}]",
                  "devices[0].behaviour.absentScans[0]"},
        std::pair{"[{\"ip\": \"10.77.1.1\", \"behaviour\": {\"malformed\": \"odd\"}}]",
                  "devices[0].behaviour.malformed"},
        std::pair{"[{\"ip\": \"10.77.1.1\", \"settings\": {\"port\": 70000}}]",
                  "devices[0].settings.port"},
        std::pair{"[{\"ip\": \"10.77.1.1\", \"typeCode\": \"0x1ffffffff\"}]",
                  "devices[0].typeCode"},
        std::pair{"{\"devices\": [1]}", "devices[0]: not an object"},
        std::pair{"[{\"ip\": \"10.77.1.1\", \"behaviour\": {\"scansAfterSettings\": 0}}]",
                  "devices[0].behaviour.scansAfterSettings"},
        std::pair{"[{\"ip\": \"10.77.1.1\", \"behaviour\": {\"restartSeconds\": -1}}]",
                  "devices[0].behaviour.restartSeconds"},
        std::pair{"[{\"ip\": \"10.77.1.1\", \"behaviour\": {\"firmwareAfterUpgrade\": 2}}]",
                  "devices[0].behaviour.firmwareAfterUpgrade: not a text"},
        std::pair{
            "[{\"ip\": \"10.77.1.1\", \"behaviour\": {\"addressAfterUpgrade\": \"10.77.1\"}}]",
            "devices[0].behaviour.addressAfterUpgrade"},
        std::pair{"[{\"ip\": \"10.77.1.1\", \"behaviour\": {\"returnsAfterUpgrade\": \"no\"}}]",
                  "devices[0].behaviour.returnsAfterUpgrade: not true or false"},
        std::pair{"[{\"ip\": \"10.77.1.1\", \"behaviour\": {\"returnsAfterUpgrade\": false, "
                  "\"firmwareAfterUpgrade\": \"2\"}}]",
                  "devices[0].behaviour.returnsAfterUpgrade: false leaves nothing"},
        std::pair{"[{\"ip\": ", ""}));
