/*
 * Gives gtest printers for Qt strings, so failing expectations show the text in quotes.
 */
#pragma once

#include <QString>
#include <QStringView>

#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(QStringView text, std::ostream *os)
{
    PrintTo(text.toString(), os);
}
