#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TOptionsForm;
}

// What the Options dialog edits.
struct TOptionsValues
{
    QString MacFileName;
    // Recorded with every change made at a site and printed on its report.
    QString Technician;
    // A code of LanguageChoices: empty for the system's language. It applies at the next start.
    QString Language;
};

// The Options dialog: the path of the MAC log, the technician's name and the
// window's language. It has no behaviour
// of its own; the main window fills it and reads it back.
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
    QString Technician() const;
    void SetTechnician(const QString &name);

    // Shows the dialog modally over parent with `values` in it: 1 for OK, with the values as
    // typed or chosen put into `values`, 2 for Cancel, leaving them as they were.
    static int Execute(QWidget *parent, TOptionsValues &values);

private:
    std::unique_ptr<Ui::TOptionsForm> m_ui;
};
