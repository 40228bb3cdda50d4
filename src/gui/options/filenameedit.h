#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// A file name as text, with a browse button that opens the platform's file dialog. The text
// is whatever the user typed or chose; the file need not exist.
class TFileNameEdit final : public QWidget
{
    Q_OBJECT

public:
    explicit TFileNameEdit(QWidget *parent = nullptr);

    QString FileName() const;
    void SetFileName(const QString &fileName);

    QLineEdit *Edit() const { return m_edit; }
    QToolButton *BrowseButton() const { return m_browse; }

private:
    void Browse();

    QLineEdit *m_edit;
    QToolButton *m_browse;
};
