/*
 * Guards a MAC log with a lock file named after it plus ".lock", waiting up to m_wait for it.
 * Acquire returns nothing once the lock is held, otherwise a message for the user. If the log
 * exists but the lock file's folder cannot be written, Acquire falls back, on Unix, to an
 * exclusive flock on the log itself. The destructor releases that flock.
 */
#include "core/maclog/maclogfilelock.h"

#include "core/logging/logcategories.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#ifdef Q_OS_UNIX
#include <sys/file.h>
#endif

using namespace Qt::StringLiterals;

TMacLogLock::TMacLogLock(const QString &logFileName, std::chrono::milliseconds wait)
    : m_logFileName(logFileName), m_wait(wait), m_lockFile(LockFileName(logFileName)),
      m_log(logFileName)
{
}

TMacLogLock::~TMacLogLock()
{
#ifdef Q_OS_UNIX
    // Only LockLogItself sets m_logLocked, so the flock is undone only when that fallback took it.
    if (m_logLocked)
        ::flock(m_log.handle(), LOCK_UN);
#endif
}

QString TMacLogLock::LockFileName(const QString &logFileName)
{
    return logFileName + u".lock"_s;
}

std::optional<QString> TMacLogLock::Acquire()
{
    const QString lockName = QDir::toNativeSeparators(LockFileName(m_logFileName));
    // Tries for up to m_wait before giving up.
    if (m_lockFile.tryLock(m_wait))
        return std::nullopt;
    switch (m_lockFile.error()) {
    case QLockFile::LockFailedError:
        // With a wait of 5000 ms, the seconds read "5"; 2500 ms gives "2.5".
        return u"The MAC log \"%1\" is in use by another program: its lock \"%2\" was not "
               u"released within %3 seconds. Try again; if no other program is logging, delete "
               u"the lock file."_s.arg(m_logFileName, lockName)
                   .arg(m_wait.count() / 1000.0);
    case QLockFile::PermissionError:
        // The fallback needs an existing log to lock, and is used only when no lock file can be
        // written beside it.
        if (QFileInfo(m_logFileName).isFile() &&
            !QFileInfo(QFileInfo(lockName).path()).isWritable())
            return LockLogItself();
        return u"The MAC log \"%1\" cannot be locked: the lock file \"%2\" cannot be created "
               u"(permission denied)."_s.arg(m_logFileName, lockName);
    default:
        return u"The MAC log \"%1\" cannot be locked: the lock file \"%2\" cannot be "
               u"created."_s.arg(m_logFileName, lockName);
    }
}

std::optional<QString> TMacLogLock::LockLogItself()
{
    qCDebug(lcMacLog) << "No lock file can be made beside" << m_logFileName
                      << "; locking the log itself";
#ifdef Q_OS_UNIX
    // Opening read-only is enough, because flock locks the open handle.
    if (!m_log.open(QIODevice::ReadOnly))
        return u"The MAC log \"%1\" cannot be read: %2"_s.arg(m_logFileName, m_log.errorString());
    const QDeadlineTimer deadline(m_wait);
    // A non-blocking attempt is retried every 20 ms until the deadline runs out.
    while (::flock(m_log.handle(), LOCK_EX | LOCK_NB) != 0) {
        if (deadline.hasExpired())
            return u"The MAC log \"%1\" is in use by another program: its lock was not released "
                   u"within %2 seconds."_s.arg(m_logFileName)
                       .arg(m_wait.count() / 1000.0);
        QThread::msleep(20);
    }
    m_logLocked = true;
#endif
    return std::nullopt;
}
