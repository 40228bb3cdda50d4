/*
 * Guards a shared file for the length of one change. Acquire first tries a lock file beside the
 * target, waiting up to m_wait. If the lock file's folder cannot be written and the target exists,
 * it falls back on Unix to an flock on the target itself. Each failure becomes a message for the
 * user. The lock is held until the object is destroyed.
 */
#include "core/files/filelock.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#ifdef Q_OS_UNIX
#include <sys/file.h>
#endif

using namespace Qt::StringLiterals;

TFileLock::TFileLock(const QString &fileName, const QString &what, std::chrono::milliseconds wait)
    : m_fileName(fileName), m_what(what), m_wait(wait), m_lockFile(LockFileName(fileName)),
      m_file(fileName)
{
}

TFileLock::~TFileLock()
{
#ifdef Q_OS_UNIX
    // Only the flock fallback needs releasing here; the QLockFile member releases its own lock
    // when it is destroyed.
    if (m_fileLocked)
        ::flock(m_file.handle(), LOCK_UN);
#endif
}

QString TFileLock::LockFileName(const QString &fileName)
{
    return fileName + u".lock"_s;
}

std::optional<QString> TFileLock::Acquire()
{
    const QString lockName = QDir::toNativeSeparators(LockFileName(m_fileName));
    const QString shown = QDir::toNativeSeparators(m_fileName);
    if (m_lockFile.tryLock(m_wait))
        return std::nullopt;
    switch (m_lockFile.error()) {
    case QLockFile::LockFailedError:
        // The wait is shown in seconds, so the default 5000 ms reads as "5 seconds".
        return u"The %1 \"%2\" is in use by another program: its lock \"%3\" was not released "
               u"within %4 seconds. Try again; if no other program is using it, delete the lock "
               u"file."_s.arg(m_what, shown, lockName)
                   .arg(m_wait.count() / 1000.0);
    case QLockFile::PermissionError:
        // The fallback is taken only when the target already exists and the lock file's folder is
        // not writable. A missing file, or a permission fault of some other cause, gets the plain
        // message.
        if (QFileInfo(m_fileName).isFile() && !QFileInfo(QFileInfo(lockName).path()).isWritable())
            return LockFileItself();
        return u"The %1 \"%2\" cannot be locked: the lock file \"%3\" cannot be created "
               u"(permission denied)."_s.arg(m_what, shown, lockName);
    default:
        return u"The %1 \"%2\" cannot be locked: the lock file \"%3\" cannot be created."_s.arg(
            m_what, shown, lockName);
    }
}

std::optional<QString> TFileLock::LockFileItself()
{
#ifdef Q_OS_UNIX
    const QString shown = QDir::toNativeSeparators(m_fileName);
    // flock needs an open handle, and read-only access is enough to take an exclusive lock.
    if (!m_file.open(QIODevice::ReadOnly))
        return u"The %1 \"%2\" cannot be read: %3"_s.arg(m_what, shown, m_file.errorString());
    const QDeadlineTimer deadline(m_wait);
    // Non-blocking tries are polled every 20 ms, so the wait can end at the deadline with a
    // message instead of hanging.
    while (::flock(m_file.handle(), LOCK_EX | LOCK_NB) != 0) {
        if (deadline.hasExpired())
            return u"The %1 \"%2\" is in use by another program: its lock was not released "
                   u"within %3 seconds."_s.arg(m_what, shown)
                       .arg(m_wait.count() / 1000.0);
        QThread::msleep(20);
    }
    // Marks the flock for the destructor to release. On systems without flock, the code reaches
    // the return with no lock taken.
    m_fileLocked = true;
#endif
    return std::nullopt;
}
