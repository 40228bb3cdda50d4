#pragma once

#include <QString>

// Fields as this program writes CSV, and the one rule that keeps a spreadsheet from running a
// text as a formula, with its reverse for reading the text back.

// One field: quoted, its quotes doubled, when it holds a comma, a quote or a line break.
// Texts a device reports about itself can start like a spreadsheet formula; `deviceText` marks
// them, and they are written through GuardedSpreadsheetText.
QString CsvField(const QString &text, bool deviceText = false);

// The text with an apostrophe before it when a spreadsheet would take it for a formula (it
// starts with = + - @, a tab or a carriage return), or when it starts with an apostrophe
// itself: otherwise such a text would lose its own apostrophe on the way back.
QString GuardedSpreadsheetText(const QString &text);

// The reverse: UnguardedSpreadsheetText(GuardedSpreadsheetText(t)) == t for every t.
QString UnguardedSpreadsheetText(const QString &field);
