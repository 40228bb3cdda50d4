#pragma once

#include "core/process/signalwatch.h"

#include <QObject>
#include <QTextStream>

class TFleetUpgrade;

// How an upgrade run meets Ctrl+C, SIGTERM and SIGHUP (a closed terminal): the first lets the
// uploads under way end and starts no other, the second cancels them, so that a technician who
// must leave now is not made to wait on a slow device, and the servers are told. Each is said on
// stderr as it happens.
class TRunInterrupt final : public QObject
{
public:
    TRunInterrupt(TFleetUpgrade &run, QTextStream &err);

    // Whether a second request cancelled the run: its exit status is then Interrupted.
    bool Cancelled() const { return m_requests >= 2; }

private:
    void Requested();

    TFleetUpgrade &m_run;
    QTextStream &m_err;
    TSignalWatch m_watch;
    int m_requests = 0;
};

// A closed output (`| head -1`) must not end a run halfway through an upload: SIGPIPE is
// ignored, the first failed write is said on stderr at once, and the run goes on with the exit
// status it earns. The devices, not the listing, are the work of an upgrade.
void KeepRunningWithoutOutput(QTextStream &out);
