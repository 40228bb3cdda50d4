#pragma once

class QWidget;

// Greys or restores the Close command of a top-level window's title bar, so that neither its
// close button nor Alt+F4 offers to close it. The window must still refuse close events
// itself: not every window manager honours the hint.
void SetCloseBoxEnabled(QWidget *window, bool enabled);
