/*
 * Timestamps JSON lines and writes one per line to a file; Write stamps each with Now and drops
 * lines while no file is open.
 */
#include "devsim/simlog.h"

#include <QJsonDocument>

#include <cmath>

using namespace Qt::StringLiterals;

TSimLog::TSimLog()
{
    m_clock.start();
}

bool TSimLog::Open(const QString &path, QString *error)
{
    m_file.setFileName(path);
    if (m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return true;
    if (error)
        *error = m_file.errorString();
    return false;
}

double TSimLog::Now() const
{
    // 1234567 ns rounds to 1235 microseconds, so 1.235 ms.
    return std::round(double(m_clock.nsecsElapsed()) / 1000.0) / 1000.0;
}

void TSimLog::Write(QJsonObject line)
{
    if (!m_file.isOpen())
        return;
    line.insert(u"t_ms"_s, Now());
    m_file.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
}
