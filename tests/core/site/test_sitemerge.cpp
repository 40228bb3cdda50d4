// Several programs sharing one site file, and a site rewritten in place: nothing one of them
// wrote is lost, and a site cut by a crash opens from its previous copy.
#include "core/files/filelock.h"
#include "core/site/remembereddevices.h"
#include "core/site/sitefile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr quint64 MacA = 0x0050C27A1011;
constexpr quint64 MacB = 0x0050C27A1012;
constexpr quint64 MacC = 0x0050C27A1013;
constexpr quint64 MacNew = 0x0050C27A1099;

TInfo Answered(quint64 mac, const QString &ip)
{
    TInfo d;
    d.MAC = mac;
    d.IPAddress = ip;
    d.LocalIP = u"10.77.0.1"_s;
    d.Options[OptionSlot::DeviceName] = TOptionValue::fromText(u"Press"_s);
    d.Options[OptionSlot::TypeName] = TOptionValue::fromText(u"RS-Link 200"_s);
    d.Options[OptionSlot::DeviceType] = TOptionValue::fromU32(0x08050200);
    return d;
}

QByteArray Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Write(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

const QDateTime Monday = QDateTime::fromString(u"2026-12-14T08:00:00Z"_s, Qt::ISODate);
const QDateTime Tuesday = QDateTime::fromString(u"2026-12-15T08:00:00Z"_s, Qt::ISODate);

TSite SiteOf(std::initializer_list<TInfo> devices)
{
    TSite site;
    site.Record(devices, Monday);
    return site;
}

} // namespace

// Two windows on one site: B's saves keep the devices only A saw and the note A wrote, and
// each window holds what the file holds after its save.
TEST(SiteMerge, TwoWindowsKeepEachOthersWork)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"site.json"_s);
    TRememberedDevices a;
    TRememberedDevices b;
    ASSERT_EQ(a.Open(path), std::nullopt);
    ASSERT_EQ(b.Open(path), std::nullopt);

    a.ScanEnded({Answered(MacA, u"10.0.0.5"_s)}, Monday, {});
    ASSERT_EQ(a.Save(), std::nullopt);
    a.SetNote(*a.Site().Find(MacA), u"left of the door"_s);
    ASSERT_EQ(a.Save(), std::nullopt);
    b.ScanEnded({Answered(MacB, u"10.0.0.6"_s)}, Tuesday, {});
    ASSERT_EQ(b.Save(), std::nullopt);

    const TSiteLoad load = LoadSiteFile(path);
    ASSERT_EQ(load.Error, std::nullopt);
    ASSERT_EQ(load.Site.size(), 2);
    EXPECT_EQ(load.Site.Find(MacA)->Note, u"left of the door"_s);
    EXPECT_EQ(b.Site(), load.Site);

    // A's next save carries B's device back to A.
    a.ScanEnded({Answered(MacA, u"10.0.0.5"_s)}, Tuesday, {});
    ASSERT_EQ(a.Save(), std::nullopt);
    EXPECT_NE(a.Site().Find(MacB), nullptr);
    EXPECT_EQ(LoadSiteFile(path).Site, a.Site());
    EXPECT_FALSE(QFileInfo::exists(TFileLock::LockFileName(path)));
}

// A forget and a replacement written by one window survive another window's save of its scan.
TEST(SiteMerge, ForgetAndReplacementSurviveAnotherWriter)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"site.json"_s);
    TSite start = SiteOf({Answered(MacA, u"10.0.0.5"_s), Answered(MacB, u"10.0.0.6"_s),
                          Answered(MacC, u"10.0.0.7"_s)});
    start.SetNote(MacB, u"in the cabinet"_s);
    ASSERT_EQ(SaveSiteFile(path, start), std::nullopt);
    TRememberedDevices a;
    TRememberedDevices b;
    ASSERT_EQ(a.Open(path), std::nullopt);
    ASSERT_EQ(b.Open(path), std::nullopt);

    ASSERT_TRUE(a.Forget(MacA));
    ASSERT_EQ(a.Save(), std::nullopt);
    TSiteDevice successor = SiteDeviceOf(Answered(MacNew, u"10.0.0.6"_s));
    ASSERT_TRUE(a.RecordReplacement(MacB, successor, Tuesday));
    ASSERT_EQ(a.Save(), std::nullopt);
    b.ScanEnded({Answered(MacC, u"10.0.0.8"_s)}, Tuesday, {});
    ASSERT_EQ(b.Save(), std::nullopt);

    const TSite site = LoadSiteFile(path).Site;
    EXPECT_EQ(site.Find(MacA), nullptr);
    ASSERT_NE(site.Find(MacB), nullptr);
    EXPECT_EQ(site.Find(MacB)->ReplacedBy, MacNew);
    EXPECT_EQ(site.Find(MacB)->ReplacedOn, Tuesday);
    ASSERT_NE(site.Find(MacNew), nullptr);
    EXPECT_EQ(site.Find(MacNew)->Note,
              u"in the cabinet\nreplaced 00:50:C2:7A:10:12 on 2026-12-15"_s);
    EXPECT_EQ(site.Find(MacNew)->FirstSeen, Monday);
    EXPECT_EQ(site.Find(MacC)->IP, u"10.0.0.8"_s);
    EXPECT_EQ(b.Site(), site);
}

// Save Site As onto the site's own file (by another spelling of its path, too) is a save: it
// keeps what another window wrote there meanwhile, as every other save does.
TEST(SiteMerge, SaveAsOntoItsOwnFileKeepsAnotherWindowsWork)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"site.json"_s);
    ASSERT_EQ(SaveSiteFile(path, SiteOf({Answered(MacA, u"10.0.0.5"_s)})), std::nullopt);
    TRememberedDevices a;
    TRememberedDevices b;
    ASSERT_EQ(a.Open(path), std::nullopt);
    ASSERT_EQ(b.Open(path), std::nullopt);

    b.ScanEnded({Answered(MacB, u"10.0.0.6"_s)}, Tuesday, {});
    b.SetNote(*b.Site().Find(MacA), u"left of the door"_s);
    ASSERT_EQ(b.Save(), std::nullopt);
    a.ScanEnded({Answered(MacC, u"10.0.0.7"_s)}, Tuesday, {});
    ASSERT_EQ(a.SaveAs(dir.filePath(u"./site.json"_s)), std::nullopt);

    const TSite site = LoadSiteFile(path).Site;
    ASSERT_EQ(site.size(), 3);
    EXPECT_EQ(site.Find(MacA)->Note, u"left of the door"_s);
    EXPECT_EQ(a.Site(), site);
}

// A site another program holds the lock of is neither read half-written nor written: the
// save says which lock is held, and the file keeps its bytes.
TEST(SiteMerge, HeldLockRefusesTheSave)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"site.json"_s);
    ASSERT_EQ(SaveSiteFile(path, SiteOf({Answered(MacA, u"10.0.0.5"_s)})), std::nullopt);
    const QByteArray before = Read(path);
    QLockFile held(TFileLock::LockFileName(path));
    ASSERT_TRUE(held.tryLock());

    const auto error = UpdateSiteFile(path, [](TSite &site) { site.Forget(MacA); });
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->contains(TFileLock::LockFileName(path))) << error->toStdString();
    EXPECT_EQ(Read(path), before);
}

// Every setting a scan reports is kept, a scan that does not report one keeps what was known,
// and a site of an earlier release, which has none of them, still opens.
TEST(SiteMerge, SettingsRoundTripAndOldSitesOpen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TInfo full = Answered(MacA, u"10.0.0.5"_s);
    full.Options[OptionSlot::SubnetMask] = TOptionValue::fromU32(0xFFFFFF00);
    full.Options[OptionSlot::Gateway] = TOptionValue::fromU32(0x0A000001);
    full.Options[OptionSlot::Dns1] = TOptionValue::fromU32(0x0A000002);
    full.Options[OptionSlot::Dns2] = TOptionValue::fromU32(0x08080808);
    full.Options[OptionSlot::HttpPort] = TOptionValue::fromU16(8080);
    full.Options[OptionSlot::Flags] = TOptionValue::fromU32((1u << 7) | (1u << 4));
    TSite site;
    site.Record({full}, Monday);
    site.Record({Answered(MacA, u"10.0.0.9"_s)}, Tuesday); // reports no settings
    TSiteDevice expected = *site.Find(MacA);
    EXPECT_EQ(expected.Mask, u"255.255.255.0"_s);
    EXPECT_EQ(expected.Gateway, u"10.0.0.1"_s);
    EXPECT_EQ(expected.DNS1, u"10.0.0.2"_s);
    EXPECT_EQ(expected.DNS2, u"8.8.8.8"_s);
    EXPECT_EQ(expected.HttpPort, 8080);
    EXPECT_TRUE(expected.Https);
    EXPECT_TRUE(expected.Dhcp);
    EXPECT_EQ(expected.IP, u"10.0.0.9"_s);
    ASSERT_TRUE(
        site.RecordReplacement(MacA, SiteDeviceOf(Answered(MacNew, u"10.0.0.9"_s)), Tuesday));

    const QString path = dir.filePath(u"site.json"_s);
    ASSERT_EQ(SaveSiteFile(path, site), std::nullopt);
    const TSiteLoad load = LoadSiteFile(path);
    ASSERT_EQ(load.Error, std::nullopt);
    EXPECT_EQ(load.Site, site);

    const QString old = dir.filePath(u"old.json"_s);
    ASSERT_TRUE(Write(old, R"({"format": "marivolen-site", "version": 1, "devices":
        {"00:50:C2:7A:10:11": {"name": "Press", "ip": "10.0.0.5", "note": "n"}}})"));
    const TSiteLoad earlier = LoadSiteFile(old);
    ASSERT_EQ(earlier.Error, std::nullopt);
    const TSiteDevice *device = earlier.Site.Find(MacA);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->IP, u"10.0.0.5"_s);
    EXPECT_TRUE(device->Mask.isEmpty());
    EXPECT_EQ(device->HttpPort, 0);
    EXPECT_EQ(device->ReplacedBy, 0u);
}

// A site cut by a crash opens from its previous copy, and says so; without one it is refused
// as damaged, and neither opening nor saving writes over it.
TEST(SiteBackup, CutSiteOpensFromItsBackup)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"site.json"_s);
    const TSite good = SiteOf({Answered(MacA, u"10.0.0.5"_s)});
    ASSERT_TRUE(Write(SiteBackupPath(path), FormatSite(good)));
    const QByteArray cut =
        FormatSite(SiteOf({Answered(MacA, u"10.0.0.5"_s), Answered(MacB, u"10.0.0.6"_s)}))
            .left(120);
    ASSERT_TRUE(Write(path, cut));

    const TSiteLoad load = LoadSiteFile(path);
    ASSERT_EQ(load.Error, std::nullopt);
    EXPECT_EQ(load.Site, good);
    ASSERT_TRUE(load.Notice.has_value());
    EXPECT_TRUE(load.Notice->contains(u"is damaged"_s)) << load.Notice->toStdString();
    EXPECT_TRUE(load.Notice->contains(SiteBackupPath(path))) << load.Notice->toStdString();

    // The window shows it, and its next save mends the site from the backup.
    TRememberedDevices window;
    ASSERT_EQ(window.Open(path), std::nullopt);
    EXPECT_FALSE(window.TakeNotice().isEmpty());
    window.ScanEnded({Answered(MacC, u"10.0.0.7"_s)}, Tuesday, {});
    ASSERT_EQ(window.Save(), std::nullopt);
    const TSiteLoad mended = LoadSiteFile(path);
    EXPECT_EQ(mended.Notice, std::nullopt);
    EXPECT_EQ(mended.Site.size(), 2);

    const QString lone = dir.filePath(u"lone.json"_s);
    ASSERT_TRUE(Write(lone, cut));
    const TSiteLoad refused = LoadSiteFile(lone);
    ASSERT_TRUE(refused.Error.has_value());
    EXPECT_TRUE(refused.Error->contains(u"is damaged"_s)) << refused.Error->toStdString();
    EXPECT_TRUE(UpdateSiteFile(lone, [](TSite &) {}).has_value());
    EXPECT_EQ(Read(lone), cut);
}

namespace {

bool CanRunAsNobody()
{
    return ::geteuid() == 0 && !QStandardPaths::findExecutable(u"setpriv"_s).isEmpty();
}

} // namespace

// Run only as a child of the test below: adds one device to the site of SITE_FILE.
TEST(SiteChild, Job)
{
    const QString path = qEnvironmentVariable("SITE_FILE");
    if (path.isEmpty())
        GTEST_SKIP() << "run by the tests of this file only";
    const auto error = UpdateSiteFile(
        path, [](TSite &site) { site.Record({Answered(MacC, u"10.0.0.7"_s)}, Tuesday); });
    std::printf("RESULT %s\n", error ? qPrintable(*error) : "saved");
}

// A colleague's site in a shared folder cannot be replaced whole without becoming this user's:
// it is rewritten in place, and its previous copy is kept beside it first.
TEST(SiteBackup, InPlaceRewriteKeepsThePreviousCopy)
{
    if (!CanRunAsNobody())
        GTEST_SKIP() << "needs root and setpriv to run a writer as an unprivileged user";
    QTemporaryDir programDir;
    QTemporaryDir dir;
    ASSERT_TRUE(programDir.isValid() && dir.isValid());
    const QString program = programDir.filePath(u"child"_s);
    ASSERT_TRUE(QFile::copy(QFileInfo(u"/proc/self/exe"_s).canonicalFilePath(), program));
    ASSERT_EQ(::chmod(QFile::encodeName(programDir.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const QString path = dir.filePath(u"site.json"_s);
    const QByteArray before = FormatSite(SiteOf({Answered(MacA, u"10.0.0.5"_s)}));
    ASSERT_TRUE(Write(path, before));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0666), 0);

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"SITE_FILE"_s, path);
    child.setProcessEnvironment(env);
    child.start(u"setpriv"_s, {u"--reuid=nobody"_s, u"--regid=nogroup"_s, u"--clear-groups"_s,
                               program, u"--gtest_filter=SiteChild.Job"_s});
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_TRUE(child.readAllStandardOutput().contains("RESULT saved"))
        << child.readAllStandardError().toStdString();

    struct stat after
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &after), 0);
    EXPECT_EQ(after.st_uid, 0u); // still the colleague's: written in place
    EXPECT_EQ(LoadSiteFile(path).Site.size(), 2);
    EXPECT_EQ(Read(SiteBackupPath(path)), before);
}
