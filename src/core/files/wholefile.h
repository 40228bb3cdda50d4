#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// Replaces the file at path with contents, whole or not at all, and returns why it could not
// (the system's reason, without the file's name) or nothing when it was written.
//
// The new file is written aside and renamed over the old one once every byte has been flushed,
// so a full disk leaves the old file as it was. A file that exists keeps its permissions and,
// where the system lets this program give it away, its owner and group. When the folder takes
// no new file, or the file belongs to someone the program cannot give a file to (a log shared
// on a network drive), the file is rewritten in place instead; a failed write then puts the old
// bytes back. What is no regular file (a named pipe, /dev/null) is written into as it is.
std::optional<QString> WriteWholeFile(const QString &path, const QByteArray &contents);

// Called with the old contents just before a file is rewritten in place, where a crash would
// leave it cut; a reason it returns stops the write, and the file keeps its old contents.
using TBeforeInPlace = std::function<std::optional<QString>(const QByteArray &old)>;
std::optional<QString> WriteWholeFile(const QString &path, const QByteArray &contents,
                                      const TBeforeInPlace &beforeInPlace);
