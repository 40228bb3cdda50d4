/*
 * Runs one locator command as a QObject on the creating thread, with its own QThread. Prepare
 * stores the parameters and callbacks, and Start fills in the run (finish wait, FTP login) before
 * starting the thread. Execute builds the exchange, runs the command steps and turns each kind of
 * failure into the outcome's error and message. The thread's finished signal reaches RunFinished
 * on the creating thread, which emits Terminated unless the run was abandoned. Abandoning goes
 * through m_calls, after which the worker's callbacks throw TCommandAbandoned. m_started and
 * m_ended decide whether a deletion may happen at once or must wait for the thread.
 */
#include "core/locator/locatorthread.h"

#include "core/branding/edition.h"
#include "core/branding/messagetable.h"
#include "core/locator/commanderror.h"
#include "core/locator/locatorexchange.h"
#include "core/locator/udplocatortransport.h"

#include <QCoreApplication>
#include <QEvent>

#include <exception>

using namespace Qt::StringLiterals;

TLocatorThread::TLocatorThread(QObject *parent)
    : ILocatorCommand(parent), m_family(Edition().LocatorFamily)
{
    // The thread is created here but only started by Start, so a command that is never started has
    // no thread running.
    m_thread.reset(QThread::create([this] { Execute(); }));
    connect(m_thread.get(), &QThread::finished, this, &TLocatorThread::RunFinished);
    if (const auto *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &TLocatorThread::ApplicationQuitting);
}

TLocatorThread::~TLocatorThread()
{
    // Reached early only through the application's end or an owner; the thread uses this
    // object and must end first.
    Interrupt();
    m_thread->wait();
}

void TLocatorThread::Prepare(const TCommandParameters &parameters, TAnswersCallback onAnswers,
                             TProgressCallback onProgress)
{
    // Only the command's part: the send addresses and waits set on the worker stay.
    static_cast<TCommandParameters &>(m_run) = parameters;
    m_onAnswers = std::move(onAnswers);
    m_onProgress = std::move(onProgress);
}

void TLocatorThread::Start()
{
    if (m_started)
        return;
    m_started = true;
    // Abandoned before starting: no thread runs, so the object is marked ended and deleted without
    // Terminated.
    if (IsAbandoned()) {
        m_ended = true;
        deleteLater();
        return;
    }
    m_outcome.Command = m_run.Command;
    m_run.FinishWait = m_finishWait;
    // Settings are read here, on the creating thread, never by the worker.
    const bool ftp = m_run.Command == LocatorCommandCode::FtpUpgrade ||
                     m_run.Command == LocatorCommandCode::FtpConfig ||
                     m_run.Command == LocatorCommandCode::FtpArchive;
    if (ftp) {
        // Logins given through SetFtpLogins take precedence. The archive command uses login B, and
        // the other FTP commands use login A.
        const TFtpLogins logins = m_ftpLogins ? *m_ftpLogins : ReadOwnFtpLogins();
        m_run.FtpLogin = m_run.Command == LocatorCommandCode::FtpArchive ? logins.B : logins.A;
    }
    m_thread->start();
}

void TLocatorThread::Abandon()
{
    Interrupt();
    // If the thread has started, deletion waits for RunFinished. If it never started, nothing can
    // be using the object, so it goes now.
    if (!m_started) {
        m_started = true;
        m_ended = true;
        deleteLater();
    }
}

void TLocatorThread::Interrupt()
{
    m_calls.Abandon();
}

bool TLocatorThread::event(QEvent *event)
{
    // A deferred delete that arrives before the thread has ended is consumed and becomes Abandon.
    // The deleteLater from RunFinished arrives with m_ended set and reaches the base class.
    if (event->type() == QEvent::DeferredDelete && !m_ended) {
        Abandon();
        return true;
    }
    return ILocatorCommand::event(event);
}

void TLocatorThread::ApplicationQuitting()
{
    // The creating thread no longer serves events: nothing may wait for it now.
    Interrupt();
    // This blocks the creating thread. Interrupt makes the worker's pending and later callbacks
    // end with abandonment, so the thread can still finish.
    m_thread->wait();
    m_ended = true;
    deleteLater();
}

void TLocatorThread::RunFinished()
{
    m_ended = true;
    // After Abandon the outcome is dropped: only the deletion remains.
    if (!IsAbandoned())
        Q_EMIT Terminated(m_outcome);
    deleteLater();
}

void TLocatorThread::Execute()
{
    // The same abandonment check serves as the exchange's stop check at each of its waits.
    const auto stop = [this] { return IsAbandoned(); };
    try {
        std::unique_ptr<ILocatorTransport> transport =
            m_transportFactory ? m_transportFactory() : std::make_unique<TUdpLocatorTransport>();
        TLocatorExchange exchange(std::move(transport), m_family, m_sendWait, stop);
        exchange.LimitSendAddresses(m_run.SendAddresses);
        // This runs on both success and failure, so an outcome with an error still carries the
        // dropped answers, counts and sending adapters.
        const auto record = [this, &exchange] {
            m_outcome.DroppedAnswers = exchange.Answers().Dropped();
            m_outcome.Counts = exchange.Counts();
            m_outcome.SentFrom = exchange.SentFrom();
        };
        try {
            exchange.Open();
            RunCommandSteps(exchange, m_run, *this, m_outcome);
        } catch (...) {
            record();
            throw;
        }
        record();
        // The socket closes here, so the port is free by the time the user reads a message.
    } catch (const TCommandAbandoned &) {
    } catch (const TCallbackError &e) {
        // Errors thrown by a callback get code -1 and their bare text. Exchange failures get
        // ConnectionError and a formatted device message.
        m_outcome.Error = TDisplayError{-1, e.Text()};
        m_outcome.Message = e.Text();
    } catch (const TCommandError &e) {
        m_outcome.Error = TDisplayError{DeviceError::ConnectionError, e.Text()};
        m_outcome.Message = FormatDeviceError(DeviceError::ConnectionError, e.Text());
    } catch (const std::exception &e) {
        const QString text = QString::fromLocal8Bit(e.what());
        m_outcome.Error = TDisplayError{DeviceError::ConnectionError, text};
        m_outcome.Message = FormatDeviceError(DeviceError::ConnectionError, text);
    }
}

void TLocatorThread::CallBack(const std::function<void()> &call)
{
    QString error;
    // An abandoned call becomes TCommandAbandoned, which Execute swallows without an error. A
    // throwing callback's text is carried on in TCallbackError.
    switch (m_calls.Call(call, &error)) {
    case TCrossThreadCalls::Result::Ran:
        return;
    case TCrossThreadCalls::Result::Abandoned:
        throw TCommandAbandoned();
    case TCrossThreadCalls::Result::Threw:
        throw TCallbackError(error);
    }
}

void TLocatorThread::DeliverAnswers(const TLockedAnswerList &answers)
{
    // Without an answers callback nothing crosses threads, and the answers stay unread.
    if (m_onAnswers)
        CallBack([this, &answers] { answers.Deliver(m_onAnswers); });
}

void TLocatorThread::ReportProgress(const TDisplayProgress &progress)
{
    if (m_onProgress)
        CallBack(
            [this, &progress] { m_onProgress(progress.Text, progress.Percent, progress.Done); });
}
