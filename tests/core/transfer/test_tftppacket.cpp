/*
 * Checks the TFTP packet codec: the encoders for write requests, data and error packets against
 * exact bytes, DecodeReply against a table of server datagrams that must come out as Ack,
 * OptionAck, Error or Other, and AcceptOptions, which settles the block size from an option
 * acknowledgement. The byte literals carry the opcodes of RFC 1350 and its option extension in two
 * big-endian bytes: 2 write request, 3 data, 4 acknowledgement, 5 error, 6 option acknowledgement.
 */
#include "core/transfer/tftppacket.h"

#include <gtest/gtest.h>

#include <string>

using namespace Qt::StringLiterals;
using namespace std::string_view_literals;
using Tftp::TReply;

namespace {

// Keeps every byte of the view, embedded NULs included; building from a plain char pointer would
// stop at the first NUL and cut each packet right after its opcode.
QByteArray Bytes(std::string_view text)
{
    return QByteArray(text.data(), qsizetype(text.size()));
}

} // namespace

TEST(TftpPacket, WriteRequestAsksForOctetBlksizeAndTsizeButNoTimeout)
{
    // Filename, mode and each option name and value are NUL-terminated, and the asked block size
    // 1500 and file size 98301100 go out as decimal text.
    EXPECT_EQ(Tftp::EncodeWriteRequest("/", 1500, 98301100), Bytes("\0\2/\0octet\0blksize\0"
                                                                   "1500\0tsize\0"
                                                                   "98301100\0"sv));
    // The plain request of RFC 1350, for a path that loses every larger block.
    EXPECT_EQ(Tftp::EncodeWriteRequest("/", 0, 98301100), Bytes("\0\2/\0octet\0"sv));
}

TEST(TftpPacket, DataAndErrorPackets)
{
    // The block number is big-endian, so 0xfffe becomes the bytes FF FE, and the payload follows
    // without a terminator; an empty payload leaves just the four header bytes.
    EXPECT_EQ(Tftp::EncodeData(0xfffe, "ab"), Bytes("\0\3\xff\xfe"
                                                    "ab"sv));
    EXPECT_EQ(Tftp::EncodeData(0, {}), Bytes("\0\3\0\0"sv));
    // Error code 5 goes out in two bytes after the opcode, and the text is NUL-terminated.
    EXPECT_EQ(Tftp::EncodeError(Tftp::ErrorCode::UnknownTransferId, "Unknown transfer ID"),
              Bytes("\0\5\0\5Unknown transfer ID\0"sv));
}

// Defaulted fields let a case stop after its last meaningful value; the name becomes the test name
// through the lambda given to the instantiation.
struct TDecodeCase
{
    const char *name;
    std::string_view datagram;
    TReply::TKind kind;
    quint16 block = 0;
    quint16 errorCode = 0;
    QByteArray errorText = {};
    Tftp::TOptionList options = {};
};

class TftpDecode : public testing::TestWithParam<TDecodeCase>
{
};

TEST_P(TftpDecode, Decodes)
{
    const TDecodeCase &c = GetParam();
    const TReply reply = Tftp::DecodeReply(QByteArrayView(c.datagram.data(), c.datagram.size()));
    // Every field is compared, so an Other reply must leave block, error code, text and options at
    // their defaults.
    EXPECT_EQ(reply.Kind, c.kind);
    EXPECT_EQ(reply.Block, c.block);
    EXPECT_EQ(reply.ErrorCode, c.errorCode);
    EXPECT_EQ(reply.ErrorText, c.errorText);
    EXPECT_EQ(reply.Options, c.options);
}

using K = TReply::TKind;

// An acknowledgement needs four bytes and ignores anything after the block; option names are
// lowercased, BLKSIZE to blksize, while values stay as sent; an error's text ends at its first NUL
// or at the datagram's end. A short header, an option value without its terminator, data and write
// requests, opcode 7, and a non-zero high opcode byte (bytes 1 and 4 make opcode 260) all give
// Other.
INSTANTIATE_TEST_SUITE_P(
    TftpPacket, TftpDecode,
    testing::Values(
        TDecodeCase{"ok_ack_0", "\0\4\0\0"sv, K::Ack, 0},
        TDecodeCase{"ok_ack_65535", "\0\4\xff\xff"sv, K::Ack, 65535},
        TDecodeCase{"ok_ack_padded", "\0\4\1\2\0\0"sv, K::Ack, 0x0102},
        TDecodeCase{"ok_oack_blksize_tsize",
                    "\0\6BLKSIZE\0"
                    "1500\0tsize\0"
                    "42\0"sv,
                    K::OptionAck,
                    0,
                    0,
                    {},
                    {{"blksize", "1500"}, {"tsize", "42"}}},
        TDecodeCase{"ok_oack_empty", "\0\6"sv, K::OptionAck},
        TDecodeCase{"ok_error", "\0\5\0\2Access violation\0"sv, K::Error, 0, 2, "Access violation"},
        TDecodeCase{"ok_error_unterminated", "\0\5\0\1No file"sv, K::Error, 0, 1, "No file"},
        TDecodeCase{"ok_error_text_stops_at_nul", "\0\5\0\0a\0b\0"sv, K::Error, 0, 0, "a"},
        TDecodeCase{"ok_error_without_text", "\0\5\0\3"sv, K::Error, 0, 3},
        TDecodeCase{"other_empty", ""sv, K::Other}, TDecodeCase{"other_one_byte", "\0"sv, K::Other},
        TDecodeCase{"other_ack_short", "\0\4\0"sv, K::Other},
        TDecodeCase{"other_error_short", "\0\5\0"sv, K::Other},
        TDecodeCase{"other_oack_unterminated",
                    "\0\6blksize\0"
                    "1500"sv,
                    K::Other},
        TDecodeCase{"other_oack_name_without_value", "\0\6blksize\0"sv, K::Other},
        TDecodeCase{"other_data", "\0\3\0\1xyz"sv, K::Other},
        TDecodeCase{"other_write_request", "\0\2/\0octet\0"sv, K::Other},
        TDecodeCase{"other_opcode_7", "\0\7\0\0"sv, K::Other},
        TDecodeCase{"other_opcode_high_byte", "\1\4\0\1"sv, K::Other}),
    [](const testing::TestParamInfo<TDecodeCase> &param) { return std::string(param.param.name); });

struct TOptionCase
{
    const char *name;
    Tftp::TOptionList options;
    int blockSize; // 0: refused
    QString error = {};
};

class TftpAcceptOptions : public testing::TestWithParam<TOptionCase>
{
};

TEST_P(TftpAcceptOptions, SettlesTheBlockSize)
{
    const TOptionCase &c = GetParam();
    // Starting at -1 exposes an accepted result that never wrote the block size; the size is
    // checked only on acceptance, and the error text must stay empty whenever the options are
    // accepted.
    int blockSize = -1;
    QString error;
    // 1500 is the block size the request asked for, the ceiling in every case.
    EXPECT_EQ(Tftp::AcceptOptions(c.options, 1500, blockSize, error), c.blockSize != 0);
    if (c.blockSize != 0) {
        EXPECT_EQ(blockSize, c.blockSize);
    }
    EXPECT_EQ(error, c.error);
}

// A returned block size from 8 up to the asked 1500 is taken as is, 7 and 1501 are refused, an
// unparsable value is quoted with its control character replaced by U+FFFD, and an option the
// request never carried, timeout here, is refused even beside a valid blksize.
INSTANTIATE_TEST_SUITE_P(
    TftpPacket, TftpAcceptOptions,
    testing::Values(
        TOptionCase{"ok_as_asked", {{"blksize", "1500"}, {"tsize", "7"}}, 1500},
        TOptionCase{"ok_smaller", {{"blksize", "1428"}}, 1428},
        TOptionCase{"ok_smallest", {{"blksize", "8"}}, 8},
        // An acknowledgement without blksize leaves RFC 1350's block size in force.
        TOptionCase{"ok_tsize_only", {{"tsize", "7"}}, 512}, TOptionCase{"ok_nothing", {}, 512},
        TOptionCase{"error_larger",
                    {{"blksize", "1501"}},
                    0,
                    u"The server answered with a block size of 1501; 1500 was asked for"_s},
        TOptionCase{"error_too_small",
                    {{"blksize", "7"}},
                    0,
                    u"The server answered with a block size of 7; 1500 was asked for"_s},
        TOptionCase{"error_not_a_number",
                    {{"blksize", "15\n00"}},
                    0,
                    u"The server answered with a block size of 15\uFFFD00; 1500 was asked for"_s},
        TOptionCase{"error_not_asked",
                    {{"blksize", "1500"}, {"timeout", "6"}},
                    0,
                    u"The server answered with the option timeout, which was not asked for"_s}),
    [](const testing::TestParamInfo<TOptionCase> &param) { return std::string(param.param.name); });
