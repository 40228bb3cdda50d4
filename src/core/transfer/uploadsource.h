#pragma once

#include <curl/curl.h>

#include <QFile>
#include <QString>

// A local file that libcurl reads as it sends, one buffer at a time, so that an image of any
// size goes out in constant memory.
class TUploadSource
{
public:
    static constexpr long UploadBufferSize = 512 * 1024;

    bool Open(const QString &path, QString &error);
    qint64 Size() const { return m_file.size(); }
    void Attach(CURL *handle);
    // Set when reading failed during the transfer; libcurl then only says it was aborted.
    const QString &ReadError() const { return m_readError; }

private:
    static size_t Read(char *buffer, size_t size, size_t count, void *self);

    QFile m_file;
    QString m_readError;
};
