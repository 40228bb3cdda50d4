/*
 * A line edit and a fixed-width "..." button side by side with no margins or spacing; the button's
 * dialog writes its choice back into the edit, and focus given to the widget goes to the edit.
 */
#include "gui/options/filenameedit.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
constexpr int BrowseButtonWidth = 23;
}

TFileNameEdit::TFileNameEdit(QWidget *parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_browse(new QToolButton(this))
{
    m_edit->setObjectName(u"Edit"_s);
    m_browse->setObjectName(u"BrowseButton"_s);
    m_browse->setText(u"..."_s);
    m_browse->setFixedWidth(BrowseButtonWidth);
    // Tab reaches the button, but a click on it leaves the focus where it was.
    m_browse->setFocusPolicy(Qt::TabFocus);
    setFocusProxy(m_edit);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_edit);
    layout->addWidget(m_browse);
    // Expanding vertically lets the button grow to the edit's height.
    m_browse->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);

    connect(m_browse, &QToolButton::clicked, this, &TFileNameEdit::Browse);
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
    // An open dialog that also takes a name of a file yet to be made: a new log starts so.
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The dialog opens in the current file's folder with its name selected; an empty edit leaves
    // the dialog's own starting folder.
    if (!FileName().isEmpty()) {
        const QFileInfo current(FileName());
        dialog.setDirectory(current.absolutePath());
        dialog.selectFile(current.fileName());
    }
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        SetFileName(QDir::toNativeSeparators(dialog.selectedFiles().constFirst()));
}
