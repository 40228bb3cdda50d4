#include "core/config/bulkjob.h"

#include "core/config/configcommand.h"
#include "core/logging/logcategories.h"

using namespace Qt::StringLiterals;

TBulkConfigureJob::TBulkConfigureJob(QList<TBulkRow> rows, TLocatorCommandFactory createCommand,
                                     QObject *parent)
    : QObject(parent), m_rows(std::move(rows)), m_createCommand(std::move(createCommand))
{
}

TBulkConfigureJob::~TBulkConfigureJob()
{
    // A command still running outlives the job: it must no longer call back into it.
    if (m_command)
        disconnect(m_command, nullptr, this, nullptr);
}

bool TBulkConfigureJob::Start()
{
    if (m_running || !BulkPlanReady(m_rows))
        return false;
    m_running = true;
    m_clock.start();
    m_acknowledged = QList<bool>(m_rows.size(), false);
    m_next = 0;
    SendNext();
    return true;
}

bool TBulkConfigureJob::AllApplied() const
{
    if (m_rows.isEmpty())
        return false;
    for (const TBulkRow &row : m_rows) {
        if (row.Outcome != TBulkOutcome::Applied)
            return false;
    }
    return true;
}

void TBulkConfigureJob::SendNext()
{
    // Every command holds the locator port while it runs, so they go one after another.
    while (m_next < m_rows.size()) {
        const TBulkRow &row = m_rows.at(m_next);
        ILocatorCommand *command = m_createCommand ? m_createCommand() : nullptr;
        m_command = command;
        if (!command) {
            m_rows[m_next].Outcome = TBulkOutcome::Failed;
            m_rows[m_next].Reason = u"no locator command could be started"_s;
            Q_EMIT Progressed(int(m_next++));
            continue;
        }
        connect(command, &ILocatorCommand::Terminated, this, &TBulkConfigureJob::SettingsSent);
        TInfo changed = row.Device;
        changed.Options = row.NewOptions();
        qCDebug(lcDevices) << "bulk settings to" << changed.Source << "at" << changed.IPAddress;
        PrepareConfigCommand(*command, changed);
        Q_EMIT Progressed(int(m_next));
        command->Start();
        return;
    }
    Rescan();
}

void TBulkConfigureJob::SettingsSent(const TCommandOutcome &outcome)
{
    m_command = nullptr;
    TBulkRow &row = m_rows[m_next];
    if (outcome.Failed()) {
        row.Outcome = TBulkOutcome::Failed;
        row.Reason = outcome.Message;
    } else {
        m_acknowledged[m_next] = outcome.Acknowledged;
    }
    Q_EMIT Progressed(int(m_next));
    ++m_next;
    SendNext();
}

void TBulkConfigureJob::Rescan()
{
    ILocatorCommand *command = m_createCommand ? m_createCommand() : nullptr;
    m_command = command;
    if (!command) {
        RescanEnded({});
        return;
    }
    connect(command, &ILocatorCommand::Terminated, this, &TBulkConfigureJob::RescanEnded);
    // Each delivery holds every answer so far; the first answer of a device is kept, as in the
    // device list, but a later one with the new settings counts (a device may take a moment to
    // move to its new address).
    command->PrepareScan([this](const TAnswerList &answers) {
        for (const auto &answer : answers) {
            auto it = m_rescanned.find(answer->Source);
            if (it == m_rescanned.end())
                m_rescanned.insert(answer->Source, answer->Options);
            else
                *it = answer->Options;
        }
    });
    Q_EMIT Progressed(-1);
    command->Start();
}

void TBulkConfigureJob::RescanEnded(const TCommandOutcome &outcome)
{
    m_command = nullptr;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        TBulkRow &row = m_rows[i];
        if (row.Outcome == TBulkOutcome::Failed)
            continue;
        const auto reported = m_rescanned.constFind(row.Device.Source);
        if (reported != m_rescanned.cend() && ShowsBulkChanges(*reported, row.Changes)) {
            row.Outcome = TBulkOutcome::Applied;
            row.Reason.clear();
        } else if (!m_acknowledged.value(i)) {
            row.Outcome = TBulkOutcome::Failed;
            row.Reason = u"the device did not acknowledge the settings"_s;
        } else {
            row.Outcome = TBulkOutcome::NotConfirmed;
            if (outcome.Failed())
                row.Reason = u"the rescan failed: "_s + outcome.Message;
            else if (reported == m_rescanned.cend())
                row.Reason = u"the device did not answer the rescan"_s;
            else
                row.Reason = u"the device answered the rescan without the new settings"_s;
        }
        Q_EMIT Progressed(int(i));
    }
    Finish();
}

void TBulkConfigureJob::Finish()
{
    m_elapsed = m_clock.elapsed();
    m_running = false;
    Q_EMIT Finished();
}
