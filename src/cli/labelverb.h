#pragma once

#include "cli/cliarguments.h"

#include <QCoreApplication>
#include <QTextStream>

#include <memory>

// The application object of the run: the label verb draws text and pages, which needs the GUI
// application; it runs on the offscreen platform, as a command line has no windows to show.
// The other verbs get a plain core application.
std::unique_ptr<QCoreApplication> CreateCliApplication(int &argc, char **argv, CliVerb verb);

// `marivolen-cli label IP [--pdf FILE] [--log FILE]`: finds the device at IP, prints its MAC
// label on the default printer or into a PDF file, and adds it to the MAC log. Returns the
// exit status.
int RunLabelVerb(const CliArguments &args, QTextStream &out, QTextStream &err);
