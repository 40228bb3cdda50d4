#include "core/transfer/curleasy.h"

#include <mutex>

using namespace Qt::StringLiterals;

TCurlEasy NewCurlEasy(QString &error)
{
    static std::once_flag once;
    // Kept for later calls: a failed set-up is never retried, and each call reports it.
    static CURLcode globalResult = CURLE_OK;
    std::call_once(once, [] { globalResult = curl_global_init(CURL_GLOBAL_DEFAULT); });
    if (globalResult != CURLE_OK) {
        error =
            u"Cannot start libcurl: %1"_s.arg(QString::fromUtf8(curl_easy_strerror(globalResult)));
        return {};
    }
    TCurlEasy handle(curl_easy_init());
    if (!handle)
        error = u"Cannot start libcurl: no memory for a transfer"_s;
    return handle;
}

QByteArray RemoteNameBytes(const QString &name)
{
    return name.toLatin1();
}

QByteArray RemoteNamePath(const QString &name)
{
    return RemoteNameBytes(name).toPercentEncoding();
}
