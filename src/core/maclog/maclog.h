#pragma once

#include "core/devices/deviceinfo.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

// The MAC log: a text file in the Windows Latin-1 code page with CR LF line ends, a header, a
// line of hyphens and one fixed-column line per labelled device, oldest first. A MAC address
// is logged once; lines are never changed or removed.

inline constexpr char MacLogHeader[] =
    "Adresse MAC       | Date                | Type                             | FirmWare ";
inline constexpr int MacLogHyphens = 86;
inline constexpr int MacLogLineWidth = 87;

// The warning for an address that is in the log already.
QString MacAlreadyLoggedText();

enum class TMacLogOutcome
{
    Added,
    AlreadyLogged, // the log holds the address already and was left as it was
    Failed         // the log was left as it was; Error says why
};

struct TMacLogResult
{
    TMacLogOutcome Outcome = TMacLogOutcome::Failed;
    QString Error;
};

// The log's date and time: the locale's short date, a space and the time with seconds without
// a time-zone name; just the date when the time is exactly 00:00:00.
QString MacLogDateTime(const QDateTime &when, const QLocale &locale = QLocale::system());

// One device line: MAC from column 1, "| " and the date from 19, "| " and the type name from
// 41, "| v" and the firmware from 76, each field overwriting what the one before ran into.
// At least 87 characters; a long firmware text makes it longer.
QString MacLogLine(const QString &mac, const QString &when, const QString &typeName,
                   const QString &firmware);

// The lines of a log file as the bytes between line ends (CR LF, LF or a lone CR); a last line
// without a line end counts.
QList<QByteArray> SplitMacLogLines(const QByteArray &contents);

// Why the bytes of a log file are not a log this program may rewrite: a UTF-16 or UTF-32
// byte-order mark, or NUL bytes (the file was saved in another encoding, and a rewrite in the
// Windows code page would garble it). Nothing when they are; a UTF-8 mark is fine.
std::optional<QString> MacLogEncodingProblem(const QByteArray &contents);

// Adds the device's line to the log at fileName, creating the file when it does not exist.
// Reading, the duplicate check and writing run under a lock beside the log (TMacLogLock), so
// programs on several stations can share one log. The file is replaced whole (WriteWholeFile):
// it is either the old log or the new one, never a cut one. A log in another encoding is
// refused and left as it was.
TMacLogResult AddMacToLog(const QString &fileName, const TInfo &device,
                          const QDateTime &when = QDateTime::currentDateTime(),
                          const QLocale &locale = QLocale::system());
