#include "gui/config/ipedit.h"

#include "core/config/ipaddresstext.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QValidator>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

constexpr int ControlWidth = 107;
constexpr int ControlHeight = 21;
constexpr int FieldWidth = 24;
constexpr int DotWidth = 3;
constexpr int Pitch = FieldWidth + DotWidth;
constexpr int Border = 1;
constexpr int MaxOctetLength = 3;
constexpr int MaxOctet = 255;
// The fixed horizontal margin QLineEdit keeps around its text.
constexpr int LineEditTextMargin = 2;

// Pasted or dropped text skips the key filter; it is refused unless typing could have
// produced it, so the range check only ever sees digits.
class TOctetValidator final : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &) const override
    {
        return input.size() <= MaxOctetLength && IsDigits(input) ? Acceptable : Invalid;
    }
};

// Characters a field must not receive. Shortcuts and keys without text or with control text
// (Delete, Return, Tab) are left to the field, backspace included.
bool isRefusedCharacter(const QKeyEvent &key)
{
    const QString text = key.text();
    if (text.isEmpty() || IsDigits(text) ||
        (key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    const char16_t first = text.front().unicode();
    return first >= 0x20 && first != 0x7f;
}

bool isOctetSeparatorKey(const QKeyEvent &key)
{
    switch (key.key()) {
    case Qt::Key_Period:
    case Qt::Key_Space:
        return true;
    case Qt::Key_Comma:
        // The keypad's decimal key types a comma in some layouts.
        return key.modifiers().testFlag(Qt::KeypadModifier);
    default:
        return false;
    }
}

// The fields keep their selection when they lose the focus (field 0's text is selected for the
// next Tab), but only the focused field shows it, or a dialog full of address controls would
// show a highlighted octet in each.
void showSelection(QLineEdit *field, bool show)
{
    if (show) {
        field->setPalette(QPalette());
        return;
    }
    QPalette palette = field->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Highlight, palette.color(group, QPalette::Base));
        palette.setColor(group, QPalette::HighlightedText, palette.color(group, QPalette::Text));
    }
    field->setPalette(palette);
}

} // namespace

TIPEdit::TIPEdit(QWidget *parent) : QWidget(parent)
{
    m_frame = new QFrame(this);
    m_frame->setGeometry(0, 0, ControlWidth, ControlHeight);
    m_frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_frame->setLineWidth(Border);
    m_frame->setBackgroundRole(QPalette::Base);
    m_frame->setAutoFillBackground(true);
    m_frame->setCursor(Qt::IBeamCursor);
    m_frame->installEventFilter(this);

    auto *validator = new TOctetValidator(this);
    for (int i = 0; i < FieldCount; ++i) {
        auto *field = new QLineEdit(m_frame);
        field->setObjectName(u"field%1"_s.arg(i));
        field->setFrame(false);
        field->setAlignment(Qt::AlignCenter);
        field->setMaxLength(MaxOctetLength);
        // Three digits of the usual desktop fonts are wider than a 24-pixel field leaves
        // inside its built-in text margin; without it they fit and do not scroll.
        field->setTextMargins(-LineEditTextMargin, 0, -LineEditTextMargin, 0);
        field->setValidator(validator);
        // Tab enters the address at field 0 and the next Tab leaves the control.
        field->setFocusPolicy(i == 0 ? Qt::StrongFocus : Qt::ClickFocus);
        field->setGeometry(Border + i * Pitch, Border, FieldWidth, ControlHeight - 2 * Border);
        field->installEventFilter(this);
        showSelection(field, false);
        // textEdited comes just before textChanged, and only for the user's own edits.
        connect(field, &QLineEdit::textEdited, this, [this] { m_userEdit = true; });
        connect(field, &QLineEdit::textChanged, this, [this, i] { fieldChanged(i); });
        m_fields[i] = field;
    }
    for (int i = 0; i < DotCount; ++i) {
        auto *dot = new QLabel(u"."_s, m_frame);
        dot->setObjectName(u"dot%1"_s.arg(i));
        dot->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        dot->setGeometry(Border + FieldWidth + i * Pitch, Border, DotWidth,
                         ControlHeight - 2 * Border);
        dot->installEventFilter(this);
        m_dots[i] = dot;
    }
    // Like Qt's own compound controls (a spin box and its line edit), the control takes the
    // focus as a whole and hands it to field 0: a tab order can then place it, fields included.
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_fields[0]);
    resize(ControlWidth, ControlHeight);
    setMinimumWidth(ControlWidth);

    m_focusChanged =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
            if (fieldIndex(old) >= 0 && now && !isAncestorOf(now))
                m_fields[0]->selectAll();
        });
}

void TIPEdit::SetAccessibleName(const QString &name)
{
    setAccessibleName(name);
    for (int i = 0; i < FieldCount; ++i)
        m_fields[i]->setAccessibleName(
            tr("%1, part %2 of %3").arg(name).arg(i + 1).arg(FieldCount));
}

TIPEdit::~TIPEdit()
{
    disconnect(m_focusChanged);
}

QSize TIPEdit::sizeHint() const
{
    return {ControlWidth, ControlHeight};
}

QString TIPEdit::Text()
{
    if (std::all_of(m_fields.cbegin(), m_fields.cend(),
                    [](const QLineEdit *field) { return field->text().isEmpty(); }))
        return {};
    QStringList octets;
    for (int i = 0; i < FieldCount; ++i) {
        const QString text = m_fields[i]->text();
        if (text.isEmpty())
            m_fields[i]->setText(u"0"_s);
        else if (!m_acceptOctal)
            m_fields[i]->setText(QString::number(text.toInt()));
        octets << m_fields[i]->text();
    }
    return octets.join(u'.');
}

void TIPEdit::SetText(const QString &text)
{
    if (text.isEmpty()) {
        for (int i = 0; i < FieldCount; ++i)
            m_fields[i]->setText({});
        return;
    }
    // All four octets first: a malformed address throws before any field changes.
    std::array<int, FieldCount> octets{};
    for (int n = 1; n <= FieldCount; ++n)
        octets[n - 1] = GetIPOctet(text, n) & 0xff;
    for (int i = 0; i < FieldCount; ++i)
        m_fields[i]->setText(QString::number(octets[i]));
    m_fields[0]->selectAll();
}

void TIPEdit::SetReadOnly(bool readOnly)
{
    if (readOnly == m_readOnly)
        return;
    m_readOnly = readOnly;
    for (QLineEdit *field : m_fields)
        field->setReadOnly(readOnly);
}

void TIPEdit::SetRangeErrorPresenter(std::function<void(const QString &)> presenter)
{
    m_rangeErrorPresenter = std::move(presenter);
}

bool TIPEdit::eventFilter(QObject *watched, QEvent *event)
{
    const int field = fieldIndex(watched);
    if (field >= 0) {
        if (event->type() == QEvent::KeyPress) {
            const auto &key = static_cast<const QKeyEvent &>(*event);
            if (!m_readOnly)
                navigate(field, key);
            return isRefusedCharacter(key);
        }
        if (event->type() == QEvent::FocusIn) {
            showSelection(m_fields[field], true);
            // The control itself receiving the focus hands it to field 0, text selected;
            // a click into field 0 places the caret as usual.
            const Qt::FocusReason reason = static_cast<const QFocusEvent &>(*event).reason();
            if (field == 0 && reason != Qt::MouseFocusReason &&
                reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                m_fields[0]->selectAll();
        } else if (event->type() == QEvent::FocusOut) {
            showSelection(m_fields[field], false);
        }
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        const int dot = dotIndex(watched);
        if (dot >= 0) {
            focusFieldAtEnd(dot);
            return true;
        }
        if (watched == m_frame) {
            focusFieldAtEnd(FieldCount - 1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TIPEdit::resizeEvent(QResizeEvent *event)
{
    m_frame->setGeometry(rect());
    QWidget::resizeEvent(event);
}

int TIPEdit::fieldIndex(const QObject *object) const
{
    const auto it = std::find(m_fields.cbegin(), m_fields.cend(), object);
    return it == m_fields.cend() ? -1 : static_cast<int>(it - m_fields.cbegin());
}

int TIPEdit::dotIndex(const QObject *object) const
{
    const auto it = std::find(m_dots.cbegin(), m_dots.cend(), object);
    return it == m_dots.cend() ? -1 : static_cast<int>(it - m_dots.cbegin());
}

// Moves between the fields; the key still reaches field i afterwards, where at these caret
// positions it changes nothing.
void TIPEdit::navigate(int i, const QKeyEvent &key)
{
    QLineEdit *field = m_fields[i];
    const int caret = field->cursorPosition();
    const bool atEnd = caret == field->text().size();
    switch (key.key()) {
    case Qt::Key_Home:
        m_fields[0]->setFocus(Qt::OtherFocusReason);
        m_fields[0]->setCursorPosition(0);
        return;
    case Qt::Key_End:
        focusFieldAtEnd(FieldCount - 1);
        return;
    case Qt::Key_Right:
        if (i < FieldCount - 1 && atEnd) {
            m_fields[i + 1]->setFocus(Qt::OtherFocusReason);
            m_fields[i + 1]->setCursorPosition(0);
        }
        return;
    case Qt::Key_Left:
        if (i > 0 && caret == 0)
            focusFieldAtEnd(i - 1);
        return;
    case Qt::Key_Backspace:
        if (i > 0 && caret == 0) {
            QLineEdit *previous = m_fields[i - 1];
            previous->setFocus(Qt::OtherFocusReason);
            if (!previous->text().isEmpty())
                previous->setText(previous->text().chopped(1));
            previous->setCursorPosition(previous->text().size());
        }
        return;
    default:
        if (isOctetSeparatorKey(key) && !field->text().isEmpty() && caret != 0 &&
            i < FieldCount - 1)
            focusFieldSelected(i + 1);
        return;
    }
}

void TIPEdit::fieldChanged(int i)
{
    const bool userEdit = std::exchange(m_userEdit, false);
    QLineEdit *field = m_fields[i];
    const QString text = field->text();
    if (!text.isEmpty() && text.toInt() > MaxOctet) {
        m_fields[i]->setText(QString::number(MaxOctet));
        field->selectAll();
        showRangeError(tr("%1 is not a valid entry. Please specify a value between 0 and "
                          "255 for this field.")
                           .arg(text));
    } else if (userEdit && i < FieldCount - 1 && text.size() == MaxOctetLength &&
               field->cursorPosition() == MaxOctetLength) {
        // The third digit of an octet moves on to the next one.
        focusFieldSelected(i + 1);
    }
    Q_EMIT changed();
}

void TIPEdit::focusFieldAtEnd(int i)
{
    m_fields[i]->setFocus(Qt::OtherFocusReason);
    m_fields[i]->setCursorPosition(m_fields[i]->text().size());
}

void TIPEdit::focusFieldSelected(int i)
{
    m_fields[i]->setFocus(Qt::OtherFocusReason);
    m_fields[i]->selectAll();
}

void TIPEdit::showRangeError(const QString &message)
{
    if (m_rangeErrorPresenter)
        m_rangeErrorPresenter(message);
    else
        QMessageBox::critical(this, tr("Error"), message);
}
