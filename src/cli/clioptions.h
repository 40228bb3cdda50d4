#pragma once

#include "cli/cliarguments.h"

#include <QCommandLineParser>
#include <QString>

#include <optional>
#include <span>

// One option of the command line. A verb takes the options its row in the verb table names;
// the global ones go with every verb.
struct TCliOption
{
    QString Name;
    QString ValueName;   // empty: a switch
    bool Global = false; // taken by every verb
    bool Hidden = false; // a tuning knob for tests, left out of the usage texts
    // Takes the given option into the arguments; returns an error text, empty when usable.
    // Empty for an option whose meaning depends on its verb: that verb reads it.
    QString (*Read)(const QCommandLineParser &parser, CliArguments &args) = nullptr;
};

// Every option, in the order their readers run: the first error named is the first of them.
std::span<const TCliOption> CliOptions();
const TCliOption *CliOptionNamed(const QString &name);
// Makes the parser know every option (and --help), so an option of another verb is refused by
// that verb, not taken for a word.
void AddCliOptions(QCommandLineParser &parser);

// The readers of values, for the options and the verbs' operands. Each returns an error text,
// empty when the value is usable.
QString ReadAddress(const QString &what, const QString &text, std::optional<QString> &into);
QString ReadSwitch(const QString &name, const QString &text, std::optional<bool> &into);
QString ReadNumber(const QString &name, const QString &text, int low, int high, int &into);
