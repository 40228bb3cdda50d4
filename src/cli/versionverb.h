#pragma once

#include <QTextStream>

// `marivolen-cli version`: prints the program's version texts and its edition settings, one
// "Name: value" per line. Returns the exit code.
int RunVersionVerb(QTextStream &out);
