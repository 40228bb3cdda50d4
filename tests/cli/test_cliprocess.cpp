// marivolen-cli run as a program: exit statuses, the lines of a usage error, --help, and
// output that cannot be written. Nothing here reaches a network: every command line is
// refused or answered before a socket exists.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

// What one run of the program left behind; RunCli sets every field, and Qt treats Status, the exit
// code, as meaningful only when Crashed is false.
struct TRun
{
    int Status = -1;
    bool Crashed = false;
    QString Out;
    QString Err;
};

// Starts the program at the path the MARIVOLEN_CLI_PATH macro gives, with args and env, waits up
// to 30 s, then reads both streams as UTF-8. When stdoutFile is set, stdout goes to that file
// instead of a pipe, so Out comes back empty.
TRun RunCli(const QStringList &args, const QString &stdoutFile = {},
            const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(env);
    if (!stdoutFile.isEmpty())
        process.setStandardOutputFile(stdoutFile);
    process.start(QString::fromUtf8(MARIVOLEN_CLI_PATH), args);
    // EXPECT rather than ASSERT: gtest's ASSERT macros only compile in functions returning void,
    // and after a timeout the caller still gets what was read.
    EXPECT_TRUE(process.waitForFinished(30000));
    TRun run;
    run.Crashed = process.exitStatus() == QProcess::CrashExit;
    run.Status = process.exitCode();
    run.Out = QString::fromUtf8(process.readAllStandardOutput());
    run.Err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// A label command without a display, where the environment asks for the X11 platform.
QProcessEnvironment WithoutDisplay()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    // With neither an X11 nor a Wayland display named, the xcb platform has nothing to connect to,
    // so a command run in this environment must finish without one.
    env.remove(u"DISPLAY"_s);
    env.remove(u"WAYLAND_DISPLAY"_s);
    return env;
}

// One usage-error row: name becomes the test's name, so it may hold only letters, digits and
// underscores; says is the text expected right after "marivolen-cli: " on the first stderr line.
struct TUsageCase
{
    const char *name;
    QStringList args;
    const char *says;
};

// gtest calls this to print a parameter in failure messages; without it the struct would be shown
// as raw bytes.
void PrintTo(const TUsageCase &c, std::ostream *os)
{
    *os << c.name;
}

class CliUsageError : public ::testing::TestWithParam<TUsageCase>
{
};

} // namespace

// Exit 2, nothing on stdout, and on stderr exactly the error and the hint to --help.
TEST_P(CliUsageError, ExitsTwoWithOneLineAndTheHint)
{
    const TUsageCase &c = GetParam();
    // Without a display, so a label row passes only if its error comes before any window system is
    // needed.
    const TRun run = RunCli(c.args, {}, WithoutDisplay());
    EXPECT_FALSE(run.Crashed) << run.Err.toStdString();
    EXPECT_EQ(run.Status, 2) << run.Err.toStdString();
    EXPECT_EQ(run.Out, QString());
    // SkipEmptyParts drops the empty piece after the final newline, so error, newline, hint,
    // newline splits into exactly two lines.
    const QStringList lines = run.Err.split(u'\n', Qt::SkipEmptyParts);
    // ASSERT, not EXPECT, so lines[1] below is never read from a shorter list.
    ASSERT_EQ(lines.size(), 2) << run.Err.toStdString();
    // A prefix match, because some errors go on past the expected text, such as the detail after
    // "device address".
    EXPECT_TRUE(lines[0].startsWith(u"marivolen-cli: "_s + QString::fromUtf8(c.says)))
        << lines[0].toStdString();
    EXPECT_EQ(lines[1], u"Try 'marivolen-cli --help'."_s);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CliUsageError,
    ::testing::Values(
        TUsageCase{"no_command", {}, "no command given"},
        TUsageCase{"unknown_command", {u"discover"_s}, "unknown command"},
        TUsageCase{"unknown_option", {u"scan"_s, u"--frobnicate"_s}, "Unknown option"},
        TUsageCase{"option_of_another_verb", {u"scan"_s, u"--all"_s}, "scan takes no option --all"},
        TUsageCase{"fleet_file_missing", {u"upgrade"_s, u"--all"_s}, "upgrade needs the file"},
        TUsageCase{"label_without_address", {u"label"_s}, "label needs"},
        TUsageCase{"label_bad_address", {u"label"_s, u"10.77.4.256"_s}, "device address"},
        TUsageCase{
            "label_unknown_option", {u"label"_s, u"10.77.4.1"_s, u"--color"_s}, "Unknown option"},
        TUsageCase{"dropbear_without_address", {u"dropbear"_s}, "dropbear needs"},
        TUsageCase{"report_without_site",
                   {u"report"_s, u"--pdf"_s, u"out.pdf"_s},
                   "report needs --site FILE"},
        TUsageCase{"report_without_output",
                   {u"report"_s, u"--site"_s, u"site.json"_s},
                   "report needs --pdf FILE or --html FILE"},
        TUsageCase{"report_two_outputs",
                   {u"report"_s, u"--site"_s, u"s.json"_s, u"--pdf"_s, u"o.pdf"_s, u"--html"_s,
                    u"o.html"_s},
                   "--pdf and --html cannot be given together"},
        TUsageCase{"report_bad_date",
                   {u"report"_s, u"--site"_s, u"s.json"_s, u"--pdf"_s, u"o.pdf"_s, u"--since"_s,
                    u"2026-13-01"_s},
                   "--since needs a date as YYYY-MM-DD, not \"2026-13-01\""},
        TUsageCase{"report_date_not_iso",
                   {u"report"_s, u"--site"_s, u"s.json"_s, u"--pdf"_s, u"o.pdf"_s, u"--since"_s,
                    u"17.12.2026"_s},
                   "--since needs a date"},
        TUsageCase{"report_since_and_visit",
                   {u"report"_s, u"--site"_s, u"s.json"_s, u"--pdf"_s, u"o.pdf"_s, u"--since"_s,
                    u"2026-12-01"_s, u"--visit"_s},
                   "--since and --visit cannot be given together"}),
    [](const testing::TestParamInfo<TUsageCase> &param) { return std::string(param.param.name); });

// --help is answered with exit 0 even beside an unknown option, and without a display.
TEST(CliProcess, HelpWinsOverAnUnknownOption)
{
    // --help comes after the unknown --color and still wins, so the parser must find it before it
    // reports any error.
    const TRun run = RunCli({u"label"_s, u"--color"_s, u"--help"_s}, {}, WithoutDisplay());
    EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.startsWith(u"Usage: marivolen-cli label"_s)) << run.Out.toStdString();
    EXPECT_EQ(run.Err, QString());
}

// The label's two failures that are not usage errors have codes of their own.
TEST(CliProcess, LabelHelpNamesEveryExitStatus)
{
    // simplified() turns each run of spaces and newlines into one space, so "1   connection error"
    // in an aligned or wrapped help text still matches "1 connection error".
    const QString usage = RunCli({u"label"_s, u"--help"_s}).Out.simplified();
    EXPECT_TRUE(usage.contains(u"1 connection error"_s)) << usage.toStdString();
    EXPECT_TRUE(usage.contains(u"5 the label or the log could not be written"_s))
        << usage.toStdString();
    EXPECT_TRUE(usage.contains(u"4 printed but already in the log"_s)) << usage.toStdString();
}

// Output that does not reach its file: exit 1 and one line saying why.
TEST(CliProcess, FullOutputFailsWithOneLine)
{
    const QStringList commands[] = {{u"version"_s}, {u"--help"_s}, {u"scan"_s, u"--help"_s}};
    for (const QStringList &args : commands) {
        // Each write to /dev/full fails with ENOSPC, whose C-library message the expected line
        // ends with.
        const TRun run = RunCli(args, u"/dev/full"_s);
        EXPECT_EQ(run.Status, 1) << args.join(u' ').toStdString();
        // Exactly one line on stderr: a second message for the same failure would fail the
        // comparison.
        EXPECT_EQ(run.Err,
                  u"marivolen-cli: the output could not be written: No space left on device\n"_s)
            << args.join(u' ').toStdString();
    }
}

// A site file with two devices and the events of two visits.
const char *const ReportSite = R"({"format": "marivolen-site", "version": 3, "devices": {
  "00:50:C2:7A:10:11": {"name": "Gate <b>1</b>", "typeName": "Relay 4", "ip": "10.77.10.11",
                        "mask": "255.255.255.0", "gateway": "10.77.10.1", "firmware": "2.5.0",
                        "lastSeen": "2026-12-10T09:02:55.000Z"},
  "00:50:C2:7A:10:12": {"name": "Gate 2", "typeName": "Relay 4", "ip": "10.77.10.12",
                        "firmware": "2.4.1"}},
  "events": [
    {"kind": "upgrade", "time": "2026-11-02T09:10:00.000Z", "mac": "00:50:C2:7A:10:12",
     "outcome": "Verified", "file": "november.bin", "firmwareBefore": "2.3", "firmwareAfter": "2.4.1"},
    {"kind": "upgrade", "time": "2026-12-10T09:10:00.000Z", "technician": "ana",
     "mac": "00:50:C2:7A:10:11", "name": "Gate <b>1</b>", "outcome": "Verified",
     "file": "relay-2.5.0.bin", "sha256": "ab12cd34", "firmwareBefore": "2.4.1",
     "firmwareAfter": "2.5.0"}]})";

// The report of a site file as PDF and HTML; a site that cannot be read and an output that
// cannot be written each end in one line and leave no file.
TEST(CliProcess, ReportWritesASiteFileAsPdfOrHtmlAndFailsWithOneLine)
{
    QTemporaryDir dir;
    const QString site = dir.filePath(u"harbour.json"_s);
    QFile file(site);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ReportSite);
    file.close();
    // As a login session has: without it the drawing platform warns on stderr, which is not the
    // report's to say.
    QProcessEnvironment env = WithoutDisplay();
    const QString runtime = dir.filePath(u"runtime"_s);
    ASSERT_TRUE(QDir().mkpath(runtime));
    // Owner-only (0700), the mode a login session's runtime folder has; a looser mode draws a
    // warning of its own.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert(u"XDG_RUNTIME_DIR"_s, runtime);

    const QString html = dir.filePath(u"report.html"_s);
    TRun run = RunCli({u"report"_s, u"--site"_s, site, u"--html"_s, html}, {}, env);
    EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
    // The visit is today: the site's changes are older.
    EXPECT_TRUE(
        run.Out.startsWith(u"Report of 2 devices written to %1; changes since "_s.arg(html)))
        << run.Out.toStdString();
    // The day before " 00:00" is the day the test runs, so only the midnight time and the count
    // are compared.
    EXPECT_TRUE(run.Out.endsWith(u" 00:00: 0\n"_s)) << run.Out.toStdString();
    QFile written(html);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(written.readAll());
    EXPECT_TRUE(page.contains(u"00:50:C2:7A:10:12"_s));
    // The name holds markup, and the page must show it as text, with < and > escaped.
    EXPECT_TRUE(page.contains(u"Gate &lt;b&gt;1&lt;/b&gt;"_s));
    // "harbour" comes only from the site file's name, harbour.json, not from its contents.
    EXPECT_TRUE(page.contains(u"harbour"_s));

    const QString pdf = dir.filePath(u"report.pdf"_s);
    // --since 2026-12-01 leaves only the upgrade of 2026-12-10; that of 2026-11-02 is older, hence
    // the count 1 and no november.bin below.
    run = RunCli({u"report"_s, u"--site"_s, site, u"--pdf"_s, pdf, u"--since"_s, u"2026-12-01"_s,
                  u"--technician"_s, u"Ana Ruiz"_s},
                 {}, env);
    EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.endsWith(u"changes since 2026-12-01 00:00: 1\n"_s))
        << run.Out.toStdString();
    QProcess text;
    // pdftotext writes the text of the PDF to stdout when its output is "-"; the test needs that
    // tool on the path.
    text.start(u"pdftotext"_s, {pdf, u"-"_s});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString paper = QString::fromUtf8(text.readAllStandardOutput());
    // The version pair, outcome, file and hash come from the December event, the technician from
    // the option; in the PDF the name keeps its < and > as written.
    for (const QString &says : {u"Technician: Ana Ruiz"_s, u"2.4.1 -> 2.5.0, Verified"_s,
                                u"relay-2.5.0.bin"_s, u"SHA-256 ab12cd34"_s, u"Gate <b>1</b>"_s})
        EXPECT_TRUE(paper.contains(says)) << says.toStdString();
    EXPECT_FALSE(paper.contains(u"november.bin"_s));
    QFile pdfFile(pdf);
    ASSERT_TRUE(pdfFile.open(QIODevice::ReadOnly));
    // A PDF file starts with the five bytes %PDF-.
    EXPECT_TRUE(pdfFile.read(5) == "%PDF-");

    const QString damaged = dir.filePath(u"damaged.json"_s);
    QFile damagedFile(damaged);
    ASSERT_TRUE(damagedFile.open(QIODevice::WriteOnly));
    // Cut off inside the devices object, so the text is not complete JSON.
    damagedFile.write(R"({"format": "marivolen-site", "version": 2, "devices": {)");
    damagedFile.close();
    const QString out = dir.filePath(u"out.pdf"_s);
    // Each failure with its exit status and a text its error line must contain: a missing or
    // unparsable site gives 2, an output in a folder that does not exist gives 1.
    const struct
    {
        QStringList Args;
        int Status;
        QString Says;
    } failures[] = {
        {{u"--site"_s, dir.filePath(u"missing.json"_s), u"--pdf"_s, out}, 2, u"missing.json"_s},
        {{u"--site"_s, damaged, u"--html"_s, out}, 2, u"damaged.json"_s},
        {{u"--site"_s, site, u"--pdf"_s, dir.filePath(u"no/folder/out.pdf"_s)},
         1,
         u"no/folder/out.pdf"_s},
    };
    for (const auto &failure : failures) {
        run = RunCli(QStringList{u"report"_s} + failure.Args, {}, env);
        EXPECT_EQ(run.Status, failure.Status) << run.Err.toStdString();
        EXPECT_EQ(run.Out, QString());
        EXPECT_EQ(run.Err.count(u'\n'), 1) << run.Err.toStdString();
        EXPECT_TRUE(run.Err.startsWith(u"marivolen-cli: "_s)) << run.Err.toStdString();
        EXPECT_TRUE(run.Err.contains(failure.Says)) << run.Err.toStdString();
        // Checked after every run: no failure leaves a partial out.pdf, and the third creates
        // neither its file nor its folders.
        EXPECT_FALSE(QFileInfo::exists(out));
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"no/folder/out.pdf"_s)));
    }
}

// A report written over the site it reports on would leave the technician a page and no site:
// named as it is, through another spelling of its path or through a link.
TEST(CliProcess, ReportRefusesToOverwriteItsOwnSite)
{
    QTemporaryDir dir;
    const QString site = dir.filePath(u"harbour.json"_s);
    QFile file(site);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ReportSite);
    file.close();
    const QString link = dir.filePath(u"link.json"_s);
    // A symbolic link, so the third spelling below reaches the site under another name.
    ASSERT_TRUE(QFile::link(site, link));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform needs no display.
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.insert(u"XDG_RUNTIME_DIR"_s, dir.path());

    // Three spellings of one file: the same string, a path with "/./", and the link; comparing the
    // strings alone would refuse only the first.
    const QStringList outputs[] = {
        {u"--html"_s, site},
        {u"--pdf"_s, dir.path() + u"/./harbour.json"_s},
        {u"--pdf"_s, link},
    };
    for (const QStringList &output : outputs) {
        const TRun run = RunCli(QStringList{u"report"_s, u"--site"_s, site} + output, {}, env);
        EXPECT_EQ(run.Status, 2) << run.Err.toStdString();
        EXPECT_EQ(run.Out, QString());
        EXPECT_EQ(run.Err.count(u'\n'), 1) << run.Err.toStdString();
        EXPECT_TRUE(run.Err.contains(u"harbour.json"_s)) << run.Err.toStdString();
        QFile kept(site);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        // After each refusal the site's bytes must equal what was written at the start.
        EXPECT_EQ(kept.readAll(), QByteArray(ReportSite)) << output.join(u' ').toStdString();
    }
}

// A file size limit (ulimit -f) stops a write as a full disk does: the report says so in one
// line, where the signal of the limit would end the program without a word.
TEST(CliProcess, ReportOverTheFileSizeLimitFailsWithOneLine)
{
    QTemporaryDir dir;
    const QString site = dir.filePath(u"harbour.json"_s);
    QFile file(site);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ReportSite);
    file.close();
    const QString html = dir.filePath(u"report.html"_s);
    // A report from before, whose text must still be there after the new report fails.
    QFile old(html);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the report of last week");
    old.close();

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.insert(u"XDG_RUNTIME_DIR"_s, dir.path());
    process.setProcessEnvironment(env);
    // The modifier runs in the child after fork and before exec, so the limit binds the program
    // only, not the test.
    process.setChildProcessModifier([] {
        // 2048 bytes as soft and hard limit, which the test expects the report to exceed; writing
        // past the soft limit raises SIGXFSZ, whose default action ends the process.
        const rlimit limit{2048, 2048};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    process.start(QString::fromUtf8(MARIVOLEN_CLI_PATH),
                  {u"report"_s, u"--site"_s, site, u"--html"_s, html});
    ASSERT_TRUE(process.waitForFinished(30000));
    const QString err = QString::fromUtf8(process.readAllStandardError());
    // A normal exit shows SIGXFSZ did not end the program, so the write must have failed with
    // EFBIG instead.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1) << err.toStdString();
    EXPECT_EQ(err.count(u'\n'), 1) << err.toStdString();
    EXPECT_TRUE(err.contains(u"report.html"_s)) << err.toStdString();
    // Compared with strerror's text for EFBIG rather than a fixed string, since the message
    // depends on the C library and locale.
    EXPECT_TRUE(err.contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << err.toStdString();
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // The old content survives, so the file is not cut short before the new report is complete.
    EXPECT_EQ(old.readAll(), "the report of last week");
}
