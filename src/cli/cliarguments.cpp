#include "cli/cliarguments.h"

#include "cli/clioptions.h"
#include "cli/cliverbs.h"

#include <QCommandLineParser>

using namespace Qt::StringLiterals;

namespace {

QString ReadVerbArguments(const QCommandLineParser &parser, const TCliVerb &verb,
                          CliArguments &result)
{
    const auto given = parser.optionNames();
    for (const QString &name : given) {
        const TCliOption *option = CliOptionNamed(name);
        if (!verb.Options.contains(name) && !(option && option->Global))
            return u"%1 takes no option --%2"_s.arg(verb.Name, name);
    }
    if (QString error =
            verb.ReadOperands(verb.Name, parser.positionalArguments().mid(1), parser, result);
        !error.isEmpty())
        return error;
    for (const TCliOption &option : CliOptions()) {
        if (!option.Read || !parser.isSet(option.Name))
            continue;
        if (QString error = option.Read(parser, result); !error.isEmpty())
            return error;
    }
    return verb.ReadOwnOptions ? verb.ReadOwnOptions(parser, result) : QString();
}

// The verb whose usage "help VERB" or "VERB --help" asks for.
QString ReadHelpTopic(const QString &name, CliArguments &result)
{
    const TCliVerb *topic = CliVerbNamed(name);
    if (!topic)
        return u"unknown command \"%1\""_s.arg(name);
    result.HelpTopic = topic->Verb;
    return {};
}

} // namespace

CliArguments ParseCliArguments(const QStringList &args)
{
    CliArguments result;
    QCommandLineParser parser;
    AddCliOptions(parser);
    // An unknown option does not stop the reading, so --help is still seen after it.
    if (!parser.parse(args) && !parser.isSet(u"help"_s)) {
        result.Error = parser.errorText();
        return result;
    }
    const QStringList positional = parser.positionalArguments();
    result.Verbose = parser.isSet(u"verbose"_s);
    // As in common tools, --help and --version win over whatever else the line holds; a verb
    // before --help asks for that verb's own usage.
    if (parser.isSet(u"help"_s)) {
        if (!positional.isEmpty())
            result.Error = ReadHelpTopic(positional.first(), result);
        return result;
    }
    if (parser.isSet(u"version"_s)) {
        result.Verb = CliVerb::Version;
        return result;
    }

    if (positional.isEmpty()) {
        result.Error = u"no command given"_s;
        return result;
    }
    const TCliVerb *verb = CliVerbNamed(positional.first());
    if (!verb) {
        result.Error = u"unknown command \"%1\""_s.arg(positional.first());
        return result;
    }
    result.Verb = verb->Verb;
    if (result.Verb != CliVerb::Help) {
        result.Error = ReadVerbArguments(parser, *verb, result);
        return result;
    }
    // "help VERB" is "VERB --help".
    if (positional.size() > 2)
        result.Error = u"unexpected argument \"%1\""_s.arg(positional.at(2));
    else if (positional.size() == 2)
        result.Error = ReadHelpTopic(positional.at(1), result);
    return result;
}
