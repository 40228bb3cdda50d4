#include "core/branding/elfsection.h"
#include "core/branding/versionblock.h"
#include "core/branding/versioninfo.h"
#include "core/branding/versionresource.h"
#include "printers.h"
#include "testelf.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QByteArray Payload = "version block bytes";

TestElf sampleElf(bool is64, bool littleEndian)
{
    return MakeTestElf({{".text", QByteArray(32, '\x90')},
                        {".bss", QByteArray(), 8 /* NOBITS */},
                        {".mvversion", Payload}},
                       is64, littleEndian);
}

struct Layout
{
    bool Is64;
    bool LittleEndian;
};

class ElfLayoutTest : public testing::TestWithParam<Layout>
{
protected:
    TestElf elf = sampleElf(GetParam().Is64, GetParam().LittleEndian);
    // Offsets of a section header's sh_offset and sh_size fields.
    quint64 offsetField(int index) const { return elf.headerOffset(index) + (elf.Is64 ? 24 : 16); }
    quint64 sizeField(int index) const { return elf.headerOffset(index) + (elf.Is64 ? 32 : 20); }
    int word() const { return elf.Is64 ? 8 : 4; }
};

} // namespace

TEST_P(ElfLayoutTest, FindsNamedSection)
{
    EXPECT_EQ(ReadElfSection(elf.Image, ".mvversion"), QByteArrayView(Payload));
    EXPECT_EQ(ReadElfSection(elf.Image, ".text"), QByteArrayView(QByteArray(32, '\x90')));
    EXPECT_FALSE(ReadElfSection(elf.Image, ".mvversio"));
    EXPECT_FALSE(ReadElfSection(elf.Image, ".bss")); // no contents in the file
}

TEST_P(ElfLayoutTest, ExtendedSectionCount)
{
    // Counts that do not fit 16 bits live in section 0: sh_size and sh_link.
    const quint64 count = elf.Is64 ? 0x3C : 0x30;
    elf.patch(count, 0, 2);
    elf.patch(elf.Is64 ? 0x3E : 0x32, 0xFFFF, 2);
    elf.patch(sizeField(0), 5, word());
    elf.patch(elf.headerOffset(0) + (elf.Is64 ? 40 : 24), 4, 4);
    EXPECT_EQ(ReadElfSection(elf.Image, ".mvversion"), QByteArrayView(Payload));

    elf.patch(sizeField(0), 0xFFFFFFFF, word()); // more headers than the file holds
    EXPECT_FALSE(ReadElfSection(elf.Image, ".mvversion"));
}

TEST_P(ElfLayoutTest, HeadersPointingOutsideTheFile)
{
    const quint64 end = quint64(elf.Image.size());
    struct Patch
    {
        quint64 Offset;
        quint64 Value;
        int Bytes;
    };
    const Patch patches[] = {
        {offsetField(3), end - 4, word()},                             // data runs past the end
        {sizeField(3), end, word()},                                   //
        {offsetField(3), elf.Is64 ? ~quint64(0) : 0xFFFFFFFF, word()}, // offset + size wraps
        {offsetField(4), end, word()},                                 // names past the end
        {elf.headerOffset(3), 0x7FFFFFFF, 4},                          // name past the names
        {elf.Is64 ? quint64(0x28) : 0x20, end - 8, word()},            // table past the end
        {elf.Is64 ? quint64(0x3A) : 0x2E, 8, 2},                       // entries too small
        {elf.Is64 ? quint64(0x3C) : 0x30, 0xFFFE, 2},                  // too many entries
        {elf.Is64 ? quint64(0x3E) : 0x32, 9, 2},                       // names index too high
    };
    for (const Patch &p : patches) {
        TestElf corrupt = elf;
        corrupt.patch(p.Offset, p.Value, p.Bytes);
        EXPECT_FALSE(ReadElfSection(corrupt.Image, ".mvversion")) << p.Offset;
    }
}

TEST_P(ElfLayoutTest, EveryTruncationIsSafe)
{
    for (qsizetype size = 0; size < elf.Image.size(); ++size) {
        const QByteArrayView image = QByteArrayView(elf.Image).first(size);
        const auto section = ReadElfSection(image, ".mvversion");
        // The header table sits last, so no prefix of the file is a whole ELF image.
        EXPECT_FALSE(section) << size;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, ElfLayoutTest,
                         testing::Values(Layout{true, true}, Layout{false, true},
                                         Layout{true, false}, Layout{false, false}),
                         [](const auto &row) {
                             return std::string(row.param.Is64 ? "elf64" : "elf32") +
                                    (row.param.LittleEndian ? "_le" : "_be");
                         });

TEST(ElfSection, NotElf)
{
    EXPECT_FALSE(ReadElfSection({}, ".mvversion"));
    EXPECT_FALSE(ReadElfSection("MZ\x90\0", ".mvversion"));
    TestElf elf = sampleElf(true, true);
    elf.Image[4] = 3; // unknown class
    EXPECT_FALSE(ReadElfSection(elf.Image, ".mvversion"));
}

TEST(ElfSection, StampedByTheBuild)
{
    // This executable went through the same objcopy step as the programs.
    QFile self(OwnExecutablePath());
    ASSERT_TRUE(self.open(QIODevice::ReadOnly));
    const QByteArray image = self.readAll();
    const auto section = ReadElfSection(image, VersionSectionName);
    ASSERT_TRUE(section);
    EXPECT_EQ(ReadVersionBlock(self.fileName()), section->toByteArray());
    const auto block = ParseVersionBlock(*section);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->Value(u"OriginalFilename"), u"test_elfsection"_s);
}
