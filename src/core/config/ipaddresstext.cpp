/*
 * Validates dotted-decimal IPv4 text in two passes. IPToTriplets first checks the shape and turns
 * the address into a twelve-character triplet form. CheckTriplets then checks that each triplet is
 * digits and no more than 255. CheckIPAddress and GetIPOctet run both passes in that order. Every
 * failure throws TIPAddressError with the whole address text in its message.
 */
#include "core/config/ipaddresstext.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int PieceCount = 4;
constexpr int TripletLength = 3;

[[noreturn]] void raise(const QString &format, const QString &address)
{
    throw TIPAddressError(format.arg(address));
}

QStringView triplet(const QString &triplets, int n)
{
    // Triplet n starts at (n - 1) * 3: in "192168000001", triplet 3 is "000".
    return QStringView(triplets).mid((n - 1) * TripletLength, TripletLength);
}

} // namespace

QString ExtractPiece(const QString &text, int n, QChar delimiter)
{
    QStringView rest(text);
    for (int count = 1; count <= n; ++count) {
        const qsizetype cut = rest.indexOf(delimiter);
        const QStringView piece = cut < 0 ? rest : rest.first(cut);
        if (count == n)
            return piece.toString();
        if (cut < 0)
            return {};
        rest = rest.sliced(cut + 1);
    }
    return {};
}

QString IPToTriplets(const QString &address)
{
    const QString shapeError =
        u"IPAddress must include 4 pieces of length 1..3. IPAddressString[%1]"_s;
    QString result;
    result.reserve(PieceCount * TripletLength);
    for (int n = 1; n <= PieceCount; ++n) {
        const QString piece = ExtractPiece(address, n, u'.');
        if (piece.isEmpty() || piece.size() > TripletLength)
            raise(shapeError, address);
        if (piece.size() > 1 && piece.startsWith(u'0'))
            raise(u"Leading zero not allowed. IPAddressString[%1]"_s, address);
        result += piece.rightJustified(TripletLength, u'0');
    }
    // A fifth piece would otherwise be dropped without a word.
    if (address.count(u'.') >= PieceCount)
        raise(shapeError, address);
    return result;
}

bool IsDigits(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

void CheckTriplets(const QString &triplets, const QString &address)
{
    for (int n = 1; n <= PieceCount; ++n) {
        const QString piece = triplet(triplets, n).toString();
        if (!IsDigits(piece))
            throw TIPAddressError(u"%1. IPAddressString[%2]"_s.arg(
                u"IP Address contains illegal symbols"_s, address));
        // Each triplet is three digits at this point, so toInt reads it whole: "256" is refused
        // and "255" passes.
        if (piece.toInt() > 255)
            raise(u"Triplets must be of range 0..255  IPAddressString[%1]"_s, address);
    }
}

void CheckIPAddress(const QString &address)
{
    CheckTriplets(IPToTriplets(address), address);
}

int GetIPOctet(const QString &address, int octet)
{
    const QString triplets = IPToTriplets(address);
    CheckTriplets(triplets, address);
    // The octet number is checked only after the address is validated, so a bad address throws
    // even for octet 0.
    if (octet < 1 || octet > PieceCount)
        return 0;
    return triplet(triplets, octet).toInt();
}
