#include "cli/cliarguments.h"
#include "cli/cliverbs.h"
#include "cli/labelverb.h"
#include "cli/outputcheck.h"
#include "core/branding/edition.h"
#include "core/logging/logcategories.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTextStream>

#include <cstdio>

#ifdef Q_OS_UNIX
#include <csignal>
#endif

using namespace Qt::StringLiterals;

namespace {

int RunCommandLine(int &argc, char *argv[], TCheckedOutput &output)
{
    // Parsed before the application exists: the verb decides which application it is.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const CliArguments args = ParseCliArguments(arguments);
    // A usage error or a help text needs no GUI layer, which may not start where there is no
    // display: only a usable label or report command gets one.
    const auto app = CreateCliApplication(argc, argv, args);
    QTextStream out(&output);
    QTextStream err(stderr);

    if (!args.IsValid()) {
        err << u"marivolen-cli: "_s << args.Error << u'\n' << CliUsageHint() << u'\n';
        return CliExit::Usage;
    }
    if (args.Verbose) {
        // What a technician sends back from a site: every subsystem's diagnostics, on stderr.
        qSetMessagePattern(u"%{category}: %{message}"_s);
        QLoggingCategory::setFilterRules(QLatin1StringView(VerboseLoggingRules));
    }
    // The edition decides the family code of every request and accepted answer.
    InitBranding();
    return CliVerbRow(args.Verb).Run(args, out, err);
}

} // namespace

int main(int argc, char *argv[])
{
#ifdef Q_OS_UNIX
    // Over a file size limit a write then fails as on a full disk, and the file's writer says
    // so, where the signal would end the program without a word.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    TCheckedOutput output;
    const int status = RunCommandLine(argc, argv, output);
    // The run's stream has been flushed into the output: a full disk or a closed pipe must not
    // pass for a listing that was written. An upgrade said it when it happened and went on: its
    // status is the devices'.
    const auto problem = output.Problem();
    if (problem && !output.ProblemSaid()) {
        std::fprintf(stderr, "marivolen-cli: the output could not be written: %s\n",
                     problem->toLocal8Bit().constData());
        return status == CliExit::Done ? CliExit::ConnectionError : status;
    }
    return status;
}
