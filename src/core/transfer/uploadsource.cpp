#include "core/transfer/uploadsource.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

bool TUploadSource::Open(const QString &path, QString &error)
{
    m_file.setFileName(path);
    // QFile opens a folder for reading without complaint; sending one would fail midway.
    if (QFileInfo(path).isDir()) {
        error = u"Cannot open %1: it is a folder"_s.arg(path);
        return false;
    }
    // libcurl asks for a whole buffer at a time: a copy through QFile's own buffer gains nothing.
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        error = u"Cannot open %1: %2"_s.arg(path, m_file.errorString());
        return false;
    }
    return true;
}

void TUploadSource::Attach(CURL *handle)
{
    m_readError.clear();
    m_file.seek(0);
    curl_easy_setopt(handle, CURLOPT_READFUNCTION, &TUploadSource::Read);
    curl_easy_setopt(handle, CURLOPT_READDATA, this);
    curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(m_file.size()));
    // Fewer, larger reads and sends than libcurl's 64 KiB; memory stays bounded by it.
    curl_easy_setopt(handle, CURLOPT_UPLOAD_BUFFERSIZE, UploadBufferSize);
}

size_t TUploadSource::Read(char *buffer, size_t size, size_t count, void *self)
{
    auto *source = static_cast<TUploadSource *>(self);
    const qint64 got = source->m_file.read(buffer, static_cast<qint64>(size * count));
    if (got < 0) {
        source->m_readError =
            u"Cannot read %1: %2"_s.arg(source->m_file.fileName(), source->m_file.errorString());
        return CURL_READFUNC_ABORT;
    }
    return static_cast<size_t>(got);
}
