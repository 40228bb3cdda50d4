#pragma once

#include <QFile>
#include <QLockFile>
#include <QString>

#include <chrono>
#include <optional>

// The lock that programs sharing one file take around each change of it: a lock file beside it
// ("<file>.lock"), which works on a network share as well as on a local disk. A program that
// finds the lock taken waits a little, then gives up with a message naming the lock file, which
// a crashed program may have left behind.
//
// In a folder where this user may not create files, no lock file can be made; the file itself
// is then locked (a file lock, where the system has one).
class TFileLock
{
public:
    static constexpr std::chrono::milliseconds DefaultWait{5000};

    // `what` names the file for the user: "MAC log", "site".
    TFileLock(const QString &fileName, const QString &what,
              std::chrono::milliseconds wait = DefaultWait);
    ~TFileLock();
    TFileLock(const TFileLock &) = delete;
    TFileLock &operator=(const TFileLock &) = delete;

    // Takes the lock; the error to show when it cannot.
    std::optional<QString> Acquire();

    static QString LockFileName(const QString &fileName);

private:
    std::optional<QString> LockFileItself();

    QString m_fileName;
    QString m_what;
    std::chrono::milliseconds m_wait;
    QLockFile m_lockFile;
    QFile m_file;
    bool m_fileLocked = false;
};
