/*
 * Watches a libcurl transfer through its progress callback: Attach resets the state and installs
 * OnProgress, whose nonzero return aborts the transfer; the two flags then tell the owner whether
 * a cancel or a stall ended it.
 */
#include "core/transfer/progresswatch.h"

#include <QString>

using namespace Qt::StringLiterals;

TProgressWatch::TProgressWatch(const TTransferEvents &events, int stallTimeoutMs)
    : m_events(events), m_stallTimeoutMs(stallTimeoutMs)
{
}

void TProgressWatch::Attach(CURL *handle)
{
    m_lastCount = 0;
    m_lastMoved = 0;
    m_cancelled = false;
    m_stalled = false;
    m_sinceLastGrowth.start();
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &TProgressWatch::OnProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, this);
}

int TProgressWatch::OnProgress(void *self, curl_off_t, curl_off_t downNow, curl_off_t,
                               curl_off_t upNow)
{
    auto *watch = static_cast<TProgressWatch *>(self);
    if (watch->m_events.Cancelled && watch->m_events.Cancelled()) {
        watch->m_cancelled = true;
        return 1;
    }
    // Bytes in either direction are progress: a name list only comes in.
    if (upNow + downNow != watch->m_lastMoved) {
        watch->m_lastMoved = upNow + downNow;
        watch->m_sinceLastGrowth.start();
    } else if (watch->m_stallTimeoutMs > 0 &&
               watch->m_sinceLastGrowth.hasExpired(watch->m_stallTimeoutMs)) {
        // With 30000 ms and the total stuck at, say, 4096 bytes, the first call 30 s after its
        // last change ends the transfer; a limit of 0 never does.
        watch->m_stalled = true;
        return 1;
    }
    // Work hears only of sent bytes, and only on change.
    if (upNow != watch->m_lastCount) {
        watch->m_lastCount = upNow;
        if (watch->m_events.Work)
            watch->m_events.Work(upNow);
    }
    return 0;
}

QString CancelledText()
{
    return u"The transfer was cancelled"_s;
}
