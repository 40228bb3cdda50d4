#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QString>

// The simulator's record of what reached it, one JSON object per line, so that tests can count
// requests, check their spacing and bytes from the devices' side. Lines are flushed at once:
// the simulator may be killed at any time.
class TSimLog
{
public:
    TSimLog();

    bool Open(const QString &path, QString *error);
    bool IsOpen() const { return m_file.isOpen(); }
    // Milliseconds since the simulator started, to a microsecond.
    double Now() const;
    // Adds t_ms and writes the line; does nothing while no file is open.
    void Write(QJsonObject line);

private:
    QElapsedTimer m_clock;
    QFile m_file;
};
