#pragma once

#include <QString>

#include <stdexcept>

// A malformed dotted-decimal address; the message names the whole address text.
class TIPAddressError : public std::runtime_error
{
public:
    explicit TIPAddressError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }

    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// The n-th (1-based) piece of text cut at delimiter; empty when the text has fewer pieces.
QString ExtractPiece(const QString &text, int n, QChar delimiter);

// The four pieces of address, each left-padded with "0" to three characters (12 characters).
// Throws TIPAddressError on a piece that is empty, longer than three characters or has a
// leading zero, and on more than four pieces.
QString IPToTriplets(const QString &address);

// True when every character is an ASCII digit (also for the empty text).
bool IsDigits(const QString &text);

// Throws TIPAddressError when a triplet of the triplet form is not digits or above 255;
// address is the text the triplets came from, for the message.
void CheckTriplets(const QString &triplets, const QString &address);

// Throws TIPAddressError unless address is a dotted-decimal IPv4 address.
void CheckIPAddress(const QString &address);

// Octet 1..4 of address (0 for any other octet number), after CheckIPAddress.
int GetIPOctet(const QString &address, int octet);
