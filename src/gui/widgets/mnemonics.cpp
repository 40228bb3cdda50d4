#include "gui/widgets/mnemonics.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

namespace {

// The index of the marked character, or -1; "&&" is a literal ampersand.
qsizetype MarkAt(const QString &text)
{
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
    if (at > 0)
        text.remove(at - 1, 1);
    return text;
}

// The first character whose letter is free: starts of words first, then any letter or digit.
qsizetype FreeLetter(const QString &text, const QSet<QChar> &taken)
{
    for (const bool wordStartsOnly : {true, false}) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c == u'&' || !c.isLetterOrNumber() || taken.contains(c.toUpper()))
                continue;
            if (wordStartsOnly && i > 0 && text.at(i - 1).isLetterOrNumber())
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
    if (menu->property("mnemonicsKept").toBool())
        return;
    menu->setProperty("mnemonicsKept", true);
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] { AssignMnemonics(menu->actions()); });
}

} // namespace

void AssignMnemonics(const QList<QAction *> &actions)
{
    QSet<QChar> taken;
    QList<QAction *> unmarked;
    for (QAction *action : actions) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        const QString text = action->text();
        const qsizetype at = MarkAt(text);
        if (at >= 0 && !taken.contains(text.at(at).toUpper())) {
            taken.insert(text.at(at).toUpper());
            continue;
        }
        unmarked.append(action);
    }
    for (QAction *action : unmarked) {
        QString text = WithoutMark(action->text());
        const qsizetype at = FreeLetter(text, taken);
        if (at >= 0) {
            taken.insert(text.at(at).toUpper());
            text.insert(at, u'&');
        }
        if (text != action->text())
            action->setText(text);
    }
}

void KeepMenuMnemonics(QMenuBar *bar)
{
    AssignMnemonics(bar->actions());
    for (QAction *action : bar->actions())
        if (QMenu *menu = action->menu())
            KeepMenu(menu);
}
