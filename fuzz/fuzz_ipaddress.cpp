// Feeds arbitrary text to the address checks: they either throw TIPAddressError or accept an
// address that reads back exactly as four octets of 0..255.
#include "core/config/ipaddresstext.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the piece for ExtractPiece, the rest is the text.
    const int piece = static_cast<int8_t>(data[0]);
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1),
                                           static_cast<qsizetype>(size - 1));

    const QString extracted = ExtractPiece(text, piece, u'.');
    require(!extracted.contains(u'.') && extracted.size() <= text.size());

    bool valid = true;
    try {
        CheckIPAddress(text);
    } catch (const TIPAddressError &error) {
        valid = false;
        require(error.message().endsWith(u"["_s + text + u"]"_s));
    }

    QStringList octets;
    for (int n = 0; n <= 5; ++n) {
        try {
            const int octet = GetIPOctet(text, n);
            require(valid && octet >= 0 && octet <= 255 && ((n >= 1 && n <= 4) || octet == 0));
            if (n >= 1 && n <= 4)
                octets << QString::number(octet);
        } catch (const TIPAddressError &) {
            require(!valid);
        }
    }
    if (valid) {
        require(IPToTriplets(text).size() == 12);
        require(octets.join(u'.') == text);
    }
    return 0;
}
