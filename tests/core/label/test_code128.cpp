#include "core/label/code128.h"

#include <QSet>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Every pattern of the table is a valid Code 128 character: six elements (seven for the stop)
// of one to four modules, eleven modules in all (thirteen for the stop), an even number of
// bar modules, and no two alike. A mistyped digit breaks at least one of these.
TEST(Code128, PatternTable)
{
    QSet<QList<int>> seen;
    for (int value = 0; value < Code128::SymbolCount; ++value) {
        SCOPED_TRACE(value);
        const QList<int> widths = Code128::Pattern(value);
        const bool stop = value == Code128::Stop;
        ASSERT_EQ(widths.size(), stop ? 7 : 6);
        int modules = 0;
        int barModules = 0;
        for (qsizetype i = 0; i < widths.size(); ++i) {
            EXPECT_GE(widths[i], 1);
            EXPECT_LE(widths[i], 4);
            modules += widths[i];
            if (i % 2 == 0)
                barModules += widths[i];
        }
        EXPECT_EQ(modules, stop ? Code128::StopModules : Code128::SymbolModules);
        EXPECT_EQ(barModules % 2, 0);
        EXPECT_FALSE(seen.contains(widths));
        seen.insert(widths);
    }
    EXPECT_TRUE(Code128::Pattern(-1).isEmpty());
    EXPECT_TRUE(Code128::Pattern(Code128::SymbolCount).isEmpty());
}

struct EncodeCase
{
    const char *name;
    QString text;
    QList<int> symbols; // empty: refused
};

void PrintTo(const EncodeCase &c, std::ostream *os)
{
    *os << c.name;
}

class Code128A : public ::testing::TestWithParam<EncodeCase>
{
};

// The check values were worked out by hand: (103 + sum of position x value) mod 103.
TEST_P(Code128A, SymbolsAndCheck)
{
    const EncodeCase &c = GetParam();
    const TCode128 code = EncodeCode128A(c.text);
    // As vectors: Qt 6.4 compares two empty lists by a memcmp of null pointers, which the
    // undefined-behaviour sanitizer rejects.
    EXPECT_EQ(std::vector<int>(code.Symbols.cbegin(), code.Symbols.cend()),
              std::vector<int>(c.symbols.cbegin(), c.symbols.cend()));
    if (c.symbols.isEmpty()) {
        EXPECT_FALSE(code.IsValid());
        EXPECT_TRUE(code.Widths.isEmpty());
        return;
    }
    ASSERT_TRUE(code.IsValid()) << code.Error.toStdString();
    EXPECT_EQ(code.Modules(),
              Code128::SymbolModules * (code.Symbols.size() - 1) + Code128::StopModules);
    // Starts with the start A pattern and ends with the stop's final bar.
    EXPECT_EQ(code.Widths.mid(0, 6), (QList<int>{2, 1, 1, 4, 1, 2}));
    EXPECT_EQ(code.Widths.mid(code.Widths.size() - 7), (QList<int>{2, 3, 3, 1, 1, 1, 2}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Code128A,
    ::testing::Values(EncodeCase{"ok_mac", u"00-11-22-AB-CD-EF"_s, {103, 16, 16, 13, 17, 17, 13,
                                                                    18,  18, 13, 33, 34, 13, 35,
                                                                    36,  13, 37, 38, 43, 106}},
                      EncodeCase{"ok_two_letters", u"AB"_s, {103, 33, 34, 101, 106}},
                      EncodeCase{"ok_space_and_underscore", u" _"_s, {103, 0, 63, 23, 106}},
                      EncodeCase{"ok_control_characters", u"\t\x1f"_s, {103, 73, 95, 57, 106}},
                      EncodeCase{"ok_nul", QString(QChar(u'\0')), {103, 64, 64, 106}},
                      EncodeCase{"error_empty", QString(), {}},
                      EncodeCase{"error_lower_case", u"00-11-22-ab-cd-ef"_s, {}},
                      EncodeCase{"error_backquote", u"`"_s, {}},
                      EncodeCase{"error_delete", u"A\x7f"_s, {}},
                      EncodeCase{"error_latin1", u"\u00c9"_s, {}}));

TEST(Code128, ErrorNamesCharacterAndPosition)
{
    const TCode128 code = EncodeCode128A(u"AB%2c"_s);
    EXPECT_EQ(code.Error, u"Code 128 set A cannot encode the character \"c\" (position 5) of "
                          u"\"AB%2c\"."_s);
}

// The check wraps around modulo 103 on long texts, as positions grow past 103.
TEST(Code128, LongTextCheck)
{
    const QString text(250, u'Z');
    const TCode128 code = EncodeCode128A(text);
    ASSERT_TRUE(code.IsValid());
    long sum = 103;
    for (int i = 1; i <= 250; ++i)
        sum += long(i) * 58;
    EXPECT_EQ(code.Symbols.at(251), int(sum % 103));
}

} // namespace
