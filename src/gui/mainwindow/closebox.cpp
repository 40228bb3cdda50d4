#include "gui/mainwindow/closebox.h"

#include <QWidget>
#include <QWindow>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

void SetCloseBoxEnabled(QWidget *window, bool enabled)
{
#ifdef Q_OS_WIN
    // The system menu's Close entry drives both the title-bar button and Alt+F4.
    const auto hwnd = reinterpret_cast<HWND>(window->winId());
    if (HMENU menu = GetSystemMenu(hwnd, FALSE))
        EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
#else
    // Changed on the native window: QWidget::setWindowFlags would hide and re-create it.
    QWindow *handle = window->windowHandle();
    if (!handle)
        return;
    Qt::WindowFlags flags = handle->flags();
    if (enabled) {
        flags |= Qt::WindowCloseButtonHint;
    } else {
        // Without CustomizeWindowHint the platform ignores the missing close-button hint.
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint;
        flags &= ~Qt::WindowCloseButtonHint;
    }
    handle->setFlags(flags);
#endif
}
