#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TFormWarning;
}

// The caution shown before a firmware upgrade in the editions that ask for it. "Return" is the
// safe choice and what Enter, Escape and the close box mean; only "Upgrade" goes on.
class TFormWarning final : public QDialog
{
    Q_OBJECT

public:
    // Modal results, the platform's values for Yes and No.
    static constexpr int ResultYes = 6;
    static constexpr int ResultNo = 7;

    explicit TFormWarning(QWidget *parent = nullptr);
    ~TFormWarning() override;

    // Escape and the close box end the dialog as "Return" does.
    void reject() override;

    // Shows the warning modally over parent; true only when the user chose "Upgrade".
    static bool Confirm(QWidget *parent);

private:
    void FitText();

    std::unique_ptr<Ui::TFormWarning> m_ui;
};
