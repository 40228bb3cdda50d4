#pragma once

#include <QHostAddress>
#include <QString>

// The adapter that holds a local address, to pin an upload's sockets to. Binding a socket to
// the adapter's address does not choose the adapter on every system (Linux routes by the
// destination alone): a device on that adapter's link but outside its subnet would be sought
// through the default route, on another adapter.
struct TAdapter
{
    QString Name; // empty: no adapter holds the address
    int Index = 0;
};

TAdapter AdapterOf(const QHostAddress &local);

// Makes the datagrams and connections of socket leave through adapter (and a listening socket
// take only what arrives on it). False with error set when the system refuses.
bool PinSocket(qintptr socket, const TAdapter &adapter, QString &error);
