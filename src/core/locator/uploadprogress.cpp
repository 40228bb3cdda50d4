#include "core/locator/uploadprogress.h"

TTransferEvents TUploadProgress::Events(std::function<bool()> cancelled)
{
    return {[this](qint64 expected) { WorkBegin(expected); },
            [this](qint64 countSoFar) { Work(countSoFar); }, std::move(cancelled)};
}

void TUploadProgress::SetText(const QString &text)
{
    m_progress.Text = text;
}

void TUploadProgress::Report()
{
    m_reports.ReportProgress(m_progress);
    m_last = m_progress;
    m_reported = true;
}

void TUploadProgress::SetDone()
{
    m_progress.Done = true;
}

void TUploadProgress::WorkBegin(qint64 expected)
{
    m_progress.Done = false;
    m_progress.Percent = 0;
    m_progress.WorkMax = qint32(quint32(quint64(expected) & 0xFFFFFFFFu));
    // The percent is computed from the whole size: a size beyond 2 GiB does not fit the
    // announced 32 bits, and the bar would otherwise stay at 0.
    m_size = expected;
}

void TUploadProgress::Work(qint64 countSoFar)
{
    m_progress.Percent = m_size > 0 ? qint32(countSoFar * 100 / m_size) : 0;
    if (!m_reported || m_progress.Percent != m_last.Percent || m_progress.Text != m_last.Text ||
        m_progress.Done != m_last.Done)
        Report();
}
