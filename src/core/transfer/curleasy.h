#pragma once

#include <curl/curl.h>

#include <QString>

#include <memory>

struct TCurlEasyDeleter
{
    void operator()(CURL *handle) const { curl_easy_cleanup(handle); }
};
using TCurlEasy = std::unique_ptr<CURL, TCurlEasyDeleter>;

// A new easy handle, with libcurl's global state set up first. Workers run on threads of their
// own and libcurl's global set-up may run only once at a time, so it runs exactly once per
// process, whichever thread comes first. Null, with error set, when libcurl cannot start.
TCurlEasy NewCurlEasy(QString &error);

// The bytes a remote file name goes out as: the devices read names in their Latin-1 code page.
QByteArray RemoteNameBytes(const QString &name);
// A name as the path of an ftp:// address: every byte that is not plainly safe is
// escaped, a "/" included, so that the name reaches the server as it is.
QByteArray RemoteNamePath(const QString &name);
