#pragma once

#include <QString>
#include <QStringView>

// Text that came from a device or a server (names, list lines, replies, error packets) may hold
// terminal escapes or line breaks. Before it is printed or shown, every control character (C0,
// DEL, C1) becomes U+FFFD, so that a device can neither retitle nor clear the user's terminal,
// nor forge a line of output.
QString ReplaceControlCharacters(QStringView text);
// The same, and each direction embedding, override or isolate becomes U+FFFD too: a text shown
// among others ("exe.<RLO>fdp" read as "pdf.exe") must not turn around what follows it.
QString ReplaceControlAndDirectionCharacters(QStringView text);
