/*
 * Checks the text handling of dotted IPv4 addresses: cutting out pieces, testing for ASCII digits,
 * converting to the twelve-digit triplet form and reading single octets. It also checks validation
 * with CheckIPAddress, which throws a TIPAddressError naming the first fault. The helpers rebuild
 * each expected message from the address. errorOf turns a throw into its message, or into an empty
 * text when nothing was thrown.
 */
#include "core/config/ipaddresstext.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

using namespace Qt::StringLiterals;

// Readable failure output for texts.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

QString shapeError(const QString &address)
{
    return u"IPAddress must include 4 pieces of length 1..3. IPAddressString[%1]"_s.arg(address);
}

QString leadingZeroError(const QString &address)
{
    return u"Leading zero not allowed. IPAddressString[%1]"_s.arg(address);
}

QString symbolError(const QString &address)
{
    return u"IP Address contains illegal symbols. IPAddressString[%1]"_s.arg(address);
}

// Expected texts must match character for character, including the two spaces before
// IPAddressString here.
QString rangeError(const QString &address)
{
    return u"Triplets must be of range 0..255  IPAddressString[%1]"_s.arg(address);
}

// Also requires what() to carry the same text as message(); an empty result stands for an accepted
// input.
QString errorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const TIPAddressError &error) {
        EXPECT_STREQ(error.what(), error.message().toStdString().c_str());
        return error.message();
    }
    return {};
}

// n counts pieces from 1.
struct PieceCase
{
    const char *text;
    int n;
    const char *expected;
};

class ExtractPieceTest : public testing::TestWithParam<PieceCase>
{
};

TEST_P(ExtractPieceTest, CutsAtTheDelimiter)
{
    const PieceCase &c = GetParam();
    EXPECT_EQ(ExtractPiece(QString::fromUtf8(c.text), c.n, u'.'), QString::fromUtf8(c.expected));
}

// A piece between two adjacent dots, past the last dot, or numbered 0 or below is empty. A fifth
// piece is still returned, so ExtractPiece puts no limit of four on the pieces.
INSTANTIATE_TEST_SUITE_P(Pieces, ExtractPieceTest,
                         testing::Values(PieceCase{"10.20.30.40", 1, "10"},
                                         PieceCase{"10.20.30.40", 4, "40"},
                                         PieceCase{"10.20.30.40", 5, ""},
                                         PieceCase{"1.2.3.", 3, "3"}, PieceCase{"1.2.3.", 4, ""},
                                         PieceCase{"1..3.4", 2, ""}, PieceCase{"1..3.4", 3, "3"},
                                         PieceCase{"1.2.3.4.5", 5, "5"}, PieceCase{"abc", 1, "abc"},
                                         PieceCase{"abc", 2, ""}, PieceCase{"", 1, ""},
                                         PieceCase{"1.2", 0, ""}, PieceCase{"1.2", -1, ""}));

TEST(IsDigits, AsciiDigitsOnly)
{
    // An empty text passes here; the shape check refuses an empty address, as the "" row of the
    // address cases shows.
    EXPECT_TRUE(IsDigits(QString()));
    EXPECT_TRUE(IsDigits(u"0123456789"_s));
    EXPECT_FALSE(IsDigits(u"12a"_s));
    EXPECT_FALSE(IsDigits(u" 1"_s));
    EXPECT_FALSE(IsDigits(u"-1"_s));
    // Digits of other scripts are not octets.
    EXPECT_FALSE(IsDigits(u"\u0661\u0662"_s));
    EXPECT_FALSE(IsDigits(u"\uff11"_s));
}

struct AddressCase
{
    const char *address;
    const char *triplets; // empty when the address is rejected
    QString (*error)(const QString &);
};

void PrintTo(const AddressCase &c, std::ostream *os)
{
    *os << '"' << c.address << '"';
}

class CheckIPAddressTest : public testing::TestWithParam<AddressCase>
{
};

TEST_P(CheckIPAddressTest, AcceptsOrNamesTheFirstFault)
{
    const AddressCase &c = GetParam();
    const QString address = QString::fromUtf8(c.address);
    const QString expected = c.error ? c.error(address) : QString();
    EXPECT_EQ(errorOf([&] { CheckIPAddress(address); }), expected);
    if (!c.error) {
        EXPECT_EQ(IPToTriplets(address), QString::fromUtf8(c.triplets));
    }
}

// In "0a.1.2.3" the leading-zero check fires before the symbol check.
INSTANTIATE_TEST_SUITE_P(
    Addresses, CheckIPAddressTest,
    testing::Values(
        AddressCase{"10.0.0.1", "010000000001", nullptr},
        AddressCase{"255.255.255.255", "255255255255", nullptr},
        AddressCase{"0.0.0.0", "000000000000", nullptr},
        AddressCase{"192.168.1.10", "192168001010", nullptr}, AddressCase{"10.0.0", "", shapeError},
        AddressCase{"1.2.3.", "", shapeError}, AddressCase{"1..3.4", "", shapeError},
        AddressCase{"1.2.3.4567", "", shapeError}, AddressCase{"", "", shapeError},
        AddressCase{"....", "", shapeError},
        // More than four pieces are refused rather than cut off.
        AddressCase{"1.2.3.4.5", "", shapeError}, AddressCase{"1.2.3.4.", "", shapeError},
        AddressCase{"10.00.0.1", "", leadingZeroError},
        AddressCase{"010.0.0.1", "", leadingZeroError}, AddressCase{"1.2.x.4", "", symbolError},
        AddressCase{"1.a.3.4", "", symbolError}, AddressCase{" 1.2.3.4", "", symbolError},
        AddressCase{"1.2.3.-1", "", symbolError}, AddressCase{"1.2.3.256", "", rangeError},
        AddressCase{"999.1.1.1", "", rangeError},
        // The shape is checked before the symbols, the symbols before the range.
        AddressCase{"1.a.3", "", shapeError}, AddressCase{"0a.1.2.3", "", leadingZeroError},
        AddressCase{"x.300.1.1", "", symbolError},
        // Triplet by triplet: a range fault before a bad symbol further right wins.
        AddressCase{"300.x.1.1", "", rangeError}));

TEST(IPAddressError, MessageKeepsPercentSignsOfTheAddress)
{
    // The address's own %1 and %2 appear literally in the expected texts, so the message must not
    // read them as placeholders.
    EXPECT_EQ(errorOf([] { CheckIPAddress(u"1.%1.3"_s); }), shapeError(u"1.%1.3"_s));
    EXPECT_EQ(errorOf([] { CheckIPAddress(u"1.%2.3.4"_s); }), symbolError(u"1.%2.3.4"_s));
}

TEST(CheckTriplets, ChecksEachGroupOfThree)
{
    // The second argument only fills the message. The 13-digit text splits into 010 000 000 256 1
    // and fails on 256. In "01000000 001" the third group is "00 ", which is a symbol fault.
    EXPECT_EQ(errorOf([] { CheckTriplets(u"010000000001"_s, u"x"_s); }), QString());
    EXPECT_EQ(errorOf([] { CheckTriplets(u"0100000002561"_s, u"x"_s); }), rangeError(u"x"_s));
    EXPECT_EQ(errorOf([] { CheckTriplets(u"01000000 001"_s, u"x"_s); }), symbolError(u"x"_s));
    // A short triplet form has empty groups, which read as 0.
    EXPECT_EQ(errorOf([] { CheckTriplets(u"001"_s, u"x"_s); }), QString());
}

TEST(GetIPOctet, ReadsEachOctetAndZeroOutsideOneToFour)
{
    const QString address = u"192.168.7.0"_s;
    const std::array expected{0, 192, 168, 7, 0, 0};
    // Octet numbers 0 and 5 lie outside 1 to 4 and read 0, the same as the real fourth octet here.
    for (int n = 0; n <= 5; ++n)
        EXPECT_EQ(GetIPOctet(address, n), expected[n]) << n;
}

TEST(GetIPOctet, ValidatesEvenForAnOctetNumberOutOfRange)
{
    // Validation still runs and throws even when the octet number is out of range.
    EXPECT_EQ(errorOf([] { GetIPOctet(u"1.2.3.256"_s, 1); }), rangeError(u"1.2.3.256"_s));
    EXPECT_EQ(errorOf([] { GetIPOctet(u"1.2.3"_s, 0); }), shapeError(u"1.2.3"_s));
}

} // namespace
