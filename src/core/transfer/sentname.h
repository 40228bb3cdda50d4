#pragma once

#include <QString>

// Why a file name cannot be sent to a device as it is, or an empty text when it can. The devices
// store names in their Latin-1 code page: a character outside it would arrive as "?", under
// another name than the user chose, and a control character (a line break above all) would
// end the command that carries the name.
QString SentNameProblem(const QString &name);
