// marivolen-cli run as a program: exit statuses, the lines of a usage error, --help, and
// output that cannot be written. Nothing here reaches a network: every command line is
// refused or answered before a socket exists.
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct TRun
{
    int Status = -1;
    bool Crashed = false;
    QString Out;
    QString Err;
};

TRun RunCli(const QStringList &args, const QString &stdoutFile = {},
            const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(env);
    if (!stdoutFile.isEmpty())
        process.setStandardOutputFile(stdoutFile);
    process.start(QString::fromUtf8(MARIVOLEN_CLI_PATH), args);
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
    env.remove(u"DISPLAY"_s);
    env.remove(u"WAYLAND_DISPLAY"_s);
    return env;
}

struct TUsageCase
{
    const char *name;
    QStringList args;
    const char *says;
};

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
    const TRun run = RunCli(c.args, {}, WithoutDisplay());
    EXPECT_FALSE(run.Crashed) << run.Err.toStdString();
    EXPECT_EQ(run.Status, 2) << run.Err.toStdString();
    EXPECT_EQ(run.Out, QString());
    const QStringList lines = run.Err.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << run.Err.toStdString();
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
        TUsageCase{"dropbear_without_address", {u"dropbear"_s}, "dropbear needs"}),
    [](const testing::TestParamInfo<TUsageCase> &param) { return std::string(param.param.name); });

// --help is answered with exit 0 even beside an unknown option, and without a display.
TEST(CliProcess, HelpWinsOverAnUnknownOption)
{
    const TRun run = RunCli({u"label"_s, u"--color"_s, u"--help"_s}, {}, WithoutDisplay());
    EXPECT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.startsWith(u"Usage: marivolen-cli label"_s)) << run.Out.toStdString();
    EXPECT_EQ(run.Err, QString());
}

// The label's two failures that are not usage errors have codes of their own.
TEST(CliProcess, LabelHelpNamesEveryExitStatus)
{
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
        const TRun run = RunCli(args, u"/dev/full"_s);
        EXPECT_EQ(run.Status, 1) << args.join(u' ').toStdString();
        EXPECT_EQ(run.Err,
                  u"marivolen-cli: the output could not be written: No space left on device\n"_s)
            << args.join(u' ').toStdString();
    }
}
