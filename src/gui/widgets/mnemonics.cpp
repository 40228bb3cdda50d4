/*
 * Settles keyboard marks (the "&" before a letter) so that each letter is marked at most once
 * within a menu or a dialog. Each item is wrapped as a TMarkable pair of getter and setter.
 * AssignMarks first keeps, in order, every mark whose letter is still free, then gives each
 * remaining item the first free letter, preferring the starts of words. Menus are settled again on
 * each aboutToShow, and an application-wide event filter settles each dialog when it is shown,
 * except for Qt's standard dialogs.
 */
#include "gui/widgets/mnemonics.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>

#include <functional>

namespace {

// The index of the marked character, or -1; "&&" is a literal ampersand.
qsizetype MarkAt(const QString &text)
{
    // The loop stops one short of the end, so a trailing "&" marks nothing. E.g. "Save && &Quit"
    // skips the pair at index 5 and returns 9, the index of Q.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != u'&')
            continue;
        if (text.at(i + 1) == u'&') {
            ++i;
            continue;
        }
        return i + 1;
    }
    return -1;
}

QString WithoutMark(QString text)
{
    const qsizetype at = MarkAt(text);
    // A found mark is always at index 1 or later, so at - 1 is its ampersand.
    if (at > 0)
        text.remove(at - 1, 1);
    return text;
}

// The first character whose letter is free: starts of words first, then any letter or digit.
qsizetype FreeLetter(const QString &text, const QSet<QChar> &taken, bool wordStartsOnly)
{
    // Two passes: word starts only, then any position unless wordStartsOnly is set, in which case
    // the second pass repeats the first. E.g. "Open File" with O taken gives F at index 5 in the
    // first pass.
    for (const bool startsOnly : {true, wordStartsOnly}) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            // Letters are compared upper-cased, so "o" and "O" count as one key.
            if (c == u'&' || !c.isLetterOrNumber() || taken.contains(c.toUpper()))
                continue;
            if (startsOnly && i > 0 && text.at(i - 1).isLetterOrNumber())
                continue;
            return i;
        }
    }
    return -1;
}

void KeepMenu(QMenu *menu)
{
    AssignMnemonics(menu->actions());
    for (QAction *action : menu->actions())
        if (action->menu())
            KeepMenu(action->menu());
    // The property keeps aboutToShow from being connected twice when the same menu comes through
    // again; its submenus are still settled on every call.
    if (menu->property("mnemonicsKept").toBool())
        return;
    menu->setProperty("mnemonicsKept", true);
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] { AssignMnemonics(menu->actions()); });
}

// One text that may carry a mark.
struct TMarkable
{
    std::function<QString()> Text;
    std::function<void(const QString &)> SetText;
};

void AssignMarks(const QList<TMarkable> &items, bool wordStartsOnly)
{
    QSet<QChar> taken;
    QList<const TMarkable *> unmarked;
    for (const TMarkable &item : items) {
        const QString text = item.Text();
        const qsizetype at = MarkAt(text);
        // A mark whose letter an earlier item took, e.g. "&Format" after "&File", is treated as
        // unmarked and gets a new letter below.
        if (at >= 0 && !taken.contains(text.at(at).toUpper())) {
            taken.insert(text.at(at).toUpper());
            continue;
        }
        unmarked.append(&item);
    }
    for (const TMarkable *item : unmarked) {
        const QString old = item->Text();
        // The old mark is stripped first. If no letter is free, the text stays unmarked. SetText
        // runs only when the text really changes.
        QString text = WithoutMark(old);
        if (const qsizetype at = FreeLetter(text, taken, wordStartsOnly); at >= 0) {
            taken.insert(text.at(at).toUpper());
            text.insert(at, u'&');
        }
        if (text != old)
            item->SetText(text);
    }
}

void AssignDialogMnemonics(QWidget *dialog)
{
    QList<TMarkable> items;
    for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
        const auto *push = qobject_cast<QPushButton *>(button);
        // The default button keeps its text because Enter presses it. Hidden buttons would claim
        // letters that no one can see.
        if (!button->isVisibleTo(dialog) || button->text().isEmpty() || (push && push->isDefault()))
            continue;
        items.append({[button] { return button->text(); },
                      [button](const QString &text) { button->setText(text); }});
    }
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        // Only labels with a buddy get a mark, since the key moves focus to the buddy. Rich-text
        // labels are skipped.
        if (!label->buddy() || !label->isVisibleTo(dialog) || label->textFormat() == Qt::RichText)
            continue;
        items.append({[label] { return label->text(); },
                      [label](const QString &text) { label->setText(text); }});
    }
    AssignMarks(items, true);
}

class TDialogMnemonics final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        auto *dialog = qobject_cast<QDialog *>(watched);
        // Show events reach every widget in the application. Only top-level dialogs are handled,
        // and false always lets the event go on.
        if (!dialog || !dialog->isWindow())
            return false;
        // Qt's standard dialogs are matched with inherits, so their subclasses are skipped as
        // well.
        for (const char *own : {"QMessageBox", "QFileDialog", "QInputDialog", "QProgressDialog",
                                "QAbstractPrintDialog", "QPageSetupDialog"})
            if (dialog->inherits(own))
                return false;
        AssignDialogMnemonics(dialog);
        return false;
    }
};

} // namespace

void AssignMnemonics(const QList<QAction *> &actions)
{
    QList<TMarkable> items;
    for (QAction *action : actions) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        items.append({[action] { return action->text(); },
                      [action](const QString &text) { action->setText(text); }});
    }
    AssignMarks(items, false);
}

void KeepDialogMnemonics(QObject *owner)
{
    // The filter is a child of owner, so deleting owner deletes the filter, and Qt then removes it
    // from the application.
    qApp->installEventFilter(new TDialogMnemonics(owner));
}

void KeepMenuMnemonics(QMenuBar *bar)
{
    AssignMnemonics(bar->actions());
    for (QAction *action : bar->actions())
        if (QMenu *menu = action->menu())
            KeepMenu(menu);
}
