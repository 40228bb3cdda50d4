/*
 * Holds the device error texts in code order and fills the one "%s" placeholder in each.
 */
#include "core/branding/messagetable.h"


using namespace Qt::StringLiterals;

const std::array<QStringView, MessageCount> MessageTable = {
    u"Device not responding",
    u"File %s not found!",
    u"Transfert Error: %s",
    u"Verify Error",
    u"Config file not compatible with destination device",
    u"Connection Error: %s",
    u"%s : Logins must be different!",
    u"File must be *.image.bin or *.rom.bin",
    u"File must be *.bin",
    u"File must be *.bin or *.cfg",
    u"File must be *.zip or *.gz",
};

QString FormatDeviceError(int code, const QString &arg)
{
    if (code < 0 || code >= MessageCount) {
        const QString text = u"Unknown device error %1"_s.arg(code);
        if (arg.isEmpty())
            return text;
        return text + u": "_s + arg;
    }
    QString text = MessageTable[size_t(code)].toString();
    // Only the first "%s" is replaced. Code 2 with "timeout" gives "Transfert Error: timeout";
    // code 11 with "x" gives "Unknown device error 11: x".
    const qsizetype at = text.indexOf(u"%s"_s);
    if (at >= 0)
        text.replace(at, 2, arg);
    return text;
}
