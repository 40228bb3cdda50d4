/*
 * Checks that ParseSimRequest reads the datagrams BuildRequest and AddRequestTag produce, and that
 * it keeps each option's raw value. Hand-written tails after a fixed header show which datagrams
 * it accepts: complete options, an optional end mark, and a length byte that is honoured up to
 * 255. It rejects a value that runs past the end, a missing length byte, stray bytes and anything
 * shorter than the header.
 */
#include "devsim/simrequest.h"

#include "core/locator/locatordatagram.h"

#include <gtest/gtest.h>

namespace {

QByteArray hex(const char *text)
{
    // Spaces are removed before decoding, so the literals can be grouped for reading without
    // changing their bytes.
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// The common start of every hand-built datagram; withHeader puts it in front so each case only
// spells out what follows.
const char *const Header = "0002 0A4D010A CCA5 0000000000000000 0001 2513 00000000 09";

QByteArray withHeader(const QByteArray &tail)
{
    return hex(Header) + tail;
}

} // namespace

TEST(ParseSimRequest, ReadsTheScanRequestOfTheTool)
{
    TSendBuf scan = BuildRequest(WireCommand::Scan, AllDevices, 0x1525);
    for (quint16 tag : ScanRequestTags)
        AddRequestTag(scan, tag);

    const auto request = ParseSimRequest(scan);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->Destination, 0x0001'FFFF'FFFF'FFFFULL);
    EXPECT_EQ(request->Source, 0u);
    EXPECT_EQ(request->ProtocolId, 1);
    EXPECT_EQ(request->Family, 0x1525);
    EXPECT_EQ(request->Command, WireCommand::Scan);
    EXPECT_TRUE(request->HasEndMark);
    EXPECT_EQ(request->Tags(), (QList<quint16>{1, 2, 3, 4, 5, 7, 6, 13, 12, 14, 15}));
}

TEST(ParseSimRequest, KeepsOptionValuesAndFindsTheLastOfATag)
{
    // Tag 6 appears twice, and Option(6) must return the later value 91. The bytes after the FFFF
    // end mark are not read as options, so the count stays at three.
    const auto request = ParseSimRequest(withHeader(hex("0001 04 FFFF0000  0006 01 10"
                                                        "0006 01 91  FFFF  DEAD")));
    ASSERT_TRUE(request);
    ASSERT_EQ(request->Options.size(), 3);
    EXPECT_EQ(request->Options[0].Value, hex("FFFF0000"));
    ASSERT_TRUE(request->Option(6));
    EXPECT_EQ(*request->Option(6), hex("91"));
    // A tag that never appears gives a null pointer rather than an empty value.
    EXPECT_EQ(request->Option(2), nullptr);
}

struct TRequestCase
{
    const char *Name;
    const char *Tail; // after the 25 header bytes
    bool Accepted;
    qsizetype Options;
    bool EndMark;
};

class ParseSimRequestCases : public testing::TestWithParam<TRequestCase>
{
};

TEST_P(ParseSimRequestCases, BoundsAreKept)
{
    const TRequestCase &c = GetParam();
    const auto request = ParseSimRequest(withHeader(hex(c.Tail)));
    ASSERT_EQ(request.has_value(), c.Accepted);
    if (request) {
        EXPECT_EQ(request->Options.size(), c.Options);
        EXPECT_EQ(request->HasEndMark, c.EndMark);
    }
}

// The lambda makes each case's Name the gtest parameter name. A single byte left after a complete
// option cannot start another option, so the whole datagram is rejected.
INSTANTIATE_TEST_SUITE_P(
    All, ParseSimRequestCases,
    testing::Values(TRequestCase{"ok_header_only", "", true, 0, false},
                    TRequestCase{"ok_end_mark_only", "FFFF", true, 0, true},
                    TRequestCase{"ok_no_end_mark", "000700", true, 1, false},
                    TRequestCase{"error_value_past_end", "000704 4142", false, 0, false},
                    TRequestCase{"error_length_byte_missing", "0007", false, 0, false},
                    TRequestCase{"error_stray_byte", "000700 00", false, 0, false}),
    [](const testing::TestParamInfo<TRequestCase> &p) { return std::string(p.param.Name); });

TEST(ParseSimRequest, LongestValueEndingTheDatagram)
{
    const QByteArray value(255, 'x');
    auto request = ParseSimRequest(withHeader(hex("0007FF") + value));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->Options.at(0).Value, value);
    // One byte short of the declared 255 must fail, so the length byte is trusted up to its
    // largest value.
    EXPECT_FALSE(ParseSimRequest(withHeader(hex("0007FF") + value.chopped(1))));
}

TEST(ParseSimRequest, ShorterThanTheHeaderIsNoRequest)
{
    const QByteArray header = hex(Header);
    // Every strict prefix of the header, the empty one included, must be refused.
    for (qsizetype size = 0; size < header.size(); ++size)
        EXPECT_FALSE(ParseSimRequest(header.first(size))) << size;
}
