#pragma once

#include "cli/cliarguments.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <span>

// One verb of the command line, described once: the parser, the usage texts and the dispatch
// all read its row.
struct TCliVerb
{
    CliVerb Verb;
    QString Name;
    QStringList Options; // the options it takes beside the global ones
    // Reads the words after the verb (the device's address, the file). Runs after the check of
    // the options and before their readers.
    QString (*ReadOperands)(const QString &name, const QStringList &operands,
                            const QCommandLineParser &parser, CliArguments &args) = nullptr;
    // Reads its options that have no reader of their own and checks how the given ones go
    // together. Runs after the readers of the options. Empty: nothing to read.
    QString (*ReadOwnOptions)(const QCommandLineParser &parser, CliArguments &args) = nullptr;
    QString Summary; // its lines in the general usage
    QString Usage;   // its own usage; the general one for help
    int (*Run)(const CliArguments &args, QTextStream &out, QTextStream &err) = nullptr;
};

// Every verb, in the order of the general usage.
std::span<const TCliVerb> CliVerbs();
const TCliVerb *CliVerbNamed(const QString &name);
const TCliVerb &CliVerbRow(CliVerb verb);
