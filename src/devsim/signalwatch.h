#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM and SIGINT into a signal on the event loop, so that the simulator leaves
// through its normal shutdown (log closed, socket released) when the test network ends it.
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
