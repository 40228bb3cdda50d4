#include "cli/cliarguments.h"
#include "cli/configureverb.h"
#include "cli/dropbearverb.h"
#include "cli/scanverb.h"
#include "cli/versionverb.h"
#include "core/branding/edition.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    const CliArguments args = ParseCliArguments(QCoreApplication::arguments());
    if (!args.IsValid()) {
        err << u"marivolen-cli: "_s << args.Error << u"\n\n"_s << CliUsage();
        return CliExit::Usage;
    }
    if (args.Verb == CliVerb::Help) {
        out << CliUsage();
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
    case CliVerb::Version:
        return RunVersionVerb(out);
    case CliVerb::Help:
        break;
    }
    return CliExit::Done;
}
