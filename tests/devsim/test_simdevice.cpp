/*
 * Tests for ReactToRequest, the simulated device's handling of one locator datagram. Requests are
 * built with BuildRequest, AddRequestTag and AddOption, read with ParseSimRequest and fed to
 * ReactToRequest. That function may change the device's options, per-command request counts,
 * address and restart state, and returns a TSimReaction saying whether the datagram was addressed
 * to the device, which answer bytes to send and whether settings were applied or a restart started
 * or finished. Answers are decoded with the tool's ParseAnswer, so each expectation is about what
 * the tool itself would accept. Later tests pass a time in milliseconds, and because state
 * persists between calls on the same device, the order and timing of calls decide the outcome.
 */
#include "devsim/simdevice.h"

#include "core/locator/locatordatagram.h"

#include <gtest/gtest.h>

#include <QtEndian>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The family every request is built with and answers are decoded with by default; changing it on
// only one side makes the decoder reject answers.
constexpr quint16 kFamily = 0x1325;
constexpr quint64 kMac = 0x001A'2B3C'4D01ULL;

// Sets every option slot a scan asks for, each with the width the device keeps for it. Dns2 is set
// to 0, and a value of 0 still counts as set, as the scan test shows by getting tag 15 back.
TSimDevice makeDevice()
{
    TSimDevice d;
    d.IP = TextToIP(u"10.77.1.10"_s);
    d.MAC = kMac;
    d.Family = kFamily;
    TOptions &o = d.Options;
    o[OptionSlot::SubnetMask] = TOptionValue::fromU32(0xFFFF0000);
    o[OptionSlot::IPAddress] = TOptionValue::fromU32(d.IP);
    o[OptionSlot::Gateway] = TOptionValue::fromU32(TextToIP(u"10.77.0.1"_s));
    o[OptionSlot::HttpPort] = TOptionValue::fromU16(8080);
    o[OptionSlot::TypeName] = TOptionValue::fromText(u"Gateway 200"_s);
    o[OptionSlot::Flags] = TOptionValue::fromU8(0x91);
    o[OptionSlot::DeviceName] = TOptionValue::fromText(u"Hall"_s);
    o[OptionSlot::FirmwareVersion] = TOptionValue::fromText(u"3.1.4"_s);
    o[OptionSlot::DeviceType] = TOptionValue::fromU32(0x08050200);
    o[OptionSlot::Dns1] = TOptionValue::fromU32(TextToIP(u"10.77.0.53"_s));
    o[OptionSlot::Dns2] = TOptionValue::fromU32(0);
    return d;
}

// Fails the current test when the bytes do not parse as a request, and hands back a default
// request so the test can continue.
TSimRequest parsed(const TSendBuf &bytes)
{
    auto request = ParseSimRequest(bytes);
    EXPECT_TRUE(request);
    return request.value_or(TSimRequest{});
}

// A broadcast to every device asking for each tag in ScanRequestTags. The answer's tag order
// checked below mirrors that list.
TSimRequest scanRequest()
{
    TSendBuf scan = BuildRequest(WireCommand::Scan, AllDevices, kFamily);
    for (quint16 tag : ScanRequestTags)
        AddRequestTag(scan, tag);
    return parsed(scan);
}

// Writes mask, address, gateway, port, flags and both DNS servers under tags 1, 2, 3, 4, 6, 14 and
// 15, the tags the expectations below read back. Leaving out tag 4 shows that a setting missing
// from a write keeps its old value.
TSimRequest settingsRequest(quint64 destination, bool withPort)
{
    TSendBuf write = BuildRequest(WireCommand::WriteSettings, destination, kFamily);
    AddOption(write, 1, TOptionValue::fromU32(0xFFFFFF00));
    AddOption(write, 2, TOptionValue::fromU32(TextToIP(u"192.168.7.20"_s)));
    AddOption(write, 3, TOptionValue::fromU32(TextToIP(u"192.168.7.1"_s)));
    if (withPort)
        AddOption(write, 4, TOptionValue::fromU16(443));
    AddOption(write, 6, TOptionValue::fromU8(0x80));
    AddOption(write, 14, TOptionValue::fromU32(TextToIP(u"192.168.7.53"_s)));
    AddOption(write, 15, TOptionValue::fromU32(TextToIP(u"192.168.7.54"_s)));
    return parsed(write);
}

// The answer as the tool decodes it.
std::unique_ptr<TLocatorAnswer> receive(const QByteArray &answer, quint16 family = kFamily)
{
    // Fixed peer addresses and ports; the family parameter lets a test decode with a family other
    // than the device's. A null result means ParseAnswer rejected the bytes.
    return ParseAnswer(u"10.77.1.10"_s, LocatorPort, u"10.77.0.1"_s, LocatorPort, answer, family);
}

} // namespace

TEST(SimDevice, ScanAnswerCarriesTheAskedSettingsInTheAskedOrder)
{
    TSimDevice device = makeDevice();
    const TSimReaction reaction = ReactToRequest(device, scanRequest());
    ASSERT_TRUE(reaction.Addressed);
    ASSERT_TRUE(reaction.Answer);

    const auto answer = receive(*reaction.Answer);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Command, WireCommand::Scan);
    EXPECT_EQ(answer->Source, MakeMacForm(kMac));
    EXPECT_EQ(answer->MAC, kMac);
    // Tags come back in the order they were asked for, not in slot order: 7 comes before 6 and 13
    // before 12.
    EXPECT_EQ(answer->Tags, (QList<qint32>{1, 2, 3, 4, 5, 7, 6, 13, 12, 14, 15}));
    for (int slot = 0; slot < OptionSlotCount; ++slot)
        EXPECT_EQ(answer->Options[slot], device.Options[slot]) << "slot " << slot;
}

TEST(SimDevice, UnsetSettingsAndUnknownTagsAreLeftOut)
{
    TSimDevice device = makeDevice();
    // An empty TOptionValue makes the slot unset. Of tags 7, 9, 13 and 300 only 13 comes back, so
    // unset or unknown tags are left out rather than sent empty.
    device.Options[OptionSlot::DeviceName] = TOptionValue();
    TSendBuf scan = BuildRequest(WireCommand::Scan, AllDevices, kFamily);
    for (quint16 tag : {7, 9, 13, 300})
        AddRequestTag(scan, tag);

    const auto reaction = ReactToRequest(device, parsed(scan));
    ASSERT_TRUE(reaction.Answer);
    EXPECT_EQ(receive(*reaction.Answer)->Tags, QList<qint32>{13});
}

TEST(SimDevice, SettingsWriteIsAppliedAndAcknowledgedFromTheDestination)
{
    // Runs once with the port in the write and once without it, on a fresh device each time.
    for (bool withPort : {true, false}) {
        TSimDevice device = makeDevice();
        const TSimReaction reaction =
            ReactToRequest(device, settingsRequest(MakeMacForm(kMac), withPort));
        ASSERT_TRUE(reaction.SettingsApplied);
        ASSERT_TRUE(reaction.Answer);
        EXPECT_EQ(receive(*reaction.Answer)->Source, MakeMacForm(kMac));

        const TOptions &o = device.Options;
        EXPECT_EQ(IPToText(o[OptionSlot::SubnetMask].toU32()), u"255.255.255.0"_s);
        EXPECT_EQ(IPToText(o[OptionSlot::IPAddress].toU32()), u"192.168.7.20"_s);
        EXPECT_EQ(IPToText(o[OptionSlot::Gateway].toU32()), u"192.168.7.1"_s);
        // Without tag 4 in the write, the port stays at the 8080 that makeDevice set.
        EXPECT_EQ(o[OptionSlot::HttpPort], TOptionValue::fromU16(withPort ? 443 : 8080));
        EXPECT_EQ(o[OptionSlot::Flags], TOptionValue::fromU8(0x80));
        EXPECT_EQ(IPToText(o[OptionSlot::Dns1].toU32()), u"192.168.7.53"_s);
        EXPECT_EQ(IPToText(o[OptionSlot::Dns2].toU32()), u"192.168.7.54"_s);
        // Settings the write does not carry, such as the device name, are left as they were.
        EXPECT_EQ(o[OptionSlot::DeviceName], makeDevice().Options[OptionSlot::DeviceName]);
    }
}

TEST(SimDevice, SettingsWriteReachesOnlyTheNamedDevice)
{
    TSimDevice device = makeDevice();
    // The same device gets the three destinations in turn: the neighbouring MAC form, the all-ones
    // MAC form and its own IP form. None of them addresses a settings write, and the options stay
    // untouched across all three.
    for (quint64 destination :
         {MakeMacForm(kMac + 1), MakeMacForm(0xFFFF'FFFF'FFFFULL), MakeIPForm(device.IP)}) {
        const TSimReaction reaction = ReactToRequest(device, settingsRequest(destination, true));
        EXPECT_FALSE(reaction.Addressed);
        EXPECT_FALSE(reaction.Answer);
    }
    EXPECT_EQ(device.Options, makeDevice().Options);
}

TEST(SimDevice, SettingOfAnotherWidthIsIgnored)
{
    TSimDevice device = makeDevice();
    TSendBuf write = BuildRequest(WireCommand::WriteSettings, MakeMacForm(kMac), kFamily);
    // Tag 2 is sent as 16 bits and tag 4 as 32 bits, the opposite of the widths the device stores,
    // so neither is stored.
    AddOption(write, 2, TOptionValue::fromU16(7));
    AddOption(write, 4, TOptionValue::fromU32(443));
    const TSimReaction reaction = ReactToRequest(device, parsed(write));
    EXPECT_FALSE(reaction.SettingsApplied);
    EXPECT_TRUE(reaction.Answer); // the device still answers; it just stores nothing
    EXPECT_EQ(device.Options, makeDevice().Options);
}

class SimDeviceAck : public testing::TestWithParam<std::pair<quint8, quint16>>
{
};

TEST_P(SimDeviceAck, CommandToTheIpFormIsAcknowledgedWithItsTag)
{
    // The command sent to the MAC form is not addressed. Only the IP form gets an answer, carrying
    // the command and the single tag from the parameter.
    const auto [command, tag] = GetParam();
    TSimDevice device = makeDevice();
    EXPECT_FALSE(ReactToRequest(device, parsed(BuildRequest(command, MakeMacForm(kMac), kFamily)))
                     .Addressed);

    const TSimReaction reaction =
        ReactToRequest(device, parsed(BuildRequest(command, MakeIPForm(device.IP), kFamily)));
    ASSERT_TRUE(reaction.Answer);
    const auto answer = receive(*reaction.Answer);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Command, command);
    EXPECT_EQ(answer->Tags, QList<qint32>{tag});
}

INSTANTIATE_TEST_SUITE_P(All, SimDeviceAck,
                         testing::Values(std::pair<quint8, quint16>{3, 0xFFFE},
                                         std::pair<quint8, quint16>{4, 0xFFFC},
                                         std::pair<quint8, quint16>{9, 0xFFF9},
                                         std::pair<quint8, quint16>{11, 0xFFF7}));

// One device type code with the tags AckTagFor must return for the two upload commands; Name
// becomes the test name.
struct TTypeAckCase
{
    const char *Name;
    quint32 TypeCode;
    quint16 UploadAck;       // wire command 3
    quint16 UploadConfigAck; // wire command 4
};

class SimDeviceTypeAck : public testing::TestWithParam<TTypeAckCase>
{
};

// The upload commands wait for the tag of the type's upgrade path; another tag fails them.
TEST_P(SimDeviceTypeAck, UploadHandshakeUsesTheTagOfTheUpgradePath)
{
    TSimDevice device = makeDevice();
    device.Options[OptionSlot::DeviceType] = TOptionValue::fromU32(GetParam().TypeCode);
    // AckTagFor is read directly from the device, so no request is needed to see the chosen tag.
    EXPECT_EQ(AckTagFor(device, WireCommand::Upload), GetParam().UploadAck);
    EXPECT_EQ(AckTagFor(device, WireCommand::UploadConfig), GetParam().UploadConfigAck);
}

INSTANTIATE_TEST_SUITE_P(
    UpgradeMethods, SimDeviceTypeAck,
    testing::Values(TTypeAckCase{"tftp", 0x08050300, AckTag::Upload, AckTag::Config},
                    TTypeAckCase{"ftp_firmware", 0x04030200, AckTag::UploadAlt, AckTag::Config},
                    TTypeAckCase{"ftp_config", 0x10030300, AckTag::UploadAlt, AckTag::Config},
                    TTypeAckCase{"archive", 0x11000400, AckTag::Upload, AckTag::Upload},
                    TTypeAckCase{"archive_no_web", 0x00000101, AckTag::Upload, AckTag::Upload}),
    [](const testing::TestParamInfo<TTypeAckCase> &p) { return std::string(p.param.Name); });

TEST(SimDevice, AckTagCanBeReplacedOrLeftOut)
{
    TSimDevice device = makeDevice();
    // An AckTags entry replaces the tag chosen for that command, and a 0 entry sends the answer
    // with no tag at all.
    device.Behaviour.AckTags = {{WireCommand::Upload, AckTag::UploadAlt},
                                {WireCommand::Dropbear, 0}};
    const auto ack = [&](quint8 command) {
        const auto reaction =
            ReactToRequest(device, parsed(BuildRequest(command, MakeIPForm(device.IP), kFamily)));
        return receive(*reaction.Answer)->Tags;
    };
    EXPECT_EQ(ack(WireCommand::Upload), QList<qint32>{AckTag::UploadAlt});
    EXPECT_EQ(ack(WireCommand::Dropbear), QList<qint32>{});
}

// A behaviour and the expected answer pattern over five scans in a row, one character per scan: 1
// answered, 0 silent.
struct TBehaviourCase
{
    const char *Name;
    TSimBehaviour Behaviour;
    const char *Answers; // one character per request of a scan: 1 answered
};

class SimDeviceBehaviour : public testing::TestWithParam<TBehaviourCase>
{
};

TEST_P(SimDeviceBehaviour, AnswersFollowTheCounts)
{
    TSimDevice device = makeDevice();
    device.Behaviour = GetParam().Behaviour;
    std::string answers;
    for (int i = 0; i < 5; ++i)
        answers += ReactToRequest(device, scanRequest()).Answer ? '1' : '0';
    EXPECT_EQ(answers, GetParam().Answers);
    // All five scans are counted, including those left unanswered.
    EXPECT_EQ(device.RequestCount.value(WireCommand::Scan), 5);
}

// Sets only the defaults; the per-command maps stay empty, so every command uses these values.
TSimBehaviour behaviour(bool silent, int ackFrom, int limit)
{
    TSimBehaviour b;
    b.Silent.Default = silent;
    b.AckFrom.Default = ackFrom;
    b.AnswerLimit.Default = limit;
    return b;
}

// With ackFrom 3 the first two scans go unanswered, giving 00111. A limit of 2 stops after two
// answers, giving 11000. ackFrom 2 with limit 1 answers only the second scan, giving 01000, so the
// limit counts answers, not requests.
INSTANTIATE_TEST_SUITE_P(
    All, SimDeviceBehaviour,
    testing::Values(TBehaviourCase{"always", behaviour(false, 1, -1), "11111"},
                    TBehaviourCase{"silent", behaviour(true, 1, -1), "00000"},
                    TBehaviourCase{"from_third", behaviour(false, 3, -1), "00111"},
                    TBehaviourCase{"twice", behaviour(false, 1, 2), "11000"},
                    TBehaviourCase{"second_only", behaviour(false, 2, 1), "01000"}),
    [](const testing::TestParamInfo<TBehaviourCase> &p) { return std::string(p.param.Name); });

TEST(SimDevice, BehaviourCanBeGivenPerCommand)
{
    TSimDevice device = makeDevice();
    // Silent only for settings writes, so scans keep using the default of false.
    device.Behaviour.Silent.Commands.insert(WireCommand::WriteSettings, true);
    EXPECT_TRUE(ReactToRequest(device, scanRequest()).Answer);
    const TSimReaction write = ReactToRequest(device, settingsRequest(MakeMacForm(kMac), true));
    EXPECT_TRUE(write.Addressed);
    // Silence also stops the write from being applied, even though the device saw it as addressed.
    EXPECT_FALSE(write.Answer);
    EXPECT_FALSE(write.SettingsApplied);
}

TEST(SimDevice, CountsArePerCommand)
{
    TSimDevice device = makeDevice();
    // With answers from the second request of each command, the single scan and the first dropbear
    // request both stay silent. The second dropbear request is answered even though it is the
    // third request overall.
    device.Behaviour.AckFrom.Default = 2;
    const TSimRequest dropbear =
        parsed(BuildRequest(WireCommand::Dropbear, MakeIPForm(device.IP), kFamily));
    EXPECT_FALSE(ReactToRequest(device, scanRequest()).Answer);
    EXPECT_FALSE(ReactToRequest(device, dropbear).Answer);
    EXPECT_TRUE(ReactToRequest(device, dropbear).Answer);
}

TEST(SimDevice, OtherStationsDatagramsAreNoRequests)
{
    TSimDevice device = makeDevice();
    TSendBuf scan = BuildRequest(WireCommand::Scan, AllDevices, kFamily);
    TSendBuf answerOfAnother = scan;
    // Writes a MAC-form source into the copy at byte offset 8, while the other copy has byte 17
    // changed to 2.
    qToBigEndian(MakeMacForm(0x0200'0000'0001ULL), answerOfAnother.data() + 8);
    TSendBuf otherProtocol = scan;
    otherProtocol[17] = 2;
    for (const TSendBuf &datagram : {answerOfAnother, otherProtocol})
        EXPECT_FALSE(ReactToRequest(device, parsed(datagram)).Addressed);
    // Neither datagram is addressed, and neither adds to any request count.
    EXPECT_TRUE(device.RequestCount.isEmpty());
}

TEST(SimDevice, AnswersOfAnotherFamilyOrByIpForm)
{
    TSimDevice device = makeDevice();
    device.Family = 0x1525;
    const auto other = ReactToRequest(device, scanRequest()).Answer;
    // An answer built with family 0x1525 is rejected by a decoder expecting 0x1325 and accepted by
    // one expecting 0x1525.
    EXPECT_FALSE(receive(*other, 0x1325));
    EXPECT_TRUE(receive(*other, 0x1525));

    device = makeDevice();
    // With SourceIPForm the answer's source is the IP form, and the decoded MAC is 0.
    device.Behaviour.SourceIPForm = true;
    const auto answer = receive(*ReactToRequest(device, scanRequest()).Answer);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Source, MakeIPForm(device.IP));
    EXPECT_EQ(answer->MAC, 0u);
    // Settings writes then go to that address.
    EXPECT_TRUE(ReactToRequest(device, settingsRequest(MakeIPForm(device.IP), false)).Answer);
}

struct TMalformCase
{
    const char *Name;
    TMalformKind Kind;
    bool Accepted; // by the tool's decoder
};

class SimDeviceMalformed : public testing::TestWithParam<TMalformCase>
{
};

TEST_P(SimDeviceMalformed, SpoilsWhatItClaims)
{
    TSimDevice device = makeDevice();
    device.Behaviour.Malformed = GetParam().Kind;
    // Each kind is checked twice: against the tool's decoder through Accepted, and by reading the
    // same bytes back with ParseSimRequest to see which part was spoilt.
    const QByteArray answer = *ReactToRequest(device, scanRequest()).Answer;
    EXPECT_EQ(bool(receive(answer)), GetParam().Accepted);

    const auto asRead = ParseSimRequest(answer);
    switch (GetParam().Kind) {
    case TMalformKind::Short:
        EXPECT_LT(answer.size(), LocatorHeaderSize);
        break;
    case TMalformKind::Truncated:
        EXPECT_FALSE(asRead); // its last option runs past the end
        // The tool's decoder still accepts the truncated answer and reports all eleven tags,
        // although the request parser rejects it.
        EXPECT_EQ(receive(answer)->Tags.size(), 11);
        break;
    case TMalformKind::NoEndMark:
        ASSERT_TRUE(asRead);
        EXPECT_FALSE(asRead->HasEndMark);
        EXPECT_EQ(asRead->Options.size(), 11);
        break;
    // For the remaining kinds the bytes still parse as a request, while the tool's decoder rejects
    // them.
    default:
        ASSERT_TRUE(asRead);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    All, SimDeviceMalformed,
    testing::Values(TMalformCase{"short", TMalformKind::Short, false},
                    TMalformCase{"protocol", TMalformKind::Protocol, false},
                    TMalformCase{"reserved", TMalformKind::Reserved, false},
                    TMalformCase{"zero_source", TMalformKind::ZeroSource, false},
                    TMalformCase{"truncated", TMalformKind::Truncated, true},
                    TMalformCase{"no_end_mark", TMalformKind::NoEndMark, true}),
    [](const testing::TestParamInfo<TMalformCase> &p) { return std::string(p.param.Name); });

// A device that is unplugged for some scans: a scan is a run of scan requests close together,
// and the device stays silent through the scans it is absent from, whatever else it answers.
TEST(SimDevice, StaysSilentInItsAbsentScans)
{
    TSimDevice device = makeDevice();
    device.Behaviour.AbsentScans = {1, 3};
    device.Behaviour.ScanGapMs = 500;
    QString answered;
    // Three requests 100 ms apart form one scan. After the last request now stands at 300 and then
    // jumps to 1300, so the 1100 ms gap exceeds ScanGapMs 500 and starts the next scan. Scans are
    // numbered from 1, so scans 1 and 3 stay silent.
    qint64 now = 0;
    for (int scan = 1; scan <= 4; ++scan) {
        for (int request = 0; request < 3; ++request, now += 100)
            answered += ReactToRequest(device, scanRequest(), now).Answer ? u'1' : u'0';
        answered += u' ';
        now += 1000;
    }
    EXPECT_EQ(answered, u"000 111 000 111 "_s);
    // Commands other than a scan are answered all the same.
    EXPECT_TRUE(ReactToRequest(device, settingsRequest(MakeMacForm(kMac), true), now).Answer);
}

// After it acknowledges a settings write the device sits out scans for a while (a network
// restart) or for good (held back); other commands are still answered.
TEST(SimDevice, SitsOutScansAfterASettingsWrite)
{
    // A quiet time and whether scans resume after a settings write, with the expected answers
    // written as in the trailing comment.
    struct TCase
    {
        int QuietMs;
        bool ScansAfter;
        const char *Answers; // to scans at 0 (before the write), then at 1, 2999, 3000, 10^9 ms
    };
    for (const TCase &c :
         {TCase{0, true, "1 1111"}, TCase{3000, true, "1 0011"}, TCase{0, false, "1 0000"}}) {
        TSimDevice device = makeDevice();
        device.Behaviour.QuietAfterSettingsMs = c.QuietMs;
        device.Behaviour.ScansAfterSettings = c.ScansAfter;
        QString answered = ReactToRequest(device, scanRequest(), 0).Answer ? u"1 "_s : u"0 "_s;
        EXPECT_TRUE(ReactToRequest(device, settingsRequest(MakeMacForm(kMac), true), 0).Answer);
        for (qint64 now : {1LL, 2999LL, 3000LL, 1000000000LL})
            answered += ReactToRequest(device, scanRequest(), now).Answer ? u'1' : u'0';
        EXPECT_EQ(answered, QString::fromLatin1(c.Answers)) << c.QuietMs << c.ScansAfter;
        // A second settings write at 5 ms is answered in every case, even while scans are sat out.
        EXPECT_TRUE(ReactToRequest(device, settingsRequest(MakeMacForm(kMac), true), 5).Answer);
    }
}

// One upload scenario: the device type, the restart to configure, the commands sent at 0 ms and
// which of them stay unacknowledged, then the expected scan pattern and what the last answer
// shows.
struct TRestartCase
{
    const char *Name;
    quint32 TypeCode;
    std::optional<TSimRestart> Restart;
    QList<quint8> Upload;      // the requests of the upload, acknowledged at 0 ms
    QHash<quint8, bool> Quiet; // commands the device does not acknowledge
    const char *Answers;       // to scans at 1, 1999, 2000 and 10^9 ms: 1 answered
    const char *Firmware;      // what the last answer reports
    const char *Address;       // and where it comes from
};

class SimDeviceRestart : public testing::TestWithParam<TRestartCase>
{
};

// After the acknowledgement that closes an upload the device goes quiet for its restart, then
// answers with its new firmware text from its new address, or never again.
TEST_P(SimDeviceRestart, AfterTheClosingExchange)
{
    const TRestartCase &c = GetParam();
    TSimDevice device = makeDevice();
    device.Options[OptionSlot::DeviceType] = TOptionValue::fromU32(c.TypeCode);
    device.Behaviour.Restart = c.Restart;
    // The per-command silence goes into the Silent map, so those requests are heard but not
    // acknowledged.
    for (auto it = c.Quiet.cbegin(); it != c.Quiet.cend(); ++it)
        device.Behaviour.Silent.Commands.insert(it.key(), it.value());
    for (quint8 command : c.Upload)
        ReactToRequest(device, parsed(BuildRequest(command, MakeIPForm(device.IP), kFamily)), 0);

    std::string answers;
    std::unique_ptr<TLocatorAnswer> last;
    for (qint64 at : {1LL, 1999LL, 2000LL, 1'000'000'000LL}) {
        const auto answer = ReactToRequest(device, scanRequest(), at).Answer;
        answers += answer ? '1' : '0';
        if (answer)
            last = receive(*answer);
    }
    EXPECT_EQ(answers, c.Answers);
    // A case that expects no answer at all must give an empty firmware text.
    ASSERT_TRUE(last || std::string(c.Firmware).empty());
    if (last) {
        EXPECT_EQ(last->Options[OptionSlot::FirmwareVersion].toText(),
                  QString::fromLatin1(c.Firmware));
        EXPECT_EQ(IPToText(last->Options[OptionSlot::IPAddress].toU32()),
                  QString::fromLatin1(c.Address));
        // The device's own IP moves to the new address, not just the option it reports.
        EXPECT_EQ(IPToText(device.IP), QString::fromLatin1(c.Address));
        EXPECT_EQ(last->MAC, kMac);
    }
}

// A null address becomes 0, which keeps the current address; by default the device returns.
TSimRestart restart(int seconds, std::optional<QString> firmware = {},
                    const char *address = nullptr, bool returns = true)
{
    TSimRestart r;
    r.Seconds = seconds;
    r.Returns = returns;
    r.Firmware = std::move(firmware);
    r.Address = address ? TextToIP(QString::fromLatin1(address)) : 0;
    return r;
}

TSimRestart withoutAck(TSimRestart r)
{
    r.WithoutAck = true;
    return r;
}

TSimRestart scansBefore(int scans, TSimRestart r)
{
    r.ScansBefore = scans;
    return r;
}

// kTftp is the type code makeDevice already sets.
constexpr quint32 kTftp = 0x08050200, kFtp = 0x04030200, kArchive = 0x11000400;
using W = QList<quint8>;

// With restart(2) the acknowledgement at 0 ms makes the scans at 1 and 1999 silent, and the one at
// 2000 is answered, so the restart lasts Seconds times 1000 ms. A zero-second restart answers at 1
// ms already with the new text. A device that does not return never answers again.
INSTANTIATE_TEST_SUITE_P(
    All, SimDeviceRestart,
    testing::Values(
        TRestartCase{
            "verified", kTftp, restart(2, u"3.2.0"_s), W{3}, {}, "0011", "3.2.0", "10.77.1.10"},
        TRestartCase{"unchanged", kTftp, restart(2), W{3}, {}, "0011", "3.1.4", "10.77.1.10"},
        TRestartCase{
            "at_once", kFtp, restart(0, u"3.2.0"_s), W{3}, {}, "1111", "3.2.0", "10.77.1.10"},
        TRestartCase{"never_back", kTftp, restart(0, {}, nullptr, false), W{3}, {}, "0000", "", ""},
        TRestartCase{"new_address",
                     kTftp,
                     restart(2, u"3.2.0"_s, "10.77.1.99"),
                     W{3},
                     {},
                     "0011",
                     "3.2.0",
                     "10.77.1.99"},
        TRestartCase{"configuration_set",
                     kFtp,
                     restart(2, u"3.2.0"_s),
                     W{4},
                     {},
                     "0011",
                     "3.2.0",
                     "10.77.1.10"},
        // An archive device hears the upload request and the end of the transfer first.
        TRestartCase{"archive_open",
                     kArchive,
                     restart(2, u"3.2.0"_s),
                     W{3, 4},
                     {},
                     "1111",
                     "3.1.4",
                     "10.77.1.10"},
        TRestartCase{"archive_closed",
                     kArchive,
                     restart(2, u"3.2.0"_s),
                     W{3, 4, 11},
                     {},
                     "0011",
                     "3.2.0",
                     "10.77.1.10"},
        TRestartCase{"never_acknowledged",
                     kTftp,
                     restart(2, u"3.2.0"_s),
                     W{3},
                     {{3, true}},
                     "1111",
                     "3.1.4",
                     "10.77.1.10"},
        TRestartCase{"archive_not_closed",
                     kArchive,
                     restart(2, u"3.2.0"_s),
                     W{3, 4, 11},
                     {{11, true}},
                     "1111",
                     "3.1.4",
                     "10.77.1.10"},
        // Its closing acknowledgement lost on the way, it programs all the same.
        TRestartCase{"archive_closed_without_ack",
                     kArchive,
                     withoutAck(restart(2, u"3.2.0"_s)),
                     W{3, 4, 11},
                     {{11, true}},
                     "0011",
                     "3.2.0",
                     "10.77.1.10"},
        // The old text for one more scan (at 1 ms), then down from the next one (1999 ms).
        TRestartCase{"old_text_for_a_scan",
                     kTftp,
                     scansBefore(1, restart(2, u"3.2.0"_s)),
                     W{3},
                     {},
                     "1001",
                     "3.2.0",
                     "10.77.1.10"},
        TRestartCase{
            "no_restart", kTftp, std::nullopt, W{3, 4, 11}, {}, "1111", "3.1.4", "10.77.1.10"}),
    [](const testing::TestParamInfo<TRestartCase> &p) { return std::string(p.param.Name); });

// A device in its restart hears nothing at all: no command is counted or acknowledged, and
// back on its new address it takes the next upload there and restarts again.
TEST(SimDevice, RestartingDeviceHearsNothingAndRestartsAgain)
{
    // A five-second restart after which the device moves to 10.77.1.99.
    TSimDevice device = makeDevice();
    device.Behaviour.Restart = restart(5, u"3.2.0"_s, "10.77.1.99");
    const quint32 oldIP = device.IP;
    const auto upload = [&](quint32 ip, qint64 at) {
        return ReactToRequest(
            device, parsed(BuildRequest(WireCommand::Upload, MakeIPForm(ip), kFamily)), at);
    };
    // The upload at 0 ms is acknowledged and starts the restart at once.
    EXPECT_TRUE(upload(oldIP, 0).RestartStarted);
    // During the restart an upload to the old address is still addressed, but it gets no answer
    // and is not counted, which leaves the upload count at 1.
    const TSimReaction during = upload(oldIP, 1000);
    EXPECT_TRUE(during.Addressed);
    EXPECT_FALSE(during.Answer);
    EXPECT_FALSE(ReactToRequest(device, settingsRequest(MakeMacForm(kMac), true), 2000).Answer);
    EXPECT_EQ(device.RequestCount.value(WireCommand::Upload), 1);
    EXPECT_EQ(device.RequestCount.value(WireCommand::WriteSettings), 0);

    // At 0 + 5 × 1000 = 5000 ms the restart finishes on this very call, and the device already
    // sits at its new address.
    const TSimReaction back = upload(oldIP, 5000);
    EXPECT_TRUE(back.RestartFinished);
    EXPECT_FALSE(back.Addressed); // its old address is no longer its own
    const TSimReaction again = upload(TextToIP(u"10.77.1.99"_s), 5001);
    ASSERT_TRUE(again.Answer);
    EXPECT_TRUE(again.RestartStarted);
    // The second restart starts at 5001 ms, so it ends at 5001 + 5000 = 10001.
    EXPECT_EQ(*device.RestartEndsMs, 10001);
}
