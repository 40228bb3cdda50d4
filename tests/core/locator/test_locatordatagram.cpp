/*
 * Checks how locator datagrams are built and read. Requests from BuildRequest, with the options
 * and tags added by AddOption and AddRequestTag, are compared byte for byte. Answers built by
 * answerWith go through ParseAnswer, which must decode options into slots, list every tag it
 * walked and refuse malformed or foreign datagrams. The address text helpers TextToIP, IPToText
 * and MacToText are checked last.
 */
#include "core/locator/locatordatagram.h"
#include "core/text/mactext.h"

#include <gtest/gtest.h>

#include <QByteArray>

using namespace Qt::StringLiterals;

namespace {

constexpr quint16 kFamily = 0x1325;

// Hex text is written with spaces for readability, and the spaces are removed before decoding.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// An answer header from a device with MAC 00:11:22:33:44:55 and the given option bytes.
QByteArray answerWith(const char *options, const char *source = "0001 001122334455",
                      const char *family = "2513")
{
    // The 25-byte header is 8 zero bytes, the 8-byte source, 0001, the 2-byte family, 4 reserved
    // zero bytes and command 81, and the option bytes follow it. Byte 17 is therefore the second
    // byte of 0001 and byte 23 the last reserved byte, which the reject cases alter.
    return hex("0000 000000000000") + hex(source) + hex("0001") + hex(family) + hex("00000000") +
           hex("81") + hex(options);
}

std::unique_ptr<TLocatorAnswer> parse(const QByteArray &data, quint16 family = kFamily)
{
    // Peer and local addresses and ports are fixed, so only the data and the family vary.
    return ParseAnswer(u"10.0.0.2"_s, 52389, u"10.0.0.1"_s, 52389, data, family);
}

} // namespace

TEST(BuildRequest, ScanRequestIsSixtyBytes)
{
    TSendBuf request = BuildRequest(WireCommand::Scan, AllDevices, kFamily);
    for (quint16 tag : ScanRequestTags)
        AddRequestTag(request, tag);
    // 25 header bytes, eleven tags of three bytes each (tag and a zero length) and the two-byte
    // end mark make 60.
    EXPECT_EQ(request, hex("0001FFFFFFFFFFFF 0000000000000000 0001 2513 00000000 01"
                           "000100 000200 000300 000400 000500 000700 000600 000D00 000C00"
                           "000E00 000F00 FFFF"));
    EXPECT_EQ(request.size(), 60);
}

TEST(BuildRequest, FamilyIsSentLowByteFirst)
{
    // Bytes 18 and 19 are the family field.
    EXPECT_EQ(BuildRequest(1, AllDevices, 0x1525).mid(18, 2), hex("2515"));
    EXPECT_EQ(BuildRequest(1, AllDevices, 0x1425).mid(18, 2), hex("2514"));
}

TEST(BuildRequest, RequestToOneDeviceByIpForm)
{
    const quint64 destination = MakeIPForm(TextToIP(u"192.168.1.10"_s));
    EXPECT_EQ(destination, 0x0002'C0A8'010A'CCA5ULL);
    const TSendBuf request = BuildRequest(WireCommand::Dropbear, destination, kFamily);
    // A request with no options still ends in the FFFF end mark, right after the command byte.
    EXPECT_EQ(request, hex("0002C0A8010ACCA5 0000000000000000 0001 2513 00000000 09 FFFF"));
}

TEST(BuildRequest, SettingsRequestWithAndWithoutPort)
{
    for (bool withPort : {true, false}) {
        TSendBuf request =
            BuildRequest(WireCommand::WriteSettings, MakeMacForm(0x001122334455), kFamily);
        AddOption(request, 1, TOptionValue::fromU32(0xFFFFFF00));
        AddOption(request, 2, TOptionValue::fromU32(0xC0A8010A));
        AddOption(request, 3, TOptionValue::fromU32(0xC0A80101));
        if (withPort)
            AddOption(request, 4, TOptionValue::fromU16(8080));
        AddOption(request, 6, TOptionValue::fromU8(0x91));
        AddOption(request, 14, TOptionValue::fromU32(0x08080808));
        AddOption(request, 15, TOptionValue::fromU32(0x01010101));
        const QByteArray port = withPort ? hex("0004 02 1F90") : QByteArray();
        // Each option is its tag, one length byte and the value, and the end mark stays last
        // however many options are added. Seven options of 44 bytes give 25 + 44 + 2 = 71, and
        // without the 5-byte port, 66.
        EXPECT_EQ(request, hex("0001001122334455 0000000000000000 0001 2513 00000000 02") +
                               hex("0001 04 FFFFFF00 0002 04 C0A8010A 0003 04 C0A80101") + port +
                               hex("0006 01 91 000E 04 08080808 000F 04 01010101 FFFF"));
        EXPECT_EQ(request.size(), withPort ? 71 : 66);
    }
}

TEST(BuildRequest, AddOptionWithoutNumberWritesLengthZero)
{
    // Text, empty and signed 32-bit values all write only the tag and a zero length.
    for (const TOptionValue &value :
         {TOptionValue::fromText(u"abc"_s), TOptionValue(), TOptionValue::fromI32(80)}) {
        TSendBuf request = BuildRequest(2, AllDevices, kFamily);
        AddOption(request, 7, value);
        EXPECT_EQ(request.right(5), hex("0007 00 FFFF"));
    }
}

TEST(ParseAnswer, DecodesEveryKindOfOption)
{
    // An option with tag t goes to Options[t - 1]: the mask (1) to slot 0, the port (4) to slot 3
    // and the type code (13) to slot 12.
    const auto answer = parse(answerWith("0001 04 FFFF0000"   // mask
                                         "0004 02 1F90"       // port
                                         "0006 01 91"         // flags
                                         "0007 03 414243"     // name
                                         "0005 02 E9FF"       // type name, bytes kept
                                         "000C 00"            // empty firmware text
                                         "000D 04 04030200"   // type code
                                         "0010 02 0102"       // unknown tag
                                         "FFFE 00"            // ack tag
                                         "FFFF 0007 01 58")); // after the end mark: ignored
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Command, 0x81);
    // Source keeps its 2-byte form 0001, and MAC is its low 48 bits.
    EXPECT_EQ(answer->Source, 0x0001'0011'2233'4455ULL);
    EXPECT_EQ(answer->MAC, 0x0011'2233'4455ULL);
    EXPECT_EQ(answer->PeerIP, u"10.0.0.2"_s);
    EXPECT_EQ(answer->LocalIP, u"10.0.0.1"_s);
    EXPECT_EQ(answer->Options[0], TOptionValue::fromU32(0xFFFF0000));
    EXPECT_EQ(answer->Options[3], TOptionValue::fromU16(8080));
    EXPECT_EQ(answer->Options[5], TOptionValue::fromU8(0x91));
    EXPECT_EQ(answer->Options[6], TOptionValue::fromText(u"ABC"_s));
    // The type-name bytes are kept as one character per byte, as Latin-1.
    EXPECT_EQ(answer->Options[4], TOptionValue::fromText(QString::fromLatin1("\xE9\xFF")));
    EXPECT_EQ(answer->Options[11], TOptionValue::fromText(QString()));
    EXPECT_EQ(answer->Options[12], TOptionValue::fromU32(0x04030200));
    EXPECT_TRUE(answer->Options[1].isEmpty());
    // Tags lists every walked tag in order, including unknown 16 and FFFE, but neither the end
    // mark nor anything after it.
    EXPECT_EQ(answer->Tags, (QList<qint32>{1, 4, 6, 7, 5, 12, 13, 16, 0xFFFE}));
}

struct WalkCase
{
    const char *name;
    QByteArray data;
    QList<qint32> tags;
};

class OptionWalk : public testing::TestWithParam<WalkCase>
{
};

TEST_P(OptionWalk, StopsWhereTheDatagramEnds)
{
    const auto answer = parse(GetParam().data);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Tags, GetParam().tags);
}

// Only complete options are listed. The walk stops when a length byte is missing or when the value
// would run past the data, as with length 5 and only two bytes left.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionWalk,
    testing::Values(WalkCase{"header_only", answerWith(""), {}},
                    WalkCase{"empty_list", answerWith("FFFF"), {}},
                    WalkCase{"empty_text", answerWith("0007 00 FFFF"), {7}},
                    // The last two bytes are not read as a tag without their length byte.
                    WalkCase{"two_trailing_bytes", answerWith("0006 01 91 0007"), {6}},
                    WalkCase{"value_past_end", answerWith("0006 01 91 0007 05 4142"), {6}},
                    WalkCase{"length_byte_is_last", answerWith("0006 01 91 000701"), {6}},
                    WalkCase{"repeated_tags", answerWith("0006 01 01 0006 01 02 FFFF"), {6, 6}}),
    [](const auto &p) { return std::string(p.param.name); });

TEST(ParseAnswer, WrongLengthLeavesSlotButKeepsTag)
{
    // Each option has the wrong length for its slot (port 4, mask 2, flags 2 bytes), so the slots
    // stay empty while the tags are kept. The FFFF after 0001 02 is that option's value, not the
    // end mark.
    const auto answer = parse(answerWith("0004 04 00001F90 0001 02 FFFF 0006 02 0001 FFFF"));
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->Options[3].isEmpty());
    EXPECT_TRUE(answer->Options[0].isEmpty());
    EXPECT_TRUE(answer->Options[5].isEmpty());
    EXPECT_EQ(answer->Tags, (QList<qint32>{4, 1, 6}));
}

TEST(ParseAnswer, LaterOptionOverwritesSlot)
{
    // Both options are listed in Tags, and the slot holds the value of the last one.
    const auto answer = parse(answerWith("0006 01 01 0006 01 02 FFFF"));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Options[5], TOptionValue::fromU8(2));
}

TEST(ParseAnswer, IpFormSourceHasNoMac)
{
    // A source of form 0002 carries no MAC, so MAC stays 0 while Source is kept whole.
    const auto answer = parse(answerWith("FFFF", "0002 0A000002CCA5"));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->MAC, 0u);
    EXPECT_EQ(answer->Source, 0x0002'0A00'0002'CCA5ULL);
}

struct RejectCase
{
    const char *name;
    QByteArray data;
};

class ParseAnswerRejects : public testing::TestWithParam<RejectCase>
{
};

TEST_P(ParseAnswerRejects, GivesNoAnswer)
{
    EXPECT_FALSE(parse(GetParam().data));
}

// Takes the data by value, so each case alters its own copy.
QByteArray withByte(QByteArray data, int at, char value)
{
    data[at] = value;
    return data;
}

// own_request is a request from BuildRequest read back as if it had been received.
// family_byte_order puts the high byte of the family first, so it no longer matches 0x1325.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseAnswerRejects,
    testing::Values(RejectCase{"empty", QByteArray()},
                    RejectCase{"shorter_than_header", answerWith("").left(24)},
                    RejectCase{"source_all_zero", answerWith("FFFF", "0001 000000000000")},
                    RejectCase{"source_all_ff", answerWith("FFFF", "0001 FFFFFFFFFFFF")},
                    RejectCase{"own_request",
                               [] {
                                   TSendBuf r = BuildRequest(1, AllDevices, kFamily);
                                   AddRequestTag(r, 1);
                                   return r;
                               }()},
                    RejectCase{"protocol_id", withByte(answerWith("FFFF"), 17, 2)},
                    RejectCase{"other_family", answerWith("FFFF", "0001 001122334455", "2515")},
                    RejectCase{"family_byte_order",
                               answerWith("FFFF", "0001 001122334455", "1325")},
                    RejectCase{"reserved_not_zero", withByte(answerWith("FFFF"), 23, 1)}),
    [](const auto &p) { return std::string(p.param.name); });

TEST(ParseAnswer, FamilyOfTheEditionDecides)
{
    const QByteArray data = answerWith("FFFF", "0001 001122334455", "2515");
    // The same datagram is accepted or refused only according to the family the caller passes.
    EXPECT_TRUE(parse(data, 0x1525));
    EXPECT_FALSE(parse(data, 0x1325));
}

struct TextToIPCase
{
    const char *text;
    quint32 value;
};

class TextToIPTable : public testing::TestWithParam<TextToIPCase>
{
};

TEST_P(TextToIPTable, Converts)
{
    EXPECT_EQ(TextToIP(QString::fromLatin1(GetParam().text)), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextToIPTable,
                         testing::Values(TextToIPCase{"10.0.0.1", 0x0A000001},
                                         TextToIPCase{"192.168.1.10", 0xC0A8010A},
                                         TextToIPCase{"255.255.255.255", 0xFFFFFFFF},
                                         TextToIPCase{"", 0}, TextToIPCase{"1.2.3", 0},
                                         TextToIPCase{"1..3.4", 0}, TextToIPCase{"1.2.3.4.5", 0},
                                         TextToIPCase{"a.2.3.4", 0}, TextToIPCase{"1.2.3.", 0},
                                         TextToIPCase{" 1.2.3.4", 0},
                                         // A field above 255 ends the conversion there.
                                         TextToIPCase{"10.300.1.1", 0x0A000000}));

TEST(AddressText, IpToText)
{
    EXPECT_EQ(IPToText(0), u"0.0.0.0"_s);
    EXPECT_EQ(IPToText(0xC0A8010A), u"192.168.1.10"_s);
    EXPECT_EQ(IPToText(0xFFFFFFFF), u"255.255.255.255"_s);
}

TEST(AddressText, MacToText)
{
    // Prints six bytes in upper-case hex joined by the given separator, most significant first.
    // Bits above the low 48 are ignored, as the last-but-one case shows.
    EXPECT_EQ(MacToText(u"."_s, 1), u"00.00.00.00.00.01"_s);
    EXPECT_EQ(MacToText(u"-"_s, 0x001A2B3C4D5E), u"00-1A-2B-3C-4D-5E"_s);
    EXPECT_EQ(MacToText(u"."_s, 0xFFFF'00AB'CDEF'0102ULL), u"00.AB.CD.EF.01.02"_s);
    EXPECT_EQ(MacToText(u"."_s, 0), u"00.00.00.00.00.00"_s);
}
