/*
 * Tells whether a stdio stream is a terminal; off Unix no stream counts as one.
 */
#include "cli/terminal.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

bool IsTerminal(FILE *stream)
{
#ifdef Q_OS_UNIX
    return ::isatty(::fileno(stream)) != 0;
#else
    Q_UNUSED(stream);
    return false;
#endif
}
