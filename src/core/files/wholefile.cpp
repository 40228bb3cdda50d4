#include "core/files/wholefile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// Writes every byte and flushes them: QSaveFile::commit renames over the old file even when its
// own final flush fails (Qt 6.4), and a full disk would then leave a cut file. The file is opened
// unbuffered: a write cut short (a file size limit) carries no error of its own, the write of the
// rest fails with the cause.
bool WriteAll(QFileDevice &file, const QByteArray &contents)
{
    qint64 written = 0;
    while (written < contents.size()) {
        const qint64 now = file.write(contents.constData() + written, contents.size() - written);
        if (now <= 0)
            return false;
        written += now;
    }
    return file.flush();
}

// Rewrites an existing file in place. Opened without truncating, so a failure can restore the
// old bytes over the blocks they held before.
std::optional<QString> WriteInPlace(const QString &path, const QByteArray &contents,
                                    const TBeforeInPlace &beforeInPlace)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return file.errorString();
    const QByteArray old = file.readAll();
    if (beforeInPlace) {
        if (auto refused = beforeInPlace(old))
            return refused;
    }
    if (!file.seek(0))
        return file.errorString();
    if (WriteAll(file, contents) && file.resize(contents.size()))
        return std::nullopt;
    const QString reason = file.errorString();
    if (file.seek(0))
        WriteAll(file, old);
    file.resize(old.size());
    return reason;
}

// Writes into what is no regular file (a named pipe a reader waits on, /dev/null): a file
// renamed over it would put a regular file in its place and the reader would get nothing.
std::optional<QString> WriteThrough(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !WriteAll(file, contents))
        return file.errorString();
    return std::nullopt;
}

#ifdef Q_OS_UNIX
// Gives the file written aside the old file's mode, owner and group. False when the owner or
// group cannot be given (only the superuser can give a file away).
bool TakeOverOwnership(QSaveFile &file, const struct stat &old)
{
    const int fd = file.handle();
    if (fd < 0)
        return false;
    if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
        ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}
#endif

} // namespace

std::optional<QString> WriteWholeFile(const QString &path, const QByteArray &contents)
{
    return WriteWholeFile(path, contents, {});
}

std::optional<QString> WriteWholeFile(const QString &path, const QByteArray &contents,
                                      const TBeforeInPlace &beforeInPlace)
{
    const QFileInfo target(path);
    if (target.exists() && !target.isFile() && !target.isDir())
        return WriteThrough(path, contents);
    const bool exists = target.isFile();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        // A folder where this user may not create files, holding a file this user may write.
        if (exists && QFileInfo(path).isWritable())
            return WriteInPlace(path, contents, beforeInPlace);
        return file.errorString();
    }
#ifdef Q_OS_UNIX
    struct stat old
    {
    };
    if (exists && ::stat(QFile::encodeName(path).constData(), &old) == 0 &&
        !TakeOverOwnership(file, old)) {
        file.cancelWriting();
        return WriteInPlace(path, contents, beforeInPlace);
    }
#endif
    if (!WriteAll(file, contents)) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}
