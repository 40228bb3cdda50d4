/*
 * Checks that MacFromText reads each accepted MAC spelling by one rule and refuses every other
 * spelling, and that MacToText writes text that reads back.
 */
#include "core/text/mactext.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// A Mac of nullopt means the text must be refused.
struct MacCase
{
    const char16_t *Text;
    std::optional<quint64> Mac;
};

class MacText : public testing::TestWithParam<MacCase>
{
};

TEST_P(MacText, ReadsEveryFormOneRule)
{
    EXPECT_EQ(MacFromText(QString::fromUtf16(GetParam().Text)), GetParam().Mac);
}

// Six pairs joined by colons, dashes or dots, or twelve bare hex digits in either case, are
// accepted. Mixed separators, five groups, spaces, a prefix, a sign, a non-hex digit and empty
// text are refused.
INSTANTIATE_TEST_SUITE_P(Forms, MacText,
                         testing::Values(MacCase{u"00:50:C2:7A:10:11", 0x0050C27A1011ULL},
                                         MacCase{u"00-50-c2-7a-10-11", 0x0050C27A1011ULL},
                                         MacCase{u"00.50.C2.7A.10.11", 0x0050C27A1011ULL},
                                         MacCase{u"0050C27A1011", 0x0050C27A1011ULL},
                                         MacCase{u"FF:FF:FF:FF:FF:FF", 0xFFFFFFFFFFFFULL},
                                         // refused
                                         MacCase{u"00:50-C2:7A:10:11", std::nullopt},
                                         MacCase{u"00:50:C2:7A:10", std::nullopt},
                                         MacCase{u"00 50 C2 7A 10 11", std::nullopt},
                                         MacCase{u"0x0050C27A1011", std::nullopt},
                                         MacCase{u"0050C27A101G", std::nullopt},
                                         MacCase{u"+050C27A1011", std::nullopt},
                                         MacCase{u"", std::nullopt}));

// Pairs are written in upper case with the given separator between them; an empty separator gives
// twelve bare digits.
TEST(MacTextWrite, UpperCaseWithTheSeparatorAndReadsBack)
{
    EXPECT_EQ(MacToText(u":"_s, 0x0050C27A1011ULL), u"00:50:C2:7A:10:11"_s);
    EXPECT_EQ(MacToText(u""_s, 0x0A0B0C0D0E0FULL), u"0A0B0C0D0E0F"_s);
    EXPECT_EQ(MacFromText(MacToText(u"-"_s, 0x123456789ABCULL)), 0x123456789ABCULL);
}
