#include "cli/cliarguments.h"
#include "cli/configureverb.h"
#include "cli/dropbearverb.h"
#include "cli/labelverb.h"
#include "cli/scanverb.h"
#include "cli/upgradeverb.h"
#include "cli/versionverb.h"
#include "core/branding/edition.h"
#include "core/logging/logcategories.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTextStream>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    // Parsed before the application exists: the verb decides which application it is.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const CliArguments args = ParseCliArguments(arguments);
    const auto app = CreateCliApplication(argc, argv, args.Verb);
    QTextStream out(stdout);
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
    if (args.Verb == CliVerb::Help) {
        out << CliUsage(args.HelpTopic);
        return CliExit::Done;
    }

    // The edition decides the family code of every request and accepted answer.
    InitBranding();

    switch (args.Verb) {
    case CliVerb::Scan:
        return RunScanVerb(args, out, err);
    case CliVerb::Configure:
        return RunConfigureVerb(args, out, err);
    case CliVerb::Dropbear:
        return RunDropbearVerb(args, out, err);
    case CliVerb::Upgrade:
        return RunUpgradeVerb(args, out, err);
    case CliVerb::Label:
        return RunLabelVerb(args, out, err);
    case CliVerb::Version:
        return RunVersionVerb(out);
    case CliVerb::Help:
        break;
    }
    return CliExit::Done;
}
