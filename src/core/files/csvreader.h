#pragma once

#include <QByteArrayView>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Records of a CSV file, read by one set of rules for every CSV file the program takes in.
//
// - A UTF-8 byte order mark is skipped; any other byte that is not UTF-8 is an error.
// - CRLF, LF and a lone CR each end a record, inside a quoted field as much as outside it, so
//   that line numbers match what an editor shows.
// - A field that starts with a quote is quoted (RFC 4180): it may hold delimiters, line breaks
//   and quotes written twice (""); text after its closing quote is an error, and so is a quote
//   inside a field that does not start with one.
// - The delimiter is ',' or ';', whichever the header line (the first record) uses first;
//   a spreadsheet in a locale whose decimal mark is the comma saves with ';'.
// - A blank line is no record, nor is a line of delimiters alone (an empty spreadsheet row).

// A fault and its place: the line counts from 1, the column counts fields from 1, as a
// spreadsheet numbers its columns. The caller names the file.
struct TCsvError
{
    int Line = 0;
    int Column = 0;
    QString Message;
};

struct TCsvRecord
{
    QStringList Fields;
    QList<int> Lines; // the line on which each field starts
    int Line() const { return Lines.value(0); }
};

struct TCsvTable
{
    QList<TCsvRecord> Records; // the header first; none for a blank file
    QChar Delimiter = u',';
    std::optional<TCsvError> Error; // the first fault; then there are no records
};

TCsvTable ReadCsv(QByteArrayView data);

// "FILE:LINE:COLUMN: message".
QString FormatCsvError(const QString &file, const TCsvError &error);
