#include "core/transfer/ftplogins.h"

#include "core/settings/propertiessettings.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace {

TFtpLogin ReadLogin(const QSettings &settings, const QString &name, const QString &defaultUser,
                    const QString &defaultPassword)
{
    const QString user = settings.value(name + u"/User"_s, defaultUser).toString();
    return {user.toLatin1(), settings.value(name + u"/Password"_s, defaultPassword).toString()};
}

std::unique_ptr<QSettings> OpenOwnSettings()
{
    // The program's title is its application name: the window's main sets it so.
    return OpenProperties(QCoreApplication::applicationName());
}

} // namespace

TFtpLogin FtpLoginA(const QSettings &settings)
{
    // The first character is the byte 0xA9, the copyright sign of the devices' code page.
    return ReadLogin(settings, u"FtpLoginA"_s, QString::fromLatin1("\xA9stseflo"), QString());
}

TFtpLogin FtpLoginB(const QSettings &settings)
{
    return ReadLogin(settings, u"FtpLoginB"_s, u"ftp"_s, u"harbeld31942"_s);
}

TFtpLogin FtpLoginA()
{
    return FtpLoginA(*OpenOwnSettings());
}

TFtpLogin FtpLoginB()
{
    return FtpLoginB(*OpenOwnSettings());
}

TFtpLogins ReadFtpLogins(const QString &programTitle)
{
    const auto settings = OpenProperties(programTitle);
    return {FtpLoginA(*settings), FtpLoginB(*settings)};
}

TFtpLogins ReadOwnFtpLogins()
{
    return ReadFtpLogins(QCoreApplication::applicationName());
}
