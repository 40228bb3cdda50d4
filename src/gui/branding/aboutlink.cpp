/*
 * Makes a label behave as a link: mouse hover and keyboard focus raise the same enter and leave
 * signals, and Enter, Return, Space or a completed left click raise Clicked.
 */
#include "gui/branding/aboutlink.h"

#include <QKeyEvent>
#include <QMouseEvent>

TAboutLink::TAboutLink(QWidget *parent) : QLabel(parent)
{
    setFocusPolicy(Qt::TabFocus);
    setAccessibleDescription(tr("Link: Enter opens it"));
}

void TAboutLink::focusInEvent(QFocusEvent *event)
{
    QLabel::focusInEvent(event);
    Q_EMIT MouseEntered();
}

void TAboutLink::focusOutEvent(QFocusEvent *event)
{
    QLabel::focusOutEvent(event);
    Q_EMIT MouseLeft();
}

void TAboutLink::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    // These keys click and stop here; every other key goes on to QLabel.
    case Qt::Key_Space:
        Q_EMIT Clicked();
        return;
    default:
        QLabel::keyPressEvent(event);
    }
}

void TAboutLink::enterEvent(QEnterEvent *event)
{
    QLabel::enterEvent(event);
    Q_EMIT MouseEntered();
}

void TAboutLink::leaveEvent(QEvent *event)
{
    QLabel::leaveEvent(event);
    Q_EMIT MouseLeft();
}

void TAboutLink::mousePressEvent(QMouseEvent *event)
{
    // A press of any other button clears a pending left press, so its release clicks nothing.
    m_pressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

// A click is a press and release of the left button over the label, as for a button: a press
// dragged off the link opens nothing.
void TAboutLink::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    // Cleared on every release, so the next click needs a fresh press.
    m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    if (click)
        Q_EMIT Clicked();
}
