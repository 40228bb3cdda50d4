#include "core/maclog/windows1252.h"

#include <QList>

#include <optional>

namespace {

// Unicode of the bytes 0x80..0x9F; 0 where the code page leaves the byte undefined.
constexpr char16_t HighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

std::optional<char> ByteOf(char32_t c)
{
    // Control characters of both blocks (C0, DEL, C1) are never written.
    if (c < 0x20 || (c >= 0x7F && c < 0xA0))
        return std::nullopt;
    if (c <= 0xFF)
        return char(c);
    for (int i = 0; i < 32; ++i) {
        if (HighControls[i] != 0 && HighControls[i] == c)
            return char(0x80 + i);
    }
    return std::nullopt;
}

} // namespace

QString LogSafeText(QStringView text)
{
    // Code point by code point, so that a character outside the basic plane (two UTF-16 units)
    // becomes one '?', and a lone surrogate one too.
    QString result;
    result.reserve(text.size());
    for (const char32_t c : text.toUcs4())
        result += ByteOf(c) ? QChar(char16_t(c)) : QChar(u'?');
    return result;
}

QByteArray ToWindows1252(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const char32_t c : text.toUcs4())
        bytes += ByteOf(c).value_or('?');
    return bytes;
}
