#pragma once

#include <cstdio>

// Whether the stream is a terminal: a prompt needs someone to answer it, and progress drawn in
// place needs a screen, not a file or a pipe.
bool IsTerminal(FILE *stream);
