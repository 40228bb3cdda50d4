/*
 * Draws upload progress. Each new text closes any line being redrawn and restarts the rate clock.
 * On a terminal the line is redrawn in place after a carriage return; otherwise each text is
 * printed once. The first done report closes the line and prints the waiting message, and later
 * ones print nothing.
 */
#include "cli/upgradeprogress.h"

#include "core/text/controlcharacters.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int BarWidth = 30;

} // namespace

TUpgradeProgressDisplay::TUpgradeProgressDisplay(QTextStream &out, bool terminal)
    : m_out(out), m_terminal(terminal)
{
}

void TUpgradeProgressDisplay::Close()
{
    if (m_lineOpen) {
        m_out << u'\n';
        m_lineOpen = false;
    }
    m_out.flush();
}

void TUpgradeProgressDisplay::Report(const QString &reported, int percent, bool done)
{
    // The names come from a configuration list or a device's reply: no escapes on the terminal.
    const QString text = ReplaceControlCharacters(reported);
    if (done) {
        if (!m_waiting) {
            Close();
            m_out << u"Waiting end of programming ..."_s << Qt::endl;
            m_waiting = true;
        }
        return;
    }
    // Change is judged on the cleaned text, so reports that differ only in control characters keep
    // one line.
    const bool newText = text != m_text;
    if (newText) {
        Close();
        m_text = text;
        m_clock.start();
        if (!m_terminal)
            m_out << text << Qt::endl;
    }
    if (!m_terminal)
        return;
    const int clamped = std::clamp(percent, 0, 100);
    // Integer division: 45 percent fills 45 * 30 / 100 = 13 cells, leaving 17 dots.
    const int filled = clamped * BarWidth / 100;
    const QString bar = QString(filled, u'#') + QString(BarWidth - filled, u'.');
    m_out << u"\r"_s << text << u" ["_s << bar << u"] "_s
          << QString::number(clamped).rightJustified(3) << u'%';
    const qint64 ms = m_clock.elapsed();
    // Sizes are looked up by the raw reported name; a file of unknown size shows no rate.
    const qint64 size = m_sizes.value(reported, -1);
    if (ms > 0 && size > 0) {
        // For example, a 10 MB file at 50 percent after 2000 ms gives 10e6 * 50 / 100 * 1000 /
        // 2000 = 2.5e6 bytes per second, shown as 2.50 MB/s.
        const double bytesPerSecond = double(size) * clamped / 100.0 * 1000.0 / double(ms);
        m_out << u"  "_s << u"%1 MB/s"_s.arg(bytesPerSecond / 1e6, 0, 'f', 2);
    }
    m_out.flush();
    m_lineOpen = true;
}
