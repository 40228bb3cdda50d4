#pragma once

#include "core/locator/commandoutcome.h"
#include "core/locator/commandsteps.h"
#include "core/transfer/transferevents.h"

// Turns a transfer's work events into progress reports: one report per change of the percent
// or of the text, not one per block.
class TUploadProgress
{
public:
    explicit TUploadProgress(ICommandReports &reports) : m_reports(reports) {}

    // Events for a transfer; `cancelled` ends it when the command is abandoned.
    TTransferEvents Events(std::function<bool()> cancelled);

    void SetText(const QString &text);
    // Reports the current state now (deletes, the done report).
    void Report();
    void SetDone();

    void WorkBegin(qint64 expected);
    void Work(qint64 countSoFar);

private:
    ICommandReports &m_reports;
    TDisplayProgress m_progress;
    qint64 m_size = 0;
    bool m_reported = false;
    TDisplayProgress m_last;
};
