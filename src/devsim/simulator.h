#pragma once

#include "devsim/simdevice.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <deque>
#include <vector>

class QUdpSocket;
class TSimLog;

// Plays every configured device on one UDP socket bound to the locator port. Each answer
// leaves from the address of the device that gives it, so the receiver sees as many senders
// as there are devices.
class TDeviceSimulator : public QObject
{
    Q_OBJECT
public:
    TDeviceSimulator(std::vector<TSimDevice> devices, TSimLog *log, QObject *parent = nullptr);

    // Addresses of this host that no device has yet: a device whose settings write gives it one
    // moves there and answers from it.
    void SetSpareAddresses(const QList<quint32> &addresses);

    // The wildcard address receives the broadcasts to 255.255.255.255 as well.
    bool Bind(const QHostAddress &address, quint16 port, QString *error);

    quint64 DatagramsReceived() const { return m_received; }
    quint64 AnswersSent() const { return m_sent; }
    quint64 AnswersDropped() const { return m_dropped; }

private:
    void readPending();
    void handleDatagram(const QNetworkDatagram &datagram);
    // A device going down after an upload ("restart") or answering again ("restarted").
    void logRestart(const QString &event, const TSimDevice &device);
    void queueAnswer(const TSimDevice &device, const QByteArray &answer,
                     const QNetworkDatagram &request);
    void sendQueued(QNetworkDatagram datagram);
    void flush();

    QUdpSocket *m_socket = nullptr;
    TSimLog *m_log = nullptr;
    std::vector<TSimDevice> m_devices;
    QSet<quint32> m_ownAddresses;
    QSet<quint32> m_spareAddresses;
    // Answers the socket could not take yet; all devices answer a scan in the same instant.
    std::deque<QNetworkDatagram> m_outbox;
    QTimer m_retry;
    QElapsedTimer m_clock;
    int m_retries = 0;
    quint64 m_received = 0;
    quint64 m_sent = 0;
    quint64 m_dropped = 0;
};
