#pragma once

#include <QStringList>
#include <QWidget>

class QLineEdit;
class QToolButton;

// A file name as text with a browse button that opens the platform's file dialog for an
// existing file. The dialog starts in InitialDir, with the first name filter chosen.
class TUpgradeFileEdit final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int BrowseButtonWidth = 23;

    explicit TUpgradeFileEdit(QWidget *parent = nullptr);

    QString FileName() const;
    void SetFileName(const QString &fileName);

    QString InitialDir() const { return m_initialDir; }
    void SetInitialDir(const QString &folder) { m_initialDir = folder; }

    QString DialogTitle() const { return m_dialogTitle; }
    void SetDialogTitle(const QString &title) { m_dialogTitle = title; }

    // Qt filters, "Text (patterns)". A filter may end in a second group of patterns: the dialog
    // then shows the text with the first group and matches the names with the second.
    QStringList NameFilters() const { return m_nameFilters; }
    void SetNameFilters(const QStringList &filters) { m_nameFilters = filters; }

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
};
