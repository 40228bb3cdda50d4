#pragma once

#include <QWidget>

#include <array>
#include <functional>

class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;

// Four octet fields and three dots in one bordered frame, read and written as one dotted text.
class TIPEdit : public QWidget
{
    Q_OBJECT

public:
    static constexpr int FieldCount = 4;
    static constexpr int DotCount = 3;

    explicit TIPEdit(QWidget *parent = nullptr);
    ~TIPEdit() override;

    // Empty when all four fields are empty. Otherwise empty fields become "0" and, unless
    // AcceptOctal is set, every field is rewritten in plain decimal (007 -> 7) before joining.
    QString Text();
    // Empty text clears the fields. Otherwise throws TIPAddressError for a malformed address
    // and leaves the fields as they were; on success field 0's text is selected.
    void SetText(const QString &text);

    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly);

    bool AcceptOctal() const { return m_acceptOctal; }
    void SetAcceptOctal(bool acceptOctal) { m_acceptOctal = acceptOctal; }

    // Shows the message of a field typed above 255; a message box unless replaced.
    void SetRangeErrorPresenter(std::function<void(const QString &)> presenter);

    QSize sizeHint() const override;

    // Names the control for a screen reader, and each field as a part of it, since Tab and the
    // arrows move the focus field by field.
    void SetAccessibleName(const QString &name);

    QLineEdit *Field(int i) const { return m_fields.at(i); }
    QLabel *Dot(int i) const { return m_dots.at(i); }
    QFrame *Frame() const { return m_frame; }

Q_SIGNALS:
    // After every change of a field's text, once the field's own checks have run.
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int fieldIndex(const QObject *object) const;
    int dotIndex(const QObject *object) const;
    void navigate(int i, const QKeyEvent &key);
    void fieldChanged(int i);
    void focusFieldAtEnd(int i);
    void focusFieldSelected(int i);
    void showRangeError(const QString &message);

    bool m_acceptOctal = false;
    std::array<QLineEdit *, FieldCount> m_fields{};
    std::array<QLabel *, DotCount> m_dots{};
    QFrame *m_frame = nullptr;
    bool m_readOnly = false;
    // Set by a field's edit by the user: only those advance the focus, never program code.
    bool m_userEdit = false;
    std::function<void(const QString &)> m_rangeErrorPresenter;
    // Cut in the destructor: destroying a focused control moves the focus, and the handler
    // must not run on the control's remains.
    QMetaObject::Connection m_focusChanged;
};
