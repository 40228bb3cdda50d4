#pragma once

#include "fakelocatorcommand.h"

#include "core/branding/edition.h"
#include "gui/mainwindow/formmain.h"

#include <QAction>
#include <QStringList>
#include <QTableView>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>
#include <optional>

// One device answer as the worker hands it over.
std::unique_ptr<TLocatorAnswer> MakeAnswer(const QString &ip, quint32 type,
                                           const QString &name = {}, quint64 mac = 0);

// Points the user's settings of this test process at a temporary folder, so that no test
// reads or writes the settings of the user who runs it. Call before any window exists.
void SandboxUserSettings(const QTemporaryDir &dir);

// The real main window over fakes of everything it reaches out to, recording what it did.
class TFormMainHarness
{
public:
    // `adjust` changes the services further before the window takes them.
    explicit TFormMainHarness(const QString &build = QStringLiteral("0"), const QString &title = {},
                              const std::function<void(TFormMainServices &)> &adjust = {});

    // Shows the window and makes it the active one, so that its shortcuts work.
    bool Show();
    QAction *Action(const char *name) const;
    QTableView *Grid() const;

    // Presses F5 and returns the scan command it started.
    TFakeLocatorCommand *StartScan();
    // A whole scan that lists the given answers and ends.
    void Scan(const TAnswerList &answers);
    // Clicks the device row `row` (0 for the first device).
    void ClickRow(int row);

    TFakeCommandFactory Commands;
    QStringList Errors;
    // Whether the window was still busy as each error was shown.
    QList<bool> BusyWhenShown;
    // What the window told the user of devices that appeared while watching.
    QStringList Notifications;
    // "run: program args" and "open: url", in the order they happened.
    QStringList Events;
    std::optional<QString> RunError;
    // The questions asked, and the answer every one of them gets.
    QStringList Questions;
    bool ConfirmAnswer = false;
    std::unique_ptr<TFormMain> Window;
};
