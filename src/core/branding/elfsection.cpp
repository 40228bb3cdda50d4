/*
 * Finds a named section in an ELF image held in memory and returns a view of it, without copying.
 * ReadElfSection checks the identification bytes and reads where the section-header table lies. It
 * then walks the headers through ElfImage, which decodes fields in the image's byte order and word
 * size. Names come from the section-name string table, and every offset taken from the image is
 * compared to its size before use.
 */
#include "core/branding/elfsection.h"

#include <QtEndian>

namespace {

constexpr quint32 SectionNoBits = 8; // SHT_NOBITS: occupies no space in the file
constexpr quint16 ExtendedIndex = 0xFFFF;

// The few section-header fields the lookup needs, widened to 64 bits so both classes share one
// type.
struct SectionHeader
{
    quint32 Name = 0;
    quint32 Type = 0;
    quint64 Offset = 0;
    quint64 Size = 0;
    quint32 Link = 0;
};

class ElfImage
{
public:
    ElfImage(QByteArrayView image, bool is64, bool littleEndian)
        : m_image(image), m_is64(is64), m_littleEndian(littleEndian)
    {
    }

    // Every read below is at an offset the caller has already checked against the image.
    template <typename T> T read(quint64 offset) const
    {
        const char *at = m_image.data() + offset;
        return m_littleEndian ? qFromLittleEndian<T>(at) : qFromBigEndian<T>(at);
    }
    quint64 readWord(quint64 offset) const
    {
        return m_is64 ? read<quint64>(offset) : read<quint32>(offset);
    }

    // The 64-bit reads reach byte 44 of the header and the 32-bit ones byte 28, both within the
    // smallest entry size accepted below.
    SectionHeader section(quint64 headerOffset) const
    {
        SectionHeader h;
        h.Name = read<quint32>(headerOffset);
        h.Type = read<quint32>(headerOffset + 4);
        if (m_is64) {
            h.Offset = read<quint64>(headerOffset + 24);
            h.Size = read<quint64>(headerOffset + 32);
            h.Link = read<quint32>(headerOffset + 40);
        } else {
            h.Offset = read<quint32>(headerOffset + 16);
            h.Size = read<quint32>(headerOffset + 20);
            h.Link = read<quint32>(headerOffset + 24);
        }
        return h;
    }

    std::optional<QByteArrayView> contents(const SectionHeader &h) const
    {
        const auto size = quint64(m_image.size());
        // A NOBITS section has a size but no bytes in the file. The size test is a subtraction so
        // that Offset + Size cannot wrap around.
        if (h.Type == SectionNoBits || h.Offset > size || h.Size > size - h.Offset)
            return std::nullopt;
        return m_image.sliced(qsizetype(h.Offset), qsizetype(h.Size));
    }

private:
    QByteArrayView m_image;
    bool m_is64;
    bool m_littleEndian;
};

} // namespace

std::optional<QByteArrayView> ReadElfSection(QByteArrayView image, QByteArrayView name)
{
    static constexpr char Magic[] = {'\x7f', 'E', 'L', 'F'};
    if (image.size() < 16 || !image.startsWith(QByteArrayView(Magic, sizeof Magic)))
        return std::nullopt;
    const char elfClass = image[4];
    const char byteOrder = image[5];
    if ((elfClass != 1 && elfClass != 2) || (byteOrder != 1 && byteOrder != 2))
        return std::nullopt;
    const bool is64 = elfClass == 2;
    const ElfImage elf(image, is64, byteOrder == 1);

    const auto imageSize = quint64(image.size());
    // The file header is 52 bytes in 32-bit images and 64 in 64-bit ones, so the field reads below
    // stay inside the image.
    if (imageSize < (is64 ? 64u : 52u))
        return std::nullopt;
    const quint64 tableOffset = elf.readWord(is64 ? 0x28 : 0x20);
    const quint64 entrySize = elf.read<quint16>(is64 ? 0x3A : 0x2E);
    quint64 count = elf.read<quint16>(is64 ? 0x3C : 0x30);
    quint64 namesIndex = elf.read<quint16>(is64 ? 0x3E : 0x32);

    if (tableOffset == 0 || entrySize < (is64 ? 64u : 40u) || tableOffset > imageSize ||
        imageSize - tableOffset < entrySize)
        return std::nullopt;
    // Section 0 carries the real count and name-table index when they do not fit 16 bits.
    const SectionHeader first = elf.section(tableOffset);
    if (count == 0)
        count = first.Size;
    if (namesIndex == ExtendedIndex)
        namesIndex = first.Link;
    // Bounding count by the headers that fit after tableOffset keeps every header read in the loop
    // inside the image.
    if (count > (imageSize - tableOffset) / entrySize || namesIndex >= count)
        return std::nullopt;

    const std::optional<QByteArrayView> names =
        elf.contents(elf.section(tableOffset + namesIndex * entrySize));
    if (!names)
        return std::nullopt;

    // Index 0 is the reserved null section, so the search starts at 1. The first header whose name
    // matches wins.
    for (quint64 i = 1; i < count; ++i) {
        const SectionHeader h = elf.section(tableOffset + i * entrySize);
        // A name offset past the string table, or a name without its terminator, skips that header
        // instead of ending the search.
        if (h.Name >= quint64(names->size()))
            continue;
        const QByteArrayView rest = names->sliced(h.Name);
        const qsizetype end = rest.indexOf('\0');
        if (end < 0 || rest.first(end) != name)
            continue;
        return elf.contents(h);
    }
    return std::nullopt;
}
