#pragma once

#include "core/transfer/transferevents.h"

#include <curl/curl.h>

#include <QElapsedTimer>

// Rides on libcurl's progress callback, which libcurl calls while a transfer runs even when no
// byte moves: hands the count sent to Work, and ends the transfer when the owner cancels it or,
// with a stall time-out, when no byte has moved either way for that long.
class TProgressWatch
{
public:
    explicit TProgressWatch(const TTransferEvents &events, int stallTimeoutMs = 0);
    void Attach(CURL *handle);

    bool WasCancelled() const { return m_cancelled; }
    bool HasStalled() const { return m_stalled; }

private:
    static int OnProgress(void *self, curl_off_t downTotal, curl_off_t downNow, curl_off_t upTotal,
                          curl_off_t upNow);

    const TTransferEvents &m_events;
    int m_stallTimeoutMs;
    curl_off_t m_lastCount = 0;
    curl_off_t m_lastMoved = 0;
    QElapsedTimer m_sinceLastGrowth;
    bool m_cancelled = false;
    bool m_stalled = false;
};

// The text of a transfer that its owner cancelled.
QString CancelledText();
