#include "core/settings/techniciansetting.h"

#include "core/settings/propertiessettings.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

// The name falls back to the login name while the setting is unset, empty or no text, and
// clearing it brings the login name back.
TEST(TechnicianSetting, FallsBackToTheLoginName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    qputenv("USER", "jdoe");
    const QString title = u"TechnicianTest"_s;

    EXPECT_EQ(LoginName(), u"jdoe"_s);
    EXPECT_EQ(ReadTechnicianSetting(title), u"jdoe"_s);
    WriteTechnicianSetting(title, u"  Ana Lima "_s);
    EXPECT_EQ(ReadTechnicianSetting(title), u"Ana Lima"_s);
    WriteTechnicianSetting(title, u" "_s);
    EXPECT_EQ(ReadTechnicianSetting(title), u"jdoe"_s);
    OpenProperties(title)->setValue(TechnicianValueName, QStringList{u"a"_s, u"b"_s});
    EXPECT_EQ(ReadTechnicianSetting(title), u"jdoe"_s);
}
