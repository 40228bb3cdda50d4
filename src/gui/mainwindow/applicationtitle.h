#pragma once

#include <QString>

// The program's title: the name it was started by (its first argument), without folder and
// extension. It names the window and the key of the program's setting, so a renamed copy or a
// link under another name keeps a setting of its own.
QString ApplicationTitle();
