#include "core/transfer/ftplogins.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Points the user's native settings at a fresh folder for the program "mvlogins".
class FtpLogins : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
        QCoreApplication::setApplicationName(u"mvlogins"_s);
    }

    // The file the program's settings live in, written as a user or an installer would.
    void WriteSettingsFile(const QByteArray &text)
    {
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(u"Software"_s));
        QFile file(m_dir.filePath(u"Software/mvlogins.conf"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir m_dir;
};

TEST_F(FtpLogins, WithoutSettingsTheFactoryLoginsApply)
{
    const TFtpLogin a = FtpLoginA();
    EXPECT_EQ(a.User, QByteArray("\xA9stseflo"));
    EXPECT_EQ(a.Password, QString());
    const TFtpLogin b = FtpLoginB();
    EXPECT_EQ(b.User, QByteArray("ftp"));
    EXPECT_EQ(b.Password, u"harbeld31942"_s);
}

TEST_F(FtpLogins, SettingsBesideTheMacFileReplaceEachValue)
{
    // The user name is text; its copyright sign goes out as the byte 0xA9.
    WriteSettingsFile("[Properties]\n"
                      "MACFile=/tmp/mac.txt\n"
                      "FtpLoginA\\User=\xC2\xA9service\n"
                      "FtpLoginA\\Password=secret a\n"
                      "FtpLoginB\\Password=secret b\n");
    const TFtpLogin a = FtpLoginA();
    EXPECT_EQ(a.User, QByteArray("\xA9service"));
    EXPECT_EQ(a.Password, u"secret a"_s);
    const TFtpLogin b = FtpLoginB();
    EXPECT_EQ(b.User, QByteArray("ftp"));
    EXPECT_EQ(b.Password, u"secret b"_s);
}

TEST_F(FtpLogins, ValuesOutsideTheGroupDoNotCount)
{
    WriteSettingsFile("[General]\nFtpLoginB\\Password=elsewhere\n");
    EXPECT_EQ(FtpLoginB().Password, u"harbeld31942"_s);
}

} // namespace
