#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into a signal on the event loop, so that a program leaves
// through its normal shutdown (log closed, socket released, what was done said) when it is
// interrupted: the simulator when the test network ends it, `scan --watch` and the runs over
// many devices on Ctrl+C. One at a time.
class TSignalWatch : public QObject
{
    Q_OBJECT
public:
    explicit TSignalWatch(QObject *parent = nullptr);
    ~TSignalWatch() override;

Q_SIGNALS:
    void TerminationRequested();

private:
    QSocketNotifier *m_notifier = nullptr;
};
