/*
 * Checks a name character by character and reports the first problem met: a C0 or C1 control
 * character, or one beyond Latin-1.
 */
#include "core/transfer/sentname.h"

using namespace Qt::StringLiterals;

QString SentNameProblem(const QString &name)
{
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() <= 0x9f))
            return u"it holds a control character"_s;
        if (c.unicode() > 0xff)
            return u"the device's code page (Latin-1) cannot write it"_s;
    }
    return {};
}
