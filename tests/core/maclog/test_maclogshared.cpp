// The MAC log as a shared production record: two programs writing at once, logs saved by an
// editor in another encoding, and a log in a folder the user may not create files in.
//
// The cases with other processes run this test program again with MACLOG_CHILD set, which
// makes the Child test below do one job and print its outcomes.
#include "core/maclog/maclog.h"
#include "core/maclog/maclogfilelock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int PerWriter = 100;
constexpr quint64 SharedMac = 0x00AA00000000;

TInfo Device(quint64 mac)
{
    TInfo device;
    device.MAC = mac;
    device.Options[OptionSlot::TypeName] = TOptionValue::fromText(u"Relay 4"_s);
    device.Options[OptionSlot::FirmwareVersion] = TOptionValue::fromText(u"2.0"_s);
    return device;
}

QByteArray Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

const char *OutcomeName(TMacLogOutcome outcome)
{
    switch (outcome) {
    case TMacLogOutcome::Added:
        return "Added";
    case TMacLogOutcome::AlreadyLogged:
        return "AlreadyLogged";
    case TMacLogOutcome::Failed:
        return "Failed";
    }
    return "?";
}

// This test program, copied where any user may run it.
class ChildProgram
{
public:
    ChildProgram()
    {
        m_path = m_dir.filePath(u"child"_s);
        QFile::copy(QFileInfo(u"/proc/self/exe"_s).canonicalFilePath(), m_path);
        ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
        ::chmod(QFile::encodeName(m_path).constData(), 0755);
    }

    // Starts `job` on log; user, when set, is the account it runs as (through setpriv).
    void Start(QProcess &process, const QString &job, const QString &log,
               const QString &user = {}) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"MACLOG_CHILD"_s, job);
        env.insert(u"MACLOG_FILE"_s, log);
        process.setProcessEnvironment(env);
        const QStringList args = {u"--gtest_filter=MacLogChild.Job"_s};
        if (user.isEmpty())
            process.start(m_path, args);
        else
            process.start(u"setpriv"_s, QStringList{u"--reuid="_s + user, u"--regid=nogroup"_s,
                                                    u"--clear-groups"_s, m_path} +
                                            args);
    }

    // The outcomes the job printed, one "RESULT ..." line each.
    static QStringList Results(QProcess &process)
    {
        EXPECT_TRUE(process.waitForFinished(60000));
        QStringList results;
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        for (const QString &line : out.split(u'\n')) {
            if (line.startsWith(u"RESULT "_s))
                results << line.mid(7);
        }
        return results;
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

bool CanRunAsNobody()
{
    return ::geteuid() == 0 && !QStandardPaths::findExecutable(u"setpriv"_s).isEmpty();
}

} // namespace

// Run only as a child of the tests below.
TEST(MacLogChild, Job)
{
    const QByteArray job = qgetenv("MACLOG_CHILD");
    if (job.isEmpty())
        GTEST_SKIP() << "run by the tests of this file only";
    const QString log = qEnvironmentVariable("MACLOG_FILE");
    QList<quint64> macs;
    if (job.startsWith("writer-")) {
        // Its own hundred addresses, then the one both writers log.
        const quint64 base = job.mid(7).toULongLong() << 16;
        for (int i = 0; i < PerWriter; ++i)
            macs << base + quint64(i);
        macs << SharedMac;
    } else {
        macs << 0x001122ABCDEF;
    }
    for (const quint64 mac : macs) {
        const TMacLogResult result = AddMacToLog(log, Device(mac));
        std::printf("RESULT %s %s\n", OutcomeName(result.Outcome), qPrintable(result.Error));
    }
}

// Two programs adding 100 addresses each at the same time, and one address both add: every
// line is kept, and the shared address is logged once and refused once.
TEST(MacLogShared, TwoWritersLoseNoLine)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString log = dir.filePath(u"macs.txt"_s);
    const ChildProgram child;
    QProcess first;
    QProcess second;
    child.Start(first, u"writer-1"_s, log);
    child.Start(second, u"writer-2"_s, log);
    const QStringList results = ChildProgram::Results(first) + ChildProgram::Results(second);

    ASSERT_EQ(results.size(), 2 * (PerWriter + 1)) << results.join(u'\n').toStdString();
    EXPECT_EQ(results.count(u"Added "_s), 2 * PerWriter + 1) << results.join(u'\n').toStdString();
    EXPECT_EQ(results.count(u"AlreadyLogged "_s), 1);
    const QList<QByteArray> lines = SplitMacLogLines(Read(log));
    EXPECT_EQ(lines.size(), 2 + 2 * PerWriter + 1);
    EXPECT_EQ(
        std::count_if(lines.cbegin(), lines.cend(),
                      [](const QByteArray &line) { return line.startsWith("00-AA-00-00-00-00"); }),
        1);
    EXPECT_FALSE(QFileInfo::exists(TMacLogLock::LockFileName(log)));
}

// A lock that is not released (another station, or one that crashed): a clear error naming
// the lock file after a short wait, and the log left alone.
TEST(MacLogShared, HeldLockNamesTheLockFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString log = dir.filePath(u"macs.txt"_s);
    QLockFile held(TMacLogLock::LockFileName(log));
    ASSERT_TRUE(held.tryLock());
    const ChildProgram child;
    QProcess other;
    child.Start(other, u"one"_s, log);
    const QStringList results = ChildProgram::Results(other);
    ASSERT_EQ(results.size(), 1);
    EXPECT_TRUE(results[0].startsWith(u"Failed "_s)) << results[0].toStdString();
    EXPECT_TRUE(results[0].contains(TMacLogLock::LockFileName(log))) << results[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(log));
}

struct EncodingCase
{
    const char *name;
    QByteArray bytes;
    const char *says;
};

void PrintTo(const EncodingCase &c, std::ostream *os)
{
    *os << c.name;
}

class MacLogEncoding : public ::testing::TestWithParam<EncodingCase>
{
};

// A log an editor saved in another encoding: refused with the reason, left byte for byte.
TEST_P(MacLogEncoding, RefusedAndLeftAsItWas)
{
    const EncodingCase &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString log = dir.filePath(u"macs.txt"_s);
    Write(log, c.bytes);
    const TMacLogResult result = AddMacToLog(log, Device(0x001122ABCDEF));
    EXPECT_EQ(result.Outcome, TMacLogOutcome::Failed);
    EXPECT_TRUE(result.Error.contains(QString::fromLatin1(c.says))) << result.Error.toStdString();
    EXPECT_TRUE(result.Error.contains(log)) << result.Error.toStdString();
    EXPECT_EQ(Read(log), c.bytes);
}

// The header and a logged line, as an editor writes them in UTF-16 or UTF-32.
QByteArray Encoded(const char *mark, QStringConverter::Encoding encoding)
{
    const QString text = u"Adresse MAC       | Date\r\n00-11-22-AB-CD-EF | 05.03.24 14:07:09\r\n"_s;
    return QByteArray(mark) + QByteArray(QStringEncoder(encoding)(text));
}

INSTANTIATE_TEST_SUITE_P(
    Table, MacLogEncoding,
    ::testing::Values(
        EncodingCase{"utf16_little_endian", Encoded("\xFF\xFE", QStringConverter::Utf16LE),
                     "UTF-16"},
        EncodingCase{"utf16_big_endian", Encoded("\xFE\xFF", QStringConverter::Utf16BE), "UTF-16"},
        EncodingCase{
            "utf32_little_endian",
            QByteArray("\xFF\xFE\x00\x00", 4) +
                QByteArray(QStringEncoder(QStringConverter::Utf32LE)(u"Adresse MAC\r\n"_s)),
            "UTF-32"},
        EncodingCase{
            "utf32_big_endian",
            QByteArray("\x00\x00\xFE\xFF", 4) +
                QByteArray(QStringEncoder(QStringConverter::Utf32BE)(u"Adresse MAC\r\n"_s)),
            "UTF-32"},
        EncodingCase{"nul_byte_inside", QByteArray("Adresse MAC\r\nab\0cd\r\n", 21), "NUL"}),
    [](const testing::TestParamInfo<EncodingCase> &param) {
        return std::string(param.param.name);
    });

// A writable log in a folder where the user may not create files (a shared folder): written in
// place, and the log keeps its owner and permissions.
TEST(MacLogShared, ReadOnlyFolderWritesInPlace)
{
    if (!CanRunAsNobody())
        GTEST_SKIP() << "needs root and setpriv to run a writer as an unprivileged user";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString log = dir.filePath(u"macs.txt"_s);
    Write(log, QByteArray(MacLogHeader) + "\r\n" + QByteArray(MacLogHyphens, '-') + "\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(log).constData(), 0666), 0);

    const ChildProgram child;
    QProcess nobody;
    child.Start(nobody, u"one"_s, log, u"nobody"_s);
    EXPECT_EQ(ChildProgram::Results(nobody), QStringList{u"Added "_s})
        << nobody.readAllStandardError().toStdString();

    struct stat after
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(log).constData(), &after), 0);
    EXPECT_EQ(after.st_uid, 0u);
    EXPECT_EQ(after.st_mode & 07777, 0666u);
    EXPECT_EQ(SplitMacLogLines(Read(log)).size(), 3);
}

// A shared log that belongs to another user, in a folder everyone may write: rewriting it
// through a new file would make it the writer's, so it is written in place; and the
// superuser, who may give a file away, replaces it and gives it back its owner and mode.
TEST(MacLogShared, ForeignLogKeepsItsOwner)
{
    if (!CanRunAsNobody())
        GTEST_SKIP() << "needs root and setpriv to run a writer as an unprivileged user";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);

    const QString rootsLog = dir.filePath(u"root.txt"_s);
    Write(rootsLog, QByteArray());
    ASSERT_EQ(::chmod(QFile::encodeName(rootsLog).constData(), 0666), 0);
    const ChildProgram child;
    QProcess nobody;
    child.Start(nobody, u"one"_s, rootsLog, u"nobody"_s);
    EXPECT_EQ(ChildProgram::Results(nobody), QStringList{u"Added "_s});
    struct stat after
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(rootsLog).constData(), &after), 0);
    EXPECT_EQ(after.st_uid, 0u);
    EXPECT_EQ(after.st_mode & 07777, 0666u);

    const QString nobodysLog = dir.filePath(u"nobody.txt"_s);
    Write(nobodysLog, QByteArray());
    ASSERT_EQ(::chown(QFile::encodeName(nobodysLog).constData(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(nobodysLog).constData(), 0640), 0);
    EXPECT_EQ(AddMacToLog(nobodysLog, Device(1)).Outcome, TMacLogOutcome::Added);
    ASSERT_EQ(::stat(QFile::encodeName(nobodysLog).constData(), &after), 0);
    EXPECT_EQ(after.st_uid, 65534u);
    EXPECT_EQ(after.st_gid, 65534u);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(SplitMacLogLines(Read(nobodysLog)).size(), 3);
}
