#pragma once

#include <QString>

// The program's title: the name it was started by (its first argument), without folder and
// extension. It names the window and the key of the program's setting, so a renamed copy or a
// link under another name keeps a setting of its own.
QString ApplicationTitle();

// The window's title with the site open in it: "ACME Hall - marivolen"; the program's title
// alone for a site without a name of its own (the user's own site).
QString WindowTitle(const QString &title, const QString &siteName);
