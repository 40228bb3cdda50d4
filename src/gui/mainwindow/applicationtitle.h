#pragma once

#include <QString>

// The program's title: its file name without folder and extension. It names the window and
// the key of the program's setting, so a renamed copy keeps a setting of its own.
QString ApplicationTitle();
