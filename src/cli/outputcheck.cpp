/*
 * Wraps standard output in an unbuffered device that writes straight to the descriptor and keeps
 * the reason for its first failure. After that failure every write fails. The reason can be said
 * on stderr at the moment it happens, or left for the caller to report at exit.
 */
#include "cli/outputcheck.h"

#include <cstdio>

using namespace Qt::StringLiterals;

TCheckedOutput::TCheckedOutput()
{
    // Written straight to the descriptor: no buffer of the C library hides an error until exit.
    if (!m_file.open(fileno(stdout), QIODevice::WriteOnly | QIODevice::Unbuffered,
                     QFileDevice::DontCloseHandle))
        m_problem = m_file.errorString();
    // Opened even when the file failed to open, so that writes reach writeData and fail there with
    // the kept reason.
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 TCheckedOutput::readData(char *, qint64)
{
    // Output only: every read fails.
    return -1;
}

qint64 TCheckedOutput::writeData(const char *data, qint64 size)
{
    if (m_problem)
        return -1;
    qint64 written = 0;
    // Partial writes are continued from where they stopped, until all bytes are out or a write
    // returns zero or less.
    while (written < size) {
        const qint64 now = m_file.write(data + written, size - written);
        if (now <= 0) {
            m_problem = m_file.errorString().isEmpty() ? u"write error"_s : m_file.errorString();
            if (m_sayAtOnce) {
                std::fprintf(stderr,
                             "marivolen-cli: the output could not be written: %s; the run goes "
                             "on\n",
                             m_problem->toLocal8Bit().constData());
                m_problemSaid = true;
            }
            return -1;
        }
        written += now;
    }
    return written;
}
