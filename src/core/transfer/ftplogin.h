#pragma once

#include <QByteArray>
#include <QString>

// A login on a device's FTP server. The user name goes out byte for byte: the devices expect
// names in their own code page, which no text encoding here would reproduce reliably.
struct TFtpLogin
{
    QByteArray User;
    QString Password;
};
