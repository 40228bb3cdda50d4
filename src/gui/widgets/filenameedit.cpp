/*
 * Builds a file-name field from a line edit and a fixed-width browse button, laid side by side
 * with no margins. Focus given to the widget goes to the text, and every text change is passed on
 * as changed(). Browse opens a QFileDialog built from the widget's settings and writes the chosen
 * path back with native separators, which fires changed() in turn.
 */
#include "gui/widgets/filenameedit.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

TFileNameEdit::TFileNameEdit(QWidget *parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_browse(new QToolButton(this))
{
    m_edit->setObjectName(u"Edit"_s);
    m_browse->setObjectName(u"BrowseButton"_s);
    m_browse->setText(u"..."_s);
    // Three dots read aloud tell nothing.
    m_browse->setAccessibleName(tr("Browse"));
    m_browse->setFixedWidth(BrowseButtonWidth);
    // The button takes focus by Tab but not by a click, so clicking it leaves focus in the text.
    m_browse->setFocusPolicy(Qt::TabFocus);
    m_browse->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    setFocusProxy(m_edit);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_edit);
    layout->addWidget(m_browse);

    connect(m_edit, &QLineEdit::textChanged, this, &TFileNameEdit::changed);
    connect(m_browse, &QToolButton::clicked, this, &TFileNameEdit::Browse);
}

void TFileNameEdit::SetAccessibleName(const QString &name)
{
    setAccessibleName(name);
    m_edit->setAccessibleName(name);
    // This replaces the plain "Browse" set in the constructor with one built from the field's
    // name, e.g. "Upgrade file" gives "Browse for Upgrade file".
    m_browse->setAccessibleName(tr("Browse for %1").arg(name));
}

QString TFileNameEdit::FileName() const
{
    return m_edit->text();
}

void TFileNameEdit::SetFileName(const QString &fileName)
{
    m_edit->setText(fileName);
}

void TFileNameEdit::Browse()
{
    QFileDialog dialog(this, m_dialogTitle, m_initialDir);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(m_mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!m_nameFilters.isEmpty()) {
        // The filters' texts are shown without their matching patterns (see NameFilters).
        dialog.setOption(QFileDialog::HideNameFilterDetails);
        dialog.setNameFilters(m_nameFilters);
        dialog.selectNameFilter(m_nameFilters.constFirst());
    }
    // Only for a name that need not exist and no folder set: the dialog opens in the current
    // name's folder with its file selected, e.g. "C:\logs\mac.txt" opens C:\logs with mac.txt
    // chosen. Otherwise the folder given to the dialog's constructor stands.
    if (!m_mustExist && m_initialDir.isEmpty() && !FileName().isEmpty()) {
        const QFileInfo current(FileName());
        dialog.setDirectory(current.absolutePath());
        dialog.selectFile(current.fileName());
    }
    // A cancelled dialog leaves the name as it was.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        SetFileName(QDir::toNativeSeparators(dialog.selectedFiles().constFirst()));
}
