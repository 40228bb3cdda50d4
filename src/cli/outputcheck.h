#pragma once

#include <QFile>
#include <QIODevice>
#include <QString>

#include <optional>

// The program's standard output as a device that remembers why a write failed (a full disk, a
// closed pipe), so that a listing that did not reach its file never passes for written.
class TCheckedOutput : public QIODevice
{
public:
    TCheckedOutput();

    // Why some output did not reach the file, or nothing when all of it did.
    std::optional<QString> Problem() const { return m_problem; }
    // For a run whose work is done elsewhere (on devices): the first failed write is said on
    // stderr when it happens, once, and the program's exit status stays the run's.
    void SayProblemAtOnce() { m_sayAtOnce = true; }
    bool ProblemSaid() const { return m_problemSaid; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    QFile m_file;
    std::optional<QString> m_problem;
    bool m_sayAtOnce = false;
    bool m_problemSaid = false;
};
