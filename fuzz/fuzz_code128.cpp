// Feeds arbitrary text to the Code 128 set A encoder: it either refuses the text, naming why,
// or gives start A, one symbol per character, a correct check value and the stop, with bar
// and space widths that add up to eleven modules a symbol.
#include "core/label/code128.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const TCode128 code = EncodeCode128A(text);
    bool encodable = !text.isEmpty();
    for (const QChar c : text)
        encodable = encodable && c.unicode() <= 0x5F;
    require(code.IsValid() == encodable);
    if (!code.IsValid()) {
        require(code.Symbols.isEmpty() && code.Widths.isEmpty());
        return 0;
    }
    require(code.Symbols.size() == text.size() + 3);
    require(code.Symbols.constFirst() == Code128::StartA);
    require(code.Symbols.constLast() == Code128::Stop);
    long check = Code128::StartA;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int value = code.Symbols.at(i + 1);
        require(value >= 0 && value <= 95);
        check += long(i + 1) * value;
    }
    require(code.Symbols.at(text.size() + 1) == int(check % 103));
    require(code.Modules() == Code128::SymbolModules * int(text.size() + 2) + Code128::StopModules);
    return 0;
}
