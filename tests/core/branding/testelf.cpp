/*
 * Builds small ELF images in memory for the section parser tests. MakeTestElf lays out an ELF
 * header, each section's data, a section-name table, and the section header table last. patch
 * writes integers into the image in the image's own byte order, so tests can change any header
 * field afterwards through patch and headerOffset.
 */
#include "testelf.h"

#include <QtEndian>

void TestElf::patch(quint64 offset, quint64 value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        // Little-endian writes the low byte first and big-endian the high byte first. For example,
        // 0x1325 in two bytes becomes 25 13 or 13 25.
        const int shift = 8 * (LittleEndian ? i : bytes - 1 - i);
        Image[qsizetype(offset) + i] = char((value >> shift) & 0xFF);
    }
}

TestElf MakeTestElf(const QList<TestSection> &sections, bool is64, bool littleEndian)
{
    TestElf elf;
    elf.Is64 = is64;
    elf.LittleEndian = littleEndian;
    // Section header entries are 64 bytes in ELF64 and 40 in ELF32, and the file header is 64 or
    // 52 bytes.
    elf.EntrySize = is64 ? 64 : 40;
    const int headerSize = is64 ? 64 : 52;
    elf.Image = QByteArray(headerSize, '\0');

    // The name table begins with a zero byte, so offset 0, left in the null section, names the
    // empty string.
    QByteArray names(1, '\0');
    QList<quint64> nameOffsets, dataOffsets;
    for (const TestSection &s : sections) {
        nameOffsets.append(quint64(names.size()));
        names.append(s.Name).append('\0');
        dataOffsets.append(quint64(elf.Image.size()));
        elf.Image.append(s.Data);
    }
    const quint64 namesName = quint64(names.size());
    names.append(".shstrtab").append('\0');
    const quint64 namesOffset = quint64(elf.Image.size());
    elf.Image.append(names);
    // Pads to a multiple of eight so the header table starts aligned.
    while (elf.Image.size() % 8)
        elf.Image.append('\0');
    elf.TableOffset = quint64(elf.Image.size());
    // Two entries more than given: the null section at index 0 and the name table last.
    const int count = int(sections.size()) + 2;
    elf.Image.append(QByteArray(qsizetype(elf.EntrySize) * count, '\0'));

    // Magic, then class (2 for 64-bit, 1 for 32-bit), data encoding (1 little, 2 big) and version
    // 1.
    const char ident[] = {'\x7f', 'E', 'L', 'F', char(is64 ? 2 : 1), char(littleEndian ? 1 : 2), 1};
    elf.Image.replace(0, sizeof ident, QByteArray(ident, sizeof ident));
    elf.patch(16, 1, 2); // relocatable
    // Header table offset, entry size, entry count and names index, at their 64- or 32-bit
    // positions. The names index is the last entry.
    elf.patch(is64 ? 0x28 : 0x20, elf.TableOffset, is64 ? 8 : 4);
    elf.patch(is64 ? 0x3A : 0x2E, elf.EntrySize, 2);
    elf.patch(is64 ? 0x3C : 0x30, quint64(count), 2);
    elf.patch(is64 ? 0x3E : 0x32, quint64(count - 1), 2);

    const int word = is64 ? 8 : 4;
    const auto writeHeader = [&](int index, quint64 name, quint32 type, quint64 offset,
                                 quint64 size) {
        const quint64 at = elf.headerOffset(index);
        elf.patch(at, name, 4);
        elf.patch(at + 4, type, 4);
        // Name and type are four bytes each, and flags and address take one word each, so offset
        // and size follow. In ELF64 they land at 24 and 32, in ELF32 at 16 and 20.
        elf.patch(at + 8 + 2 * word, offset, word);
        elf.patch(at + 8 + 3 * word, size, word);
    };
    // Entry 0 stays all zeros as the null section.
    for (int i = 0; i < sections.size(); ++i)
        writeHeader(i + 1, nameOffsets[i], sections[i].Type, dataOffsets[i],
                    quint64(sections[i].Data.size()));
    writeHeader(count - 1, namesName, 3 /* STRTAB */, namesOffset, quint64(names.size()));
    return elf;
}
