#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TOptionsForm;
}

// The Options dialog: the path of the MAC log. It has no behaviour of its own; the main window
// fills it and reads it back.
class TOptionsForm final : public QDialog
{
    Q_OBJECT

public:
    explicit TOptionsForm(QWidget *parent = nullptr);
    ~TOptionsForm() override;

    QString MacFileName() const;
    void SetMacFileName(const QString &fileName);

    // Shows the dialog modally over parent with macFileName in it: 1 for OK, with the path as
    // typed or chosen put into macFileName, 2 for Cancel, leaving it as it was.
    static int Execute(QWidget *parent, QString &macFileName);

private:
    std::unique_ptr<Ui::TOptionsForm> m_ui;
};
