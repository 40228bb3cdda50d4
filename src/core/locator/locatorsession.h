#pragma once

#include "core/locator/locatortransport.h"

#include <memory>

class TLocatorSessionPrivate;

// The locator port of a whole process, shared by the commands that run at once.
//
// Only one socket of the machine can hold the locator port, so commands that overlap (several
// uploads, the scans that look for devices after their restart) cannot each open their own.
// A session hands each command a transport of its own that reaches the one shared socket: its
// requests go out through the socket in turn, and every datagram that arrives is handed to
// every command that has opened, each on its own thread, so a command sees what it would see
// alone. A command's unread datagrams are dropped when its next request goes out: nothing
// older answers that request. Every command also sees the answers to the others' requests, so
// an acknowledgement is told by its sender (TLockedAnswerList::HasTagFrom), never by its tag
// alone. The socket opens with the first transport that opens and closes when the last one is
// destroyed, so the port is free again between runs.
//
// The socket is used on a thread of the session's own; the transports may be used on any
// thread, each on one.
class TLocatorSession
{
public:
    // `factory` creates the socket (tests hand in a fake); empty: the real UDP socket.
    explicit TLocatorSession(TLocatorTransportFactory factory = {});
    ~TLocatorSession();

    TLocatorSession(const TLocatorSession &) = delete;
    TLocatorSession &operator=(const TLocatorSession &) = delete;

    // Creates transports onto this session, for TLocatorThread::SetTransportFactory. The
    // factory keeps the session alive as long as a transport of it exists.
    TLocatorTransportFactory TransportFactory() const;

    // How many datagrams a receiving command may have waiting before further ones are set
    // aside for it: a command busy with a transfer does not read its share for minutes.
    static constexpr int MaxQueuedDatagrams = 65536;

private:
    std::shared_ptr<TLocatorSessionPrivate> d;
};
