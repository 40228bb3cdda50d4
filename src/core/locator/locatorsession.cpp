#include "core/locator/locatorsession.h"

#include "core/locator/udplocatortransport.h"
#include "core/logging/logcategories.h"

#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <algorithm>
#include <atomic>
#include <deque>
#include <exception>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// How long the session thread listens before it looks for requests to send again; a request
// cuts the slice short, so this only bounds the wait of a closing port.
constexpr int ReceiveSliceMs = 20;
// The longest a command waits before it looks at its stop check again.
constexpr int StopPollMs = 50;
// Datagrams handed to a command between two looks at its deadline and stop check.
constexpr int DeliveryBatch = 64;

// The datagrams that arrived for one command and that it has not read yet.
struct TInbox
{
    std::deque<TReceivedDatagram> Datagrams;
    QWaitCondition Arrived;
    qint64 SetAside = 0;
};

struct TOpenJob
{
    std::shared_ptr<TInbox> Inbox;
    bool Done = false;
    bool Ok = false;
    QString Error;
};

struct TSendJob
{
    std::shared_ptr<TInbox> Inbox;
    TSendBuf Request;
    QStringList Addresses;
    // Set by the command that gave up waiting; read by the session thread while it sends.
    std::atomic<bool> Cancelled{false};
    bool Done = false;
    bool Ok = false;
    QString Error;
    QMap<QString, QString> SentFrom;
};

} // namespace

class TLocatorSessionPrivate
{
public:
    explicit TLocatorSessionPrivate(TLocatorTransportFactory factory)
        : m_factory(std::move(factory))
    {
    }
    ~TLocatorSessionPrivate();

    TLocatorSessionPrivate(const TLocatorSessionPrivate &) = delete;
    TLocatorSessionPrivate &operator=(const TLocatorSessionPrivate &) = delete;

    // Command threads.
    bool Subscribe(const std::shared_ptr<TInbox> &inbox, QString &error);
    void Unsubscribe(const std::shared_ptr<TInbox> &inbox);
    bool Send(const std::shared_ptr<TSendJob> &job, const TStopCheck &stop);
    void Receive(TInbox &inbox, const QDeadlineTimer &deadline, const TDatagramHandler &handler,
                 const TStopCheck &stop);

private:
    void WakeLocked();
    void StartThreadLocked();

    // Session thread.
    void Run();
    void OpenFor(TOpenJob &job);
    void SendFor(TSendJob &job);
    void CloseIfUnused();
    void Dispatch(const TReceivedDatagram &datagram);

    TLocatorTransportFactory m_factory;

    QMutex m_mutex;
    QWaitCondition m_work;     // the session thread has something to do
    QWaitCondition m_progress; // a job is done or the socket has closed
    std::deque<std::shared_ptr<TOpenJob>> m_openJobs;
    std::deque<std::shared_ptr<TSendJob>> m_sendJobs;
    std::vector<std::shared_ptr<TInbox>> m_inboxes;
    bool m_socketOpen = false;
    quint64 m_closings = 0;
    bool m_quitting = false;
    // Lets the session thread's receive wait end early without taking the lock.
    std::atomic<bool> m_attention{false};
    std::unique_ptr<QThread> m_thread;

    std::unique_ptr<ILocatorTransport> m_transport; // session thread only
};

namespace {

// The transport of one command: its requests go through the session's socket, and what
// reaches the socket while it is open is waiting for it in its own inbox.
class TSessionTransport final : public ILocatorTransport
{
public:
    explicit TSessionTransport(std::shared_ptr<TLocatorSessionPrivate> session)
        : m_session(std::move(session))
    {
    }
    ~TSessionTransport() override
    {
        if (m_open)
            m_session->Unsubscribe(m_inbox);
    }

    TSessionTransport(const TSessionTransport &) = delete;
    TSessionTransport &operator=(const TSessionTransport &) = delete;

    bool Open(QString &error) override
    {
        if (!m_open)
            m_open = m_session->Subscribe(m_inbox, error);
        return m_open;
    }

    bool Broadcast(const TSendBuf &request, const TStopCheck &stop, QString &error) override
    {
        if (!m_open) {
            error = u"The locator port is not open"_s;
            return false;
        }
        auto job = std::make_shared<TSendJob>();
        job->Inbox = m_inbox;
        job->Request = request;
        job->Addresses = m_sendAddresses;
        if (!m_session->Send(job, stop)) {
            error.clear();
            return false;
        }
        // Only this command's sends count, so each command names the adapters it used.
        m_sentFrom.insert(job->SentFrom);
        error = job->Error;
        return job->Ok;
    }

    void Receive(const QDeadlineTimer &deadline, const TDatagramHandler &handler,
                 const TStopCheck &stop) override
    {
        m_session->Receive(*m_inbox, deadline, handler, stop);
    }

    void LimitSendAddresses(const QStringList &addresses) override { m_sendAddresses = addresses; }
    QMap<QString, QString> SentFrom() const override { return m_sentFrom; }

private:
    std::shared_ptr<TLocatorSessionPrivate> m_session;
    std::shared_ptr<TInbox> m_inbox = std::make_shared<TInbox>();
    bool m_open = false;
    QStringList m_sendAddresses;
    QMap<QString, QString> m_sentFrom;
};

} // namespace

TLocatorSessionPrivate::~TLocatorSessionPrivate()
{
    // Reached when neither the session nor any of its transports is left, so nobody waits.
    {
        QMutexLocker lock(&m_mutex);
        m_quitting = true;
        WakeLocked();
    }
    if (m_thread)
        m_thread->wait();
}

void TLocatorSessionPrivate::WakeLocked()
{
    m_attention = true;
    m_work.wakeAll();
}

void TLocatorSessionPrivate::StartThreadLocked()
{
    if (m_thread)
        return;
    m_thread.reset(QThread::create([this] { Run(); }));
    m_thread->setObjectName(u"locator session"_s);
    m_thread->start();
}

bool TLocatorSessionPrivate::Subscribe(const std::shared_ptr<TInbox> &inbox, QString &error)
{
    QMutexLocker lock(&m_mutex);
    if (m_socketOpen) {
        m_inboxes.push_back(inbox);
        return true;
    }
    // The socket is opened on the session thread, which alone uses it; each command that
    // opens while it is closed tries again, so each learns why the port is unavailable.
    auto job = std::make_shared<TOpenJob>();
    job->Inbox = inbox;
    m_openJobs.push_back(job);
    StartThreadLocked();
    WakeLocked();
    while (!job->Done)
        m_progress.wait(&m_mutex);
    error = job->Error;
    return job->Ok;
}

void TLocatorSessionPrivate::Unsubscribe(const std::shared_ptr<TInbox> &inbox)
{
    QMutexLocker lock(&m_mutex);
    std::erase(m_inboxes, inbox);
    if (!m_inboxes.empty() || !m_socketOpen)
        return;
    // The last command waits until the port is free, so that whatever follows its end (the
    // user's next command, another program) finds it free.
    const quint64 closings = m_closings;
    WakeLocked();
    while (m_closings == closings && m_inboxes.empty())
        m_progress.wait(&m_mutex);
}

bool TLocatorSessionPrivate::Send(const std::shared_ptr<TSendJob> &job, const TStopCheck &stop)
{
    QMutexLocker lock(&m_mutex);
    m_sendJobs.push_back(job);
    WakeLocked();
    while (!job->Done) {
        m_progress.wait(&m_mutex, StopPollMs);
        if (job->Done)
            break;
        // The stop check is the command's own; it is not called under the session's lock.
        lock.unlock();
        const bool stopped = stop && stop();
        lock.relock();
        if (stopped && !job->Done) {
            job->Cancelled = true;
            std::erase(m_sendJobs, job);
            return false;
        }
    }
    return true;
}

void TLocatorSessionPrivate::Receive(TInbox &inbox, const QDeadlineTimer &deadline,
                                     const TDatagramHandler &handler, const TStopCheck &stop)
{
    std::vector<TReceivedDatagram> batch;
    batch.reserve(DeliveryBatch);
    while (!deadline.hasExpired() && !(stop && stop())) {
        {
            QMutexLocker lock(&m_mutex);
            if (inbox.Datagrams.empty()) {
                const qint64 left = deadline.remainingTime();
                const qint64 slice = left < 0 ? StopPollMs : std::min<qint64>(left, StopPollMs);
                inbox.Arrived.wait(&m_mutex, QDeadlineTimer(slice));
                continue;
            }
            while (!inbox.Datagrams.empty() && int(batch.size()) < DeliveryBatch) {
                batch.push_back(std::move(inbox.Datagrams.front()));
                inbox.Datagrams.pop_front();
            }
        }
        if (handler) {
            for (const TReceivedDatagram &datagram : batch)
                handler(datagram);
        }
        batch.clear();
    }
}

void TLocatorSessionPrivate::Run()
{
    for (;;) {
        std::deque<std::shared_ptr<TOpenJob>> opens;
        std::deque<std::shared_ptr<TSendJob>> sends;
        {
            QMutexLocker lock(&m_mutex);
            while (!m_quitting && m_openJobs.empty() && m_sendJobs.empty() && !m_transport)
                m_work.wait(&m_mutex);
            if (m_quitting)
                break;
            m_attention = false;
            opens.swap(m_openJobs);
            sends.swap(m_sendJobs);
        }
        for (const auto &job : opens)
            OpenFor(*job);
        // In the order they were asked for: the socket sends one request at a time.
        for (const auto &job : sends)
            SendFor(*job);
        CloseIfUnused();
        if (m_transport) {
            m_transport->Receive(
                QDeadlineTimer(ReceiveSliceMs),
                [this](const TReceivedDatagram &datagram) { Dispatch(datagram); },
                [this] { return m_attention.load(); });
        }
    }
    m_transport.reset();
}

void TLocatorSessionPrivate::OpenFor(TOpenJob &job)
{
    QString error;
    if (!m_transport) {
        try {
            auto transport = m_factory ? m_factory() : std::make_unique<TUdpLocatorTransport>();
            if (transport->Open(error))
                m_transport = std::move(transport);
        } catch (const std::exception &e) {
            error = QString::fromLocal8Bit(e.what());
        }
        qCDebug(lcLocator).noquote()
            << (m_transport ? u"shared locator port opened"_s
                            : u"shared locator port not opened: "_s + error);
    }
    QMutexLocker lock(&m_mutex);
    if (m_transport) {
        m_socketOpen = true;
        m_inboxes.push_back(job.Inbox);
        job.Ok = true;
    } else {
        job.Error = error;
    }
    job.Done = true;
    m_progress.wakeAll();
}

void TLocatorSessionPrivate::SendFor(TSendJob &job)
{
    bool ok = false;
    QString error;
    QMap<QString, QString> sentFrom;
    if (!m_transport) {
        error = u"The locator port is not open"_s;
    } else if (!job.Cancelled) {
        {
            // Nothing that arrived before a request answers it. A command that spent minutes
            // in a transfer would otherwise take a backlog of the other commands' answers
            // into its list at its next request, and its device's share of that list could be
            // full before the acknowledgement comes.
            QMutexLocker lock(&m_mutex);
            job.Inbox->Datagrams.clear();
        }
        m_transport->LimitSendAddresses(job.Addresses);
        ok = m_transport->Broadcast(
            job.Request, [&job] { return job.Cancelled.load(); }, error);
        // The socket keeps the adapters of every command's sends; this command used those it
        // was limited to, or all of them.
        const QMap<QString, QString> all = m_transport->SentFrom();
        for (auto it = all.cbegin(); it != all.cend(); ++it) {
            if (job.Addresses.isEmpty() || job.Addresses.contains(it.key()))
                sentFrom.insert(it.key(), it.value());
        }
    }
    QMutexLocker lock(&m_mutex);
    job.Ok = ok;
    job.Error = error;
    job.SentFrom = sentFrom;
    job.Done = true;
    m_progress.wakeAll();
}

void TLocatorSessionPrivate::CloseIfUnused()
{
    std::unique_ptr<ILocatorTransport> closing;
    {
        QMutexLocker lock(&m_mutex);
        if (!m_transport || !m_inboxes.empty() || !m_openJobs.empty())
            return;
        m_socketOpen = false;
        closing = std::move(m_transport);
    }
    closing.reset();
    qCDebug(lcLocator) << "shared locator port closed";
    QMutexLocker lock(&m_mutex);
    ++m_closings;
    m_progress.wakeAll();
}

void TLocatorSessionPrivate::Dispatch(const TReceivedDatagram &datagram)
{
    // Every command gets its own copy; the bytes themselves are shared, not copied.
    QMutexLocker lock(&m_mutex);
    for (const auto &inbox : m_inboxes) {
        if (int(inbox->Datagrams.size()) >= TLocatorSession::MaxQueuedDatagrams) {
            if (inbox->SetAside++ == 0)
                qCDebug(lcLocator) << "a command reads no answers; further ones are set aside "
                                      "for it";
            continue;
        }
        inbox->Datagrams.push_back(datagram);
        inbox->Arrived.wakeAll();
    }
}

TLocatorSession::TLocatorSession(TLocatorTransportFactory factory)
    : d(std::make_shared<TLocatorSessionPrivate>(std::move(factory)))
{
}

TLocatorSession::~TLocatorSession() = default;

TLocatorTransportFactory TLocatorSession::TransportFactory() const
{
    return [session = d]() -> std::unique_ptr<ILocatorTransport> {
        return std::make_unique<TSessionTransport>(session);
    };
}
