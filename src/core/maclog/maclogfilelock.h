#pragma once

#include "core/files/filelock.h"

// The lock of a MAC log that several programs add labels to.
class TMacLogLock : public TFileLock
{
public:
    explicit TMacLogLock(const QString &logFileName, std::chrono::milliseconds wait = DefaultWait)
        : TFileLock(logFileName, QStringLiteral("MAC log"), wait)
    {
    }
};
