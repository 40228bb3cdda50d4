/*
 * Converts a 48-bit MAC between a quint64 and text, the highest octet first both ways.
 */
#include "core/text/mactext.h"

using namespace Qt::StringLiterals;

QString MacToText(const QString &separator, quint64 value)
{
    QString text;
    // Shifts 40 down to 0 give six octets; bits above 47 are ignored. 0x0050C2123456 gives
    // "00:50:C2:12:34:56".
    for (int shift = 40; shift >= 0; shift -= 8) {
        if (shift != 40)
            text += separator;
        text += u"%1"_s.arg(uint((value >> shift) & 0xFF), 2, 16, QChar(u'0')).toUpper();
    }
    return text;
}

std::optional<quint64> MacFromText(const QString &text)
{
    QString digits = text;
    // Seventeen characters are twelve digits and separators at 2, 5, 8, 11 and 14; a separator
    // elsewhere leaves fewer than twelve digits after removal and is refused below.
    if (text.size() == 17) {
        const QChar separator = text.at(2);
        if (separator != u':' && separator != u'-' && separator != u'.')
            return std::nullopt;
        for (int i = 2; i < 17; i += 3) {
            if (text.at(i) != separator)
                return std::nullopt;
        }
        digits.remove(separator);
    }
    if (digits.size() != 12)
        return std::nullopt;
    quint64 mac = 0;
    for (const QChar c : digits) {
        const char16_t u = c.unicode();
        int value = 0;
        if (u >= u'0' && u <= u'9')
            value = u - u'0';
        else if (u >= u'a' && u <= u'f')
            value = u - u'a' + 10;
        else if (u >= u'A' && u <= u'F')
            value = u - u'A' + 10;
        else
            return std::nullopt;
        // Each digit adds four bits, so twelve fill exactly 48.
        mac = (mac << 4) | quint64(value);
    }
    return mac;
}
