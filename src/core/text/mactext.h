#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// MAC addresses as text, one rule for every file and argument that names one.

// Six two-digit upper-case hexadecimal octets joined by separator ("00:50:C2:12:34:56").
QString MacToText(const QString &separator, quint64 value);

// The MAC address of "00:50:C2:12:34:56", "00-50-c2-12-34-56", "00.50.C2.12.34.56" (one
// separator throughout) or the twelve digits alone ("0050C2123456"); nothing for any other text.
std::optional<quint64> MacFromText(const QString &text);
