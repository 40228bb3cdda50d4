#pragma once

#include "cli/cliarguments.h"

#include <QCoreApplication>
#include <QTextStream>

#include <memory>

// The application object of the run: a usable label or report command draws text and pages, which
// needs the GUI application; it always runs on the offscreen platform, as a command line has no
// windows to show and may run where there is no display. Everything else, usage errors and
// help texts included, gets a plain core application.
std::unique_ptr<QCoreApplication> CreateCliApplication(int &argc, char **argv,
                                                       const CliArguments &args);

// `marivolen-cli label IP [--pdf FILE] [--log FILE]`: finds the device at IP, prints its MAC
// label on the default printer or into a PDF file, and adds it to the MAC log. Returns the
// exit status.
int RunLabelVerb(const CliArguments &args, QTextStream &out, QTextStream &err);
