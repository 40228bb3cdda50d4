#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

struct TestSection
{
    QByteArray Name;
    QByteArray Data;
    quint32 Type = 1; // PROGBITS
};

struct TestElf
{
    QByteArray Image;
    quint64 TableOffset = 0; // section header table
    quint64 EntrySize = 0;
    bool Is64 = true;
    bool LittleEndian = true;

    // File offset of a field of section header `index`, fields counted as in the ELF layout.
    quint64 headerOffset(int index) const { return TableOffset + quint64(index) * EntrySize; }
    void patch(quint64 offset, quint64 value, int bytes);
};

// A minimal ELF file: the null section, `sections` (indices 1..n), then ".shstrtab".
TestElf MakeTestElf(const QList<TestSection> &sections, bool is64 = true, bool littleEndian = true);
