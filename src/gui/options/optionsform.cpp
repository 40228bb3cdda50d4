#include "gui/options/optionsform.h"

#include "gui/language/translations.h"
#include "ui_optionsform.h"

#include <algorithm>

namespace {
// The results the main window expects of the dialog.
constexpr int ModalResultOk = 1;
constexpr int ModalResultCancel = 2;
} // namespace

TOptionsForm::TOptionsForm(QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TOptionsForm>())
{
    m_ui->setupUi(this);
    for (const TLanguageChoice &choice : LanguageChoices())
        m_ui->LanguageCombo->addItem(choice.Name, choice.Code);
    m_ui->MACFile->SetAccessibleName(tr("MAC File"));
    setFixedSize(size());
    // The file-name edit builds its children before the buttons exist, so it heads the focus
    // chain; the dialog opens on OK, the first of its tab order.
    m_ui->Button2->setFocus();
    connect(m_ui->Button2, &QPushButton::clicked, this, [this] { done(ModalResultOk); });
    connect(m_ui->Button1, &QPushButton::clicked, this, [this] { done(ModalResultCancel); });
}

TOptionsForm::~TOptionsForm() = default;

QString TOptionsForm::MacFileName() const
{
    return m_ui->MACFile->FileName();
}

void TOptionsForm::SetMacFileName(const QString &fileName)
{
    m_ui->MACFile->SetFileName(fileName);
}

QString TOptionsForm::Language() const
{
    return m_ui->LanguageCombo->currentData().toString();
}

void TOptionsForm::SetLanguage(const QString &code)
{
    // A code this build does not know, written by hand or by a later version, shows as System.
    m_ui->LanguageCombo->setCurrentIndex(std::max(0, m_ui->LanguageCombo->findData(code)));
}

QString TOptionsForm::Technician() const
{
    return m_ui->Technician->text().trimmed();
}

void TOptionsForm::SetTechnician(const QString &name)
{
    m_ui->Technician->setText(name);
}

int TOptionsForm::Execute(QWidget *parent, TOptionsValues &values)
{
    TOptionsForm form(parent);
    form.SetMacFileName(values.MacFileName);
    form.SetTechnician(values.Technician);
    form.SetLanguage(values.Language);
    // Escape and the title bar's close button reject the dialog: that is Cancel.
    const int result = form.exec() == ModalResultOk ? ModalResultOk : ModalResultCancel;
    if (result == ModalResultOk) {
        values.MacFileName = form.MacFileName();
        values.Technician = form.Technician();
        values.Language = form.Language();
    }
    return result;
}
