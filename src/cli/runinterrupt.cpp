/*
 * Turns termination requests into steps of an upgrade run: the signal watch's requests are
 * counted, the first stops the run and the second cancels it. KeepRunningWithoutOutput lets a run
 * outlive a closed stdout.
 */
#include "cli/runinterrupt.h"

#include "cli/outputcheck.h"
#include "core/upgrade/fleetupgrade.h"

#ifdef Q_OS_UNIX
#include <csignal>
#endif

using namespace Qt::StringLiterals;

TRunInterrupt::TRunInterrupt(TFleetUpgrade &run, QTextStream &err) : m_run(run), m_err(err)
{
    connect(&m_watch, &TSignalWatch::TerminationRequested, this, &TRunInterrupt::Requested);
}

void TRunInterrupt::Requested()
{
    ++m_requests;
    // Requests after the second do nothing more, and Cancelled reads the same count.
    if (m_requests == 1) {
        m_err << u"marivolen-cli: stopping: the uploads under way finish and no other starts; "
                 u"interrupt again to cancel them"_s
              << Qt::endl;
        m_run.Stop();
    } else if (m_requests == 2) {
        m_err << u"marivolen-cli: cancelling the uploads under way"_s << Qt::endl;
        m_run.Cancel();
    }
}

void KeepRunningWithoutOutput(QTextStream &out)
{
#ifdef Q_OS_UNIX
    std::signal(SIGPIPE, SIG_IGN);
#endif
    if (auto *checked = dynamic_cast<TCheckedOutput *>(out.device()))
        checked->SayProblemAtOnce();
}
