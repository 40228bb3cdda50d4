#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QTextStream>

// Shows an upload's progress: on a terminal one line redrawn in place (file, bar, percent,
// rate), otherwise one line per file and per delete.
class TUpgradeProgressDisplay
{
public:
    TUpgradeProgressDisplay(QTextStream &out, bool terminal);

    // The sizes of the files by the names the reports carry, for the rate.
    void SetFileSizes(QHash<QString, qint64> sizes) { m_sizes = std::move(sizes); }

    void Report(const QString &text, int percent, bool done);
    // Ends a line being redrawn.
    void Close();

private:
    QTextStream &m_out;
    bool m_terminal;
    bool m_lineOpen = false;
    QString m_text;
    bool m_waiting = false;
    QElapsedTimer m_clock;
    QHash<QString, qint64> m_sizes;
};
