/*
 * Encodes text as a Code 128 barcode in character set A. The symbol list is the start symbol, one
 * value per character, a check symbol and the stop symbol. Each symbol is then expanded into its
 * bar and space widths through Code128::Pattern. A character set A cannot hold stops the encoding
 * with an error and leaves both lists empty. Modules sums the widths to give the barcode's full
 * width in narrowest units.
 */
#include "core/label/code128.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

// The widths of each symbol value, bar first; the stop has a seventh, the final bar.
constexpr std::array<const char *, Code128::SymbolCount> Patterns = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312",  "132212",
    "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122",  "123221",
    "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122",  "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123",  "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331",  "132131",
    "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311",  "213131",
    "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411",  "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412",  "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",  "111242",
    "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211",  "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113",  "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
};

// The check symbol is the weighted sum of the symbol values, taken modulo this.
constexpr int CheckModulus = 103;

// Set A: space to underscore are values 0 to 63, the control characters 64 to 95.
int SetAValue(char16_t c)
{
    // For example, 'A' (0x41) gives 33 and space gives 0.
    if (c >= 0x20 && c <= 0x5F)
        return c - 0x20;
    // For example, a tab (0x09) gives 73.
    if (c < 0x20)
        return c + 64;
    // Lowercase letters and anything above 0x5F fall outside set A.
    return -1;
}

} // namespace

QList<int> Code128::Pattern(int value)
{
    QList<int> widths;
    // A value outside the table yields no widths rather than a read past its end.
    if (value < 0 || value >= SymbolCount)
        return widths;
    // Each digit is one width, so a symbol gives six entries and the stop gives seven.
    for (const char *w = Patterns[size_t(value)]; *w; ++w)
        widths.append(*w - '0');
    return widths;
}

int TCode128::Modules() const
{
    int modules = 0;
    for (const int w : Widths)
        modules += w;
    return modules;
}

TCode128 EncodeCode128A(QStringView text)
{
    TCode128 code;
    if (text.isEmpty()) {
        code.Error = u"There is no text to encode as a barcode."_s;
        return code;
    }
    code.Symbols.append(Code128::StartA);
    // The start symbol enters the check with weight 1. Each character's weight is its 1-based
    // position.
    int check = Code128::StartA;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int value = SetAValue(text[i].unicode());
        if (value < 0) {
            // The list is cleared so a failed code carries neither symbols nor widths, since the
            // widths are only built after the loop.
            code.Symbols.clear();
            // One multi-argument call: a text holding "%2" must not be replaced in turn.
            code.Error =
                u"Code 128 set A cannot encode the character \"%1\" (position %2) of "
                u"\"%3\"."_s.arg(QString(text[i]), QString::number(i + 1), text.toString());
            return code;
        }
        code.Symbols.append(value);
        // Reducing the weight and the running sum at each step keeps int from overflowing on long
        // texts. For "AB" the check is (StartA + 1·33 + 2·34) mod 103, which is (StartA + 101) mod
        // 103.
        check += int((i + 1) % CheckModulus) * value;
        check %= CheckModulus;
    }
    code.Symbols.append(check);
    code.Symbols.append(Code128::Stop);
    for (const int symbol : std::as_const(code.Symbols))
        code.Widths.append(Code128::Pattern(symbol));
    return code;
}
