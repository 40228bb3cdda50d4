#include "core/transfer/tftpclient.h"

#include "core/transfer/curleasy.h"
#include "core/transfer/progresswatch.h"
#include "core/transfer/uploadsource.h"

using namespace Qt::StringLiterals;

namespace {

// libcurl hands the text of a TFTP error packet only to its debug output, as an info line;
// everything else it says there is dropped.
struct TTftpErrorCapture
{
    QString Text;

    static int OnDebug(CURL *, curl_infotype type, char *data, size_t size, void *self)
    {
        static constexpr QByteArrayView prefix = "TFTP error: ";
        const QByteArrayView line = QByteArrayView(data, qsizetype(size)).trimmed();
        if (type == CURLINFO_TEXT && line.startsWith(prefix))
            static_cast<TTftpErrorCapture *>(self)->Text =
                QString::fromLatin1(line.sliced(prefix.size()));
        return 0;
    }
};

} // namespace

TTftpClient::TTftpClient(QString host, quint16 port) : m_host(std::move(host)), m_port(port) {}

bool TTftpClient::Put(const QString &localFile, const QString &remoteName, QString &error)
{
    TUploadSource source;
    if (!source.Open(localFile, error))
        return false;
    TCurlEasy handle = NewCurlEasy(error);
    if (!handle)
        return false;
    CURL *curl = handle.get();

    const QByteArray url = "tftp://" + m_host.toLatin1() + ':' + QByteArray::number(m_port) + '/' +
                           RemoteNamePath(remoteName);
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    // Octet mode is libcurl's unless text transfer is asked for.
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(curl, CURLOPT_TFTP_BLKSIZE, 1500L);
    const QByteArray local = "host!" + m_localAddress.toLatin1();
    if (!m_localAddress.isEmpty())
        curl_easy_setopt(curl, CURLOPT_INTERFACE, local.constData());
    char curlError[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, curlError);
    TTftpErrorCapture serverError;
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, &TTftpErrorCapture::OnDebug);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &serverError);
    source.Attach(curl);
    // libcurl retransmits only after many seconds and has no time-out per block: the watch
    // ends the put when no block has been acknowledged for the receive time-out (the next
    // block leaves as soon as the previous one is acknowledged).
    TProgressWatch watch(m_events, m_receiveTimeoutMs);
    watch.Attach(curl);

    if (m_events.WorkBegin)
        m_events.WorkBegin(source.Size());
    const CURLcode result = curl_easy_perform(curl);
    if (result == CURLE_OK)
        return true;
    if (watch.WasCancelled())
        error = CancelledText();
    else if (watch.HasStalled())
        error = u"Timed out: no acknowledgement from %1 for %2 ms"_s.arg(m_host).arg(
            m_receiveTimeoutMs);
    else if (!serverError.Text.isEmpty())
        error = serverError.Text;
    else if (!source.ReadError().isEmpty())
        error = source.ReadError();
    else if (curlError[0] != '\0')
        error = QString::fromUtf8(curlError);
    else
        error = QString::fromUtf8(curl_easy_strerror(result));
    return false;
}
