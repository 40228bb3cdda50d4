/*
 * Reads a CSV file's bytes into records. ReadCsv first drops a UTF-8 byte order mark. FirstNonUtf8
 * then finds where valid UTF-8 ends, and only the bytes before that point are decoded.
 * SplitRecords walks the decoded text one character at a time. It keeps a few flags for the
 * current field and reports the delimiter it chose through a reference. A fault is thrown as
 * TCsvFault from deep in the walk and caught in ReadCsv. The table then carries only the error and
 * no records.
 */
#include "core/files/csvreader.h"

using namespace Qt::StringLiterals;

namespace {

// Wraps the error in a type private to this file, so the catch in ReadCsv takes only faults thrown
// here.
struct TCsvFault
{
    TCsvError Error;
};

[[noreturn]] void Fail(int line, int column, const QString &message)
{
    throw TCsvFault{{line, column, message}};
}

// The offset of the first byte that is not part of well-formed UTF-8 (no overlong forms, no
// surrogates, nothing past U+10FFFF), or -1. Qt's decoder would replace such bytes silently.
qsizetype FirstNonUtf8(QByteArrayView data)
{
    const qsizetype size = data.size();
    qsizetype i = 0;
    while (i < size) {
        const auto lead = uchar(data[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        char32_t code = 0;
        char32_t least = 0;
        // Each lead byte sets the sequence length and the smallest code point that length may
        // carry. For example, C0 80 decodes to 0, which is below 0x80, so it is rejected as an
        // overlong form.
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1F;
            least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0F;
            least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07;
            least = 0x10000;
        } else {
            return i;
        }
        // A sequence cut off by the end of the data is reported at its lead byte.
        if (i + length > size)
            return i;
        for (int k = 1; k < length; ++k) {
            const auto next = uchar(data[i + k]);
            if ((next & 0xC0) != 0x80)
                return i;
            code = (code << 6) | (next & 0x3F);
        }
        // ED A0 80 decodes to D800 and fails as a surrogate; F4 90 80 80 decodes to 110000 and
        // fails as too large.
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return i;
        i += length;
    }
    return -1;
}

// Splits text into records. `cutShort` says the text ends where a byte that is not UTF-8 was;
// that is reported at the place it would have been read.
QList<TCsvRecord> SplitRecords(QStringView text, bool cutShort, QChar &delimiter)
{
    QList<TCsvRecord> records;
    TCsvRecord record;
    QString field;
    int line = 1;
    int fieldLine = 1;
    bool quotedField = false; // the field started with a quote
    bool inQuotes = false;
    bool closed = false; // past the field's closing quote
    bool anyText = false;
    delimiter = QChar();
    // Columns count the fields already closed in this record, so a fault in the third field reads
    // column 3.
    const auto column = [&] { return int(record.Fields.size()) + 1; };
    const auto endField = [&] {
        // A quoted field counts as text even when it is empty. A line holding only "" is therefore
        // kept as a record, while ",," is dropped.
        anyText = anyText || !field.isEmpty() || quotedField;
        record.Fields << field;
        record.Lines << fieldLine;
        field.clear();
        quotedField = closed = false;
    };
    const auto endRecord = [&] {
        endField();
        if (anyText) {
            records.append(record);
            // A header with no delimiter in it is a one-column file, and from then on ',' is the
            // delimiter.
            if (delimiter.isNull())
                delimiter = u',';
        } else if (records.isEmpty()) {
            // For example, ";;;" followed by "a,b" would otherwise lock ';' in place; the reset
            // lets the header choose ','.
            delimiter = QChar(); // a row of delimiters alone before the header decides nothing
        }
        record = {};
        anyText = false;
    };
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        const QChar c = text[i];
        const bool crlf = c == u'\r' && i + 1 < size && text[i + 1] == u'\n';
        if (inQuotes) {
            if (c == u'"' && i + 1 < size && text[i + 1] == u'"') {
                field += u'"';
                i += 2;
            } else if (c == u'"') {
                inQuotes = false;
                closed = true;
                ++i;
            } else {
                // A CR and an LF each add a line, but a CRLF is consumed in one step, so it counts
                // once. The field keeps the break exactly as written.
                if (c == u'\r' || c == u'\n')
                    ++line;
                if (crlf)
                    field += u"\r\n"_s;
                else
                    field += c;
                i += crlf ? 2 : 1;
            }
            continue;
        }
        // The delimiter can only be chosen before any record is kept, that is, in the header.
        // After that, the other character is plain text.
        if (delimiter.isNull() && records.isEmpty() && (c == u',' || c == u';'))
            delimiter = c;
        if (!delimiter.isNull() && c == delimiter) {
            endField();
            // Records where the next field starts, which differs from the previous field's line
            // after a multi-line quoted field.
            fieldLine = line;
            ++i;
        } else if (c == u'\r' || c == u'\n') {
            endRecord();
            fieldLine = ++line;
            i += crlf ? 2 : 1;
        } else if (closed) {
            Fail(line, column(), u"text after the closing quote of a field"_s);
        } else if (c == u'"') {
            // A quote is allowed only as a field's first character; "ab"c" fails here at the
            // second quote.
            if (!field.isEmpty())
                Fail(line, column(), u"a quote inside a field that is not quoted"_s);
            inQuotes = quotedField = true;
            ++i;
        } else {
            field += c;
            ++i;
        }
    }
    // This is checked first: the decoded text ends at the bad byte, so the fault's line and column
    // are where that byte would have been read.
    if (cutShort)
        Fail(line, column(), u"the text is not UTF-8"_s);
    // Reported at the line where the unclosed field began, not at the end of the file.
    if (inQuotes)
        Fail(fieldLine, column(), u"a quoted field is not closed"_s);
    // Closes a last record that has no final line break. After a trailing break, all three tests
    // are false, so no empty record is added.
    if (!field.isEmpty() || quotedField || !record.Fields.isEmpty())
        endRecord();
    return records;
}

} // namespace

TCsvTable ReadCsv(QByteArrayView data)
{
    // The UTF-8 byte order mark is dropped before validation, so it is not taken as text in the
    // first header field.
    if (data.startsWith("\xEF\xBB\xBF"))
        data = data.sliced(3);
    const qsizetype bad = FirstNonUtf8(data);
    const QString text = QString::fromUtf8(bad < 0 ? data : data.first(bad));
    TCsvTable table;
    QChar delimiter;
    try {
        table.Records = SplitRecords(text, bad >= 0, delimiter);
    } catch (const TCsvFault &fault) {
        // Records are left empty on error; whatever was split before the fault is discarded.
        table.Error = fault.Error;
        return table;
    }
    // When no record was kept, the table's default ',' stands.
    if (!delimiter.isNull())
        table.Delimiter = delimiter;
    return table;
}

QString FormatCsvError(const QString &file, const TCsvError &error)
{
    // For example "sites.csv:4:2: text after the closing quote of a field".
    return u"%1:%2:%3: %4"_s.arg(file).arg(error.Line).arg(error.Column).arg(error.Message);
}
