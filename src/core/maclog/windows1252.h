#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// The MAC log is shared with users of the Windows tool, which reads and writes it in the
// Windows Latin-1 code page (1252). Qt only reaches that code page through ICU, whose
// substitute for an unmappable character is the control byte 0x1A; a log line must never hold
// a control byte, so the 27 characters that differ from Latin-1 are mapped here.

// The text with every character the log cannot hold replaced by '?': control characters
// (which would break a line in two or hide in it) and anything outside the code page.
// Every character of the result is one byte of the code page.
QString LogSafeText(QStringView text);

// Encodes text made by LogSafeText; any other character becomes '?'.
QByteArray ToWindows1252(QStringView text);
