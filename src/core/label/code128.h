#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// Code 128 in code set A only. Set A holds the ASCII characters 0 to 95: upper-case letters,
// digits, punctuation and the control characters, no lower case. A symbol always starts in
// set A and never shifts, so a reader sees exactly the set the label asks for; the barcode
// libraries of the platform choose the set themselves.
namespace Code128 {
inline constexpr int StartA = 103;
inline constexpr int Stop = 106;
inline constexpr int SymbolModules = 11;
inline constexpr int StopModules = 13;
inline constexpr int SymbolCount = 107;

// The bar and space widths of a symbol value, in modules, bar first: six for 0 to 105, seven
// for the stop.
QList<int> Pattern(int value);
} // namespace Code128

struct TCode128
{
    QList<int> Symbols; // start A, one value per character, the check value, stop
    QList<int> Widths;  // bar, space, bar, ... in modules, the quiet zones not included
    QString Error;      // set, with the rest empty, when set A cannot encode the text

    bool IsValid() const { return Error.isEmpty(); }
    int Modules() const;
};

TCode128 EncodeCode128A(QStringView text);
