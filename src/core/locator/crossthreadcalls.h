#pragma once

#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include <atomic>
#include <functional>

class QObject;

// Calls from a worker thread onto the thread of a context object, each blocking the worker
// until it has run there: the worker's only way to reach the windows.
//
// Abandon() cuts the protocol: a call not yet begun is dropped, no new one starts, and a call
// already running is waited for (that thread is busy with it and will finish it). Nothing here
// ever waits on a thread that has stopped serving events, so an application that quits while
// the worker is blocked does not hang.
class TCrossThreadCalls
{
public:
    // What became of a call.
    enum class Result
    {
        Ran,
        Abandoned,
        Threw // the call raised an exception; its text is in `error`
    };

    explicit TCrossThreadCalls(QObject *context) : m_context(context) {}

    // Worker thread: runs `call` on the context's thread and returns once it has run there.
    // An exception of the call is caught on that thread and does not reach its event loop.
    Result Call(const std::function<void()> &call, QString *error = nullptr);

    // Any thread, also from inside a call.
    void Abandon();
    bool IsAbandoned() const { return m_abandoned.load(); }

private:
    enum class State
    {
        Idle,
        Pending,
        Running,
        Done
    };

    void Run(quint64 serial, const std::function<void()> &call);

    QObject *m_context;
    std::atomic<bool> m_abandoned = false;
    QMutex m_mutex;
    QWaitCondition m_changed;
    State m_state = State::Idle;
    quint64 m_serial = 0;
    bool m_threw = false;
    QString m_error;
};
