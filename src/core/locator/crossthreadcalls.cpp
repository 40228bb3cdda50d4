/*
 * Blocks a worker thread while a queued lambda runs a call on the context object's thread; a mutex
 * and wait condition share the state Idle, Pending, Running, Done between the two threads. Each
 * call gets a serial, so a lambda left queued by an abandoned call never runs later.
 */
#include "core/locator/crossthreadcalls.h"

#include <QMetaObject>
#include <QObject>
#include <QScopeGuard>

#include <exception>

using namespace Qt::StringLiterals;

TCrossThreadCalls::Result TCrossThreadCalls::Call(const std::function<void()> &call, QString *error)
{
    QMutexLocker lock(&m_mutex);
    if (IsAbandoned())
        return Result::Abandoned;
    // A lambda still queued from an earlier abandoned call sees a different serial and returns
    // without running.
    const quint64 serial = ++m_serial;
    m_state = State::Pending;
    m_threw = false;
    QMetaObject::invokeMethod(
        m_context, [this, serial, call] { Run(serial, call); }, Qt::QueuedConnection);
    while (m_state != State::Done) {
        // Only a call not yet begun is dropped; a Running one is waited for until Done.
        if (m_state == State::Pending && IsAbandoned()) {
            m_state = State::Idle;
            return Result::Abandoned;
        }
        m_changed.wait(&m_mutex);
    }
    m_state = State::Idle;
    if (m_threw) {
        if (error)
            *error = m_error;
        return Result::Threw;
    }
    return Result::Ran;
}

void TCrossThreadCalls::Abandon()
{
    QMutexLocker lock(&m_mutex);
    m_abandoned = true;
    m_changed.wakeAll();
}

void TCrossThreadCalls::Run(quint64 serial, const std::function<void()> &call)
{
    {
        QMutexLocker lock(&m_mutex);
        // Idle here means Call has already returned Abandoned.
        if (serial != m_serial || m_state != State::Pending || IsAbandoned())
            return;
        m_state = State::Running;
    }
    bool threw = false;
    QString error;
    // An exception must not unwind into the event loop, which cannot pass it on.
    try {
        call();
    } catch (const std::exception &e) {
        threw = true;
        error = QString::fromLocal8Bit(e.what());
    } catch (...) {
        threw = true;
        error = u"Unknown error"_s;
    }
    QMutexLocker lock(&m_mutex);
    m_threw = threw;
    m_error = error;
    m_state = State::Done;
    m_changed.wakeAll();
}
