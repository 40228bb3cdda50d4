#pragma once

#include <QStringList>
#include <QWidget>

class QLineEdit;
class QToolButton;

// A file name as text with a browse button that opens the platform's file dialog, with the
// first name filter chosen. A file that must exist (the upgrade file) is picked from
// InitialDir; a name that need not exist yet (a new MAC log) is picked where the current name
// points, so that the dialog opens on it.
class TFileNameEdit final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int BrowseButtonWidth = 23;

    explicit TFileNameEdit(QWidget *parent = nullptr);

    QString FileName() const;
    void SetFileName(const QString &fileName);

    bool MustExist() const { return m_mustExist; }
    void SetMustExist(bool mustExist) { m_mustExist = mustExist; }

    QString InitialDir() const { return m_initialDir; }
    void SetInitialDir(const QString &folder) { m_initialDir = folder; }

    QString DialogTitle() const { return m_dialogTitle; }
    void SetDialogTitle(const QString &title) { m_dialogTitle = title; }

    // Qt filters, "Text (patterns)". A filter may end in a second group of patterns: the dialog
    // then shows the text with the first group and matches the names with the second.
    QStringList NameFilters() const { return m_nameFilters; }
    void SetNameFilters(const QStringList &filters) { m_nameFilters = filters; }

    // Names the text field for a screen reader, and the browse button after it.
    void SetAccessibleName(const QString &name);

    QLineEdit *Edit() const { return m_edit; }
    QToolButton *BrowseButton() const { return m_browse; }

Q_SIGNALS:
    // After every change of the text, typed or chosen.
    void changed();

private:
    void Browse();

    QLineEdit *m_edit;
    QToolButton *m_browse;
    QString m_initialDir;
    QString m_dialogTitle;
    QStringList m_nameFilters;
    bool m_mustExist = false;
};
