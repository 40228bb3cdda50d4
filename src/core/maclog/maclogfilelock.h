#pragma once

#include <QFile>
#include <QLockFile>
#include <QString>

#include <chrono>
#include <optional>

// The lock that programs sharing one MAC log take around each addition: a lock file beside the
// log ("<log>.lock"), which works on a network share as well as on a local disk. A program
// that finds the lock taken waits a little, then gives up with a message naming the lock file,
// which a crashed program may have left behind.
//
// In a folder where this user may not create files, no lock file can be made; the log itself
// is then locked (a file lock, where the system has one).
class TMacLogLock
{
public:
    static constexpr std::chrono::milliseconds DefaultWait{5000};

    explicit TMacLogLock(const QString &logFileName, std::chrono::milliseconds wait = DefaultWait);
    ~TMacLogLock();
    TMacLogLock(const TMacLogLock &) = delete;
    TMacLogLock &operator=(const TMacLogLock &) = delete;

    // Takes the lock; the error to show when it cannot.
    std::optional<QString> Acquire();

    static QString LockFileName(const QString &logFileName);

private:
    std::optional<QString> LockLogItself();

    QString m_logFileName;
    std::chrono::milliseconds m_wait;
    QLockFile m_lockFile;
    QFile m_log;
    bool m_logLocked = false;
};
