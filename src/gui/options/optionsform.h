#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TOptionsForm;
}

// The Options dialog: the path of the MAC log and the window's language. It has no behaviour of its
// own; the main window fills it and reads it back.
class TOptionsForm final : public QDialog
{
    Q_OBJECT

public:
    explicit TOptionsForm(QWidget *parent = nullptr);
    ~TOptionsForm() override;

    QString MacFileName() const;
    void SetMacFileName(const QString &fileName);
    // A code of LanguageChoices: empty for the system's language.
    QString Language() const;
    void SetLanguage(const QString &code);

    // Shows the dialog modally over parent with macFileName in it: 1 for OK, with the path as
    // typed or chosen put into macFileName, 2 for Cancel, leaving it as it was. With a language,
    // the same for the language's code.
    static int Execute(QWidget *parent, QString &macFileName, QString *language = nullptr);

private:
    std::unique_ptr<Ui::TOptionsForm> m_ui;
};
