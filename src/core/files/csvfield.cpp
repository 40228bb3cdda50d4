#include "core/files/csvfield.h"

using namespace Qt::StringLiterals;

namespace {

// OWASP's list of first characters that make a spreadsheet read a formula, and the apostrophe
// that the guard itself puts first.
bool NeedsGuard(QStringView text)
{
    static constexpr QStringView Starts = u"=+-@\t\r'";
    return !text.isEmpty() && Starts.contains(text.front());
}

} // namespace

QString GuardedSpreadsheetText(const QString &text)
{
    return NeedsGuard(text) ? u'\'' + text : text;
}

QString UnguardedSpreadsheetText(const QString &field)
{
    if (field.startsWith(u'\'') && NeedsGuard(QStringView(field).sliced(1)))
        return field.mid(1);
    return field;
}

QString CsvField(const QString &text, bool deviceText)
{
    QString field = deviceText ? GuardedSpreadsheetText(text) : text;
    if (field.contains(u',') || field.contains(u'"') || field.contains(u'\n') ||
        field.contains(u'\r')) {
        field.replace(u"\""_s, u"\"\""_s);
        field = u'"' + field + u'"';
    }
    return field;
}
