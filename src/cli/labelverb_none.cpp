// A build without the widgets layer has no label library: the label verb says so.
#include "cli/labelverb.h"

using namespace Qt::StringLiterals;

std::unique_ptr<QCoreApplication> CreateCliApplication(int &argc, char **argv, const CliArguments &)
{
    return std::make_unique<QCoreApplication>(argc, argv);
}

int RunLabelVerb(const CliArguments &, QTextStream &, QTextStream &err)
{
    err << u"marivolen-cli: this build prints no labels (built without the GUI layer)"_s
        << Qt::endl;
    return CliExit::Usage;
}
