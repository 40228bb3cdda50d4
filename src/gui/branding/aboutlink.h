#pragma once

#include <QLabel>

// A label that reports the mouse entering, leaving and clicking it, so the about box can show
// its text as a link. Tab reaches it too: the focus shows as the mouse over it does, and Enter
// or Space clicks it.
class TAboutLink final : public QLabel
{
    Q_OBJECT

public:
    explicit TAboutLink(QWidget *parent = nullptr);

Q_SIGNALS:
    void MouseEntered();
    void MouseLeft();
    void Clicked();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_pressed = false;
};
