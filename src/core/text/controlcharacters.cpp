/*
 * Replaces unsafe UTF-16 code units with U+FFFD one for one, so the text keeps its length; the
 * direction filter runs the control filter first.
 */
#include "core/text/controlcharacters.h"

QString ReplaceControlCharacters(QStringView text)
{
    QString result = text.toString();
    for (QChar &c : result) {
        const char16_t u = c.unicode();
        // 0x7f to 0x9f covers DEL and all of C1.
        if (u < 0x20 || (u >= 0x7f && u <= 0x9f))
            c = QChar(QChar::ReplacementCharacter);
    }
    return result;
}

QString ReplaceControlAndDirectionCharacters(QStringView text)
{
    QString result = ReplaceControlCharacters(text);
    for (QChar &c : result) {
        const char16_t u = c.unicode();
        if ((u >= 0x202a && u <= 0x202e) || (u >= 0x2066 && u <= 0x2069))
            c = QChar(QChar::ReplacementCharacter);
    }
    return result;
}
