/*
 * Combines a line edit holding a file name with a browse button. Every text change, typed or set,
 * is passed on as changed. Browse writes the chosen file into the edit, so a choice reaches
 * listeners by the same path as typing.
 */
#include "gui/upgrade/upgradefileedit.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

TUpgradeFileEdit::TUpgradeFileEdit(QWidget *parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_browse(new QToolButton(this))
{
    m_edit->setObjectName(u"Edit"_s);
    m_browse->setObjectName(u"BrowseButton"_s);
    m_browse->setText(u"..."_s);
    m_browse->setFixedWidth(BrowseButtonWidth);
    // Clicking the button does not take focus from the edit.
    m_browse->setFocusPolicy(Qt::TabFocus);
    m_browse->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // Focus given to the widget, as the dialogs do before exec, goes to the edit.
    setFocusProxy(m_edit);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_edit);
    layout->addWidget(m_browse);

    connect(m_edit, &QLineEdit::textChanged, this, &TUpgradeFileEdit::changed);
    connect(m_browse, &QToolButton::clicked, this, &TUpgradeFileEdit::Browse);
}

QString TUpgradeFileEdit::FileName() const
{
    return m_edit->text();
}

void TUpgradeFileEdit::SetFileName(const QString &fileName)
{
    m_edit->setText(fileName);
}

void TUpgradeFileEdit::Browse()
{
    QFileDialog dialog(this, m_dialogTitle, m_initialDir);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The filters' texts are shown without their matching patterns (see NameFilters).
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(m_nameFilters);
    // With no filters, the dialog's own default stays selected.
    if (!m_nameFilters.isEmpty())
        dialog.selectNameFilter(m_nameFilters.constFirst());
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        SetFileName(QDir::toNativeSeparators(dialog.selectedFiles().constFirst()));
}
