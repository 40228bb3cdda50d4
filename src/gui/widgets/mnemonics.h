#pragma once

#include <QList>

class QAction;
class QMenuBar;
class QObject;

// Alt and a letter reach a menu entry only when the letter is marked and no other entry of the
// menu marks it too. Translated texts come with marks that may clash, or with none, so the marks
// are settled on the texts the menu shows.

// Keeps each entry's own mark where no earlier entry took its letter; every other entry gets the
// first free letter of its words' starts, or else of the text.
void AssignMnemonics(const QList<QAction *> &actions);

// The menu bar's titles now, and each menu's entries now and whenever it opens, as entries come
// and go (recent sites) or change their text.
void KeepMenuMnemonics(QMenuBar *bar);

// Every dialog of the program, each time one is shown: its buttons and the labels of its
// controls, with the marks on the starts of words only (Tab reaches the rest). The default
// button keeps its text: Enter presses it. Qt's own dialogs (message boxes, file dialogs)
// bring their marks. Lasts as long as `owner`.
void KeepDialogMnemonics(QObject *owner);
