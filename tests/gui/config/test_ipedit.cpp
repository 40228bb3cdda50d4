/*
 * Exercises TIPEdit, a four-field address control, inside a window with a line edit before and
 * after it so focus can enter and leave. init builds a fresh window for every test function and
 * data row, sends the control's range messages into m_messages instead of a dialog, and leaves the
 * focus on m_before; cleanup deletes it all. The data-driven tests feed key events, clipboard text
 * or field texts, then compare the fields, the focused field, its caret and selection, and the
 * collected messages. The other tests cover layout, the changed signal, read-only and enabled
 * state, mouse clicks and focus handling.
 */
#include "core/config/ipaddresstext.h"
#include "gui/config/ipedit.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Suffix of the range message; the test puts the typed value in front, so typing 300 expects "300"
// followed by this text.
const QString RangeMessage =
    u" is not a valid entry. Please specify a value between 0 and 255 for this field."_s;

// Reads the four fields in order, for whole-control comparisons.
QStringList fieldTexts(const TIPEdit &edit)
{
    QStringList texts;
    for (int i = 0; i < TIPEdit::FieldCount; ++i)
        texts << edit.Field(i)->text();
    return texts;
}

// Writes straight into the fields, bypassing SetText's checks; texts.value(i) is empty past the
// list's end, so a shorter list clears the remaining fields.
void setFieldTexts(TIPEdit &edit, const QStringList &texts)
{
    for (int i = 0; i < TIPEdit::FieldCount; ++i)
        edit.Field(i)->setText(texts.value(i));
}

// One event per character, so each goes to the field that has the focus at the time.
QTestEventList keys(const QString &typed)
{
    QTestEventList events;
    for (QChar c : typed)
        events.addKeyClick(c.toLatin1());
    return events;
}

// A key click with optional modifiers, for keys keys() cannot express, such as Shift+Home or the
// keypad period.
QTestEventList key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTestEventList events;
    events.addKeyClick(k, modifiers);
    return events;
}

// The list owns its events, so the second list's are cloned.
QTestEventList operator+(QTestEventList first, const QTestEventList &second)
{
    for (const QTestEvent *event : second)
        first.append(event->clone());
    return first;
}

} // namespace

// A window with a line edit before and after the control, so focus can enter and leave it.
class TestIPEdit : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs init before and cleanup after every test function, once per data row for the
    // data-driven ones.
    void init();
    void cleanup();

    void geometry();
    void typing_data();
    void typing();
    void changedAfterTheFieldsChecks();
    void paste_data();
    void paste();
    void readText_data();
    void readText();
    void writeText_data();
    void writeText();
    void readOnlyTouchesOnlyTheFields();
    void disablingGreysFieldsAndDots();
    void clicksOnDotsAndFrame();
    void focusEntersAtFieldZeroAndLeavesInOneTab();
    void focusLeavingSelectsFieldZero();

private:
    // Owns the window; the three widget pointers are its children and dangle once cleanup resets
    // it.
    std::unique_ptr<QWidget> m_window;
    QLineEdit *m_before = nullptr;
    TIPEdit *m_edit = nullptr;
    QLineEdit *m_after = nullptr;
    // Every range message the control reports in the current test.
    QStringList m_messages;
};

void TestIPEdit::init()
{
    m_window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(m_window.get());
    m_before = new QLineEdit(m_window.get());
    m_edit = new TIPEdit(m_window.get());
    m_after = new QLineEdit(m_window.get());
    layout->addWidget(m_before);
    layout->addWidget(m_edit);
    layout->addWidget(m_after);
    m_messages.clear();
    // Range errors are recorded here instead of being presented, so tests can count them and
    // compare their text.
    m_edit->SetRangeErrorPresenter([this](const QString &message) { m_messages << message; });
    m_window->show();
    // Keys and focus reach the fields only in an active window; init fails if activation never
    // comes.
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // Focus starts outside the control; readText and writeText check that it never moves.
    m_before->setFocus();
}

void TestIPEdit::cleanup()
{
    m_window.reset();
}

void TestIPEdit::geometry()
{
    // A control with no parent or layout, to check its own fixed size of 107 by 21.
    TIPEdit edit;
    QCOMPARE(edit.size(), QSize(107, 21));
    QCOMPARE(edit.minimumWidth(), 107);
    QCOMPARE(edit.Frame()->geometry(), QRect(0, 0, 107, 21));
    QCOMPARE(edit.Frame()->cursor().shape(), Qt::IBeamCursor);
    for (int i = 0; i < TIPEdit::FieldCount; ++i) {
        QLineEdit *field = edit.Field(i);
        // Fields start at x = 1 + 27 i and are 24 wide, so field 0 spans 1 to 24, dot 0 at 25 + 27
        // i spans 25 to 27, and field 1 starts at 28; field 3 ends at 105 inside the 107-wide
        // frame.
        QCOMPARE(field->x(), 1 + 27 * i);
        QCOMPARE(field->width(), 24);
        QCOMPARE(field->maxLength(), 3);
        QVERIFY(!field->hasFrame());
        QCOMPARE(field->alignment(), Qt::Alignment(Qt::AlignCenter));
        // Only field 0 takes Tab focus; the others take focus from clicks or the control's own key
        // handling, so one Tab leaves the control.
        QCOMPARE(field->focusPolicy(), i == 0 ? Qt::StrongFocus : Qt::ClickFocus);
    }
    for (int i = 0; i < TIPEdit::DotCount; ++i) {
        QCOMPARE(edit.Dot(i)->x(), 25 + 27 * i);
        QCOMPARE(edit.Dot(i)->width(), 3);
        QCOMPARE(edit.Dot(i)->text(), u"."_s);
    }
}

void TestIPEdit::typing_data()
{
    // Each row sets the field texts, focuses the start field with the caret at its end, plays the
    // events, then checks texts, focused field, its caret and selected text, and the range
    // message.
    QTest::addColumn<QStringList>("initial");
    QTest::addColumn<int>("start"); // the field that has the focus, caret at its end
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QTestEventList>("events");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("focus");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("message"); // the typed text the range message names

    const QStringList empty{u""_s, u""_s, u""_s, u""_s};
    const QStringList filled{u"10"_s, u"5"_s, u"7"_s, u"4"_s};

    // A third digit typed at the end of field 0 moves to field 1 and selects its text, so caret 1
    // is the end of the selected 5.
    QTest::newRow("ok_third_digit_advances")
        << QStringList{u""_s, u"5"_s, u""_s, u""_s} << 0 << false << keys(u"192"_s)
        << QStringList{u"192"_s, u"5"_s, u""_s, u""_s} << 1 << 1 << u"5"_s << QString();
    // Twelve digits fill all four fields, moving on after each third digit; leading zeros stay as
    // typed and field 3 keeps the focus.
    QTest::newRow("ok_whole_address")
        << empty << 0 << false << keys(u"192168001010"_s)
        << QStringList{u"192"_s, u"168"_s, u"001"_s, u"010"_s} << 3 << 3 << QString() << QString();
    // Home puts the caret at 0; typing 1 makes 112 with the caret at 1, not the end, so the focus
    // stays.
    QTest::newRow("ok_third_digit_before_the_caret_end_stays")
        << QStringList{u"12"_s, u""_s, u""_s, u""_s} << 0 << false
        << key(Qt::Key_Home) + keys(u"1"_s) << QStringList{u"112"_s, u""_s, u""_s, u""_s} << 0 << 1
        << QString() << QString();
    QTest::newRow("ok_two_digits_stay")
        << empty << 0 << false << keys(u"19"_s) << QStringList{u"19"_s, u""_s, u""_s, u""_s} << 0
        << 2 << QString() << QString();
    // Field 3 never moves on and holds three characters, so the fourth digit is dropped.
    QTest::newRow("ok_last_field_does_not_advance")
        << empty << 3 << false << keys(u"1234"_s) << QStringList{u""_s, u""_s, u""_s, u"123"_s} << 3
        << 3 << QString() << QString();
    // 300 is over 255: the field becomes 255, selected, with one message naming 300, and the focus
    // stays.
    QTest::newRow("error_300_becomes_255")
        << empty << 0 << false << keys(u"300"_s) << QStringList{u"255"_s, u""_s, u""_s, u""_s} << 0
        << 3 << u"255"_s << u"300"_s;
    QTest::newRow("error_256_in_last_field")
        << filled << 3 << false << key(Qt::Key_Backspace) + keys(u"256"_s)
        << QStringList{u"10"_s, u"5"_s, u"7"_s, u"255"_s} << 3 << 3 << u"255"_s << u"256"_s;
    // Left puts the caret between 3 and 0; the 9 makes 390, checked as a whole and replaced by
    // 255.
    QTest::newRow("error_insert_before_digits")
        << QStringList{u"30"_s, u""_s, u""_s, u""_s} << 0 << false
        << key(Qt::Key_Left) + keys(u"9"_s) << QStringList{u"255"_s, u""_s, u""_s, u""_s} << 0 << 3
        << u"255"_s << u"390"_s;
    // Letters, minus and plus are refused; the final space is what moves to field 1, selecting its
    // 5.
    QTest::newRow("ok_letters_and_minus_refused")
        << filled << 0 << false << keys(u"a-Z+ "_s) << filled << 1 << 1 << u"5"_s << QString();
    // In an empty field with the caret at 0, period and space do not move on, as with
    // ok_period_at_caret_zero_stays.
    QTest::newRow("ok_refused_in_empty_field")
        << empty << 0 << false << keys(u"x. "_s) << empty << 0 << 0 << QString() << QString();
    // A period, space or keypad decimal point moves to the next field and selects its text.
    QTest::newRow("ok_period_moves_on")
        << filled << 1 << false << keys(u"."_s) << filled << 2 << 1 << u"7"_s << QString();
    QTest::newRow("ok_space_moves_on")
        << filled << 0 << false << keys(u" "_s) << filled << 1 << 1 << u"5"_s << QString();
    QTest::newRow("ok_keypad_decimal_moves_on")
        << filled << 2 << false << key(Qt::Key_Period, Qt::KeypadModifier) << filled << 3 << 1
        << u"4"_s << QString();
    QTest::newRow("ok_period_in_last_field_stays")
        << filled << 3 << false << keys(u"."_s) << filled << 3 << 1 << QString() << QString();
    QTest::newRow("ok_period_at_caret_zero_stays")
        << filled << 1 << false << key(Qt::Key_Left) + keys(u"."_s) << filled << 1 << 0 << QString()
        << QString();
    // Home and Shift+Home both go to the start of field 0 and select nothing; End goes to the end
    // of field 3.
    QTest::newRow("ok_home") << filled << 2 << false << key(Qt::Key_Home) << filled << 0 << 0
                             << QString() << QString();
    QTest::newRow("ok_shift_home") << filled << 2 << false << key(Qt::Key_Home, Qt::ShiftModifier)
                                   << filled << 0 << 0 << QString() << QString();
    QTest::newRow("ok_end") << filled << 0 << false << key(Qt::Key_End) << filled << 3 << 1
                            << QString() << QString();
    // Right moves within a field until its end, then to the start of the next; in field 3 it
    // stops.
    QTest::newRow("ok_right_at_end")
        << filled << 0 << false << key(Qt::Key_Right) << filled << 1 << 0 << QString() << QString();
    QTest::newRow("ok_right_inside_field")
        << filled << 0 << false << key(Qt::Key_Left) + key(Qt::Key_Right) << filled << 0 << 2
        << QString() << QString();
    QTest::newRow("ok_right_in_last_field")
        << filled << 3 << false << key(Qt::Key_Right) << filled << 3 << 1 << QString() << QString();
    // From field 1 the first Left moves the caret to 0 and the second to the end of field 0, caret
    // 2 after 10.
    QTest::newRow("ok_left_at_start")
        << filled << 1 << false << key(Qt::Key_Left) + key(Qt::Key_Left) << filled << 0 << 2
        << QString() << QString();
    // Backspace at the start of field 2 moves to field 1 and deletes its last character: 168
    // becomes 16 with the caret at 2.
    QTest::newRow("ok_backspace_at_start_eats_previous")
        << QStringList{u"192"_s, u"168"_s, u""_s, u""_s} << 2 << false << key(Qt::Key_Backspace)
        << QStringList{u"192"_s, u"16"_s, u""_s, u""_s} << 1 << 2 << QString() << QString();
    // If the previous field is empty, Backspace only moves into it; nothing before it is touched.
    QTest::newRow("ok_backspace_into_empty_field")
        << QStringList{u"1"_s, u""_s, u""_s, u""_s} << 2 << false << key(Qt::Key_Backspace)
        << QStringList{u"1"_s, u""_s, u""_s, u""_s} << 1 << 0 << QString() << QString();
    // At the start of field 0 there is nothing before, so Backspace does nothing.
    QTest::newRow("ok_backspace_at_start_of_field_0")
        << filled << 0 << false << key(Qt::Key_Home) + key(Qt::Key_Backspace) << filled << 0 << 0
        << QString() << QString();
    QTest::newRow("ok_backspace_inside_field")
        << filled << 0 << false << key(Qt::Key_Backspace)
        << QStringList{u"1"_s, u"5"_s, u"7"_s, u"4"_s} << 0 << 1 << QString() << QString();
    // Read-only stops every move between fields and every edit; Left still moves the caret inside
    // field 2 from 1 to 0.
    QTest::newRow("readonly_no_navigation")
        << filled << 2 << true
        << key(Qt::Key_Home) + key(Qt::Key_End) + key(Qt::Key_Left) + key(Qt::Key_Left) +
               key(Qt::Key_Backspace) + keys(u". "_s)
        << filled << 2 << 0 << QString() << QString();
    QTest::newRow("readonly_right_at_end")
        << filled << 1 << true << key(Qt::Key_Right) << filled << 1 << 1 << QString() << QString();
    // Digits change nothing and do not move on.
    QTest::newRow("readonly_digits_change_nothing")
        << filled << 1 << true << keys(u"99"_s) << filled << 1 << 1 << QString() << QString();
}

void TestIPEdit::typing()
{
    QFETCH(QStringList, initial);
    QFETCH(int, start);
    QFETCH(bool, readOnly);
    QFETCH(QTestEventList, events);
    QFETCH(QStringList, expected);
    QFETCH(int, focus);
    QFETCH(int, caret);
    QFETCH(QString, selected);
    QFETCH(QString, message);

    setFieldTexts(*m_edit, initial);
    m_edit->SetReadOnly(readOnly);
    QLineEdit *field = m_edit->Field(start);
    // Focused as a click would; the caret is then put at the end, as the start column promises.
    field->setFocus(Qt::MouseFocusReason);
    field->setCursorPosition(field->text().size());
    QVERIFY(field->hasFocus());

    // Events go to whichever field has the focus, as the keyboard's do.
    for (QTestEvent *event : events)
        event->simulate(QApplication::focusWidget());

    QCOMPARE(fieldTexts(*m_edit), expected);
    QCOMPARE(QApplication::focusWidget(), m_edit->Field(focus));
    QCOMPARE(m_edit->Field(focus)->cursorPosition(), caret);
    QCOMPARE(m_edit->Field(focus)->selectedText(), selected);
    // At most one message is expected: the typed value followed by RangeMessage.
    QCOMPARE(m_messages, message.isEmpty() ? QStringList() : QStringList{message + RangeMessage});
}

void TestIPEdit::changedAfterTheFieldsChecks()
{
    QList<QPair<QString, QWidget *>> seen;
    connect(m_edit, &TIPEdit::changed, this, [&] {
        seen.append({m_edit->Field(0)->text(), QApplication::focusWidget()});
    });
    m_edit->Field(0)->setFocus();

    // Each accepted digit raises changed once: two for 19, a third for the 2.
    QTest::keyClicks(m_edit->Field(0), u"19"_s);
    QCOMPARE(seen.size(), 2);
    QTest::keyClicks(m_edit->Field(0), u"2"_s);
    QCOMPARE(seen.size(), 3);
    // Raised once the advance to the next field has happened.
    QCOMPARE(seen.last(), qMakePair(u"192"_s, static_cast<QWidget *>(m_edit->Field(1))));

    seen.clear();
    // Back in field 0, Backspace gives 19 and the 9 gives 199, two reports; the x adds none.
    m_edit->Field(0)->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(m_edit->Field(0), Qt::Key_Backspace);
    QTest::keyClicks(m_edit->Field(0), u"9"_s);
    // 199 is a valid octet; a refused letter changes nothing and raises nothing.
    QTest::keyClicks(m_edit->Field(0), u"x"_s);
    QCOMPARE(seen.size(), 2);

    seen.clear();
    m_edit->Field(2)->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(m_edit->Field(2), u"999"_s);
    // The correction to 255 is a change of its own; the last report sees the corrected field.
    QVERIFY(seen.size() >= 4);
    QCOMPARE(m_edit->Field(2)->text(), u"255"_s);
    QCOMPARE(seen.last().second, m_edit->Field(2));
}

// Pasting goes into field 3, the last, so no pasted text moves the focus on.
void TestIPEdit::paste_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("messages");

    // Only text made wholly of ASCII digits is pasted, cut to the field's three characters;
    // anything else leaves the field as it was and raises no message.
    QTest::newRow("ok_digits") << u""_s << u"12"_s << u"12"_s << 0;
    QTest::newRow("ok_cut_to_three") << u""_s << u"1234"_s << u"123"_s << 0;
    QTest::newRow("error_junk") << u"7"_s << u"abc"_s << u"7"_s << 0;
    QTest::newRow("error_mixed") << u""_s << u"1a2"_s << u""_s << 0;
    QTest::newRow("error_address") << u""_s << u"1.2"_s << u""_s << 0;
    QTest::newRow("error_spaces") << u""_s << u" 12"_s << u""_s << 0;
    QTest::newRow("error_other_script_digits") << u""_s << u"\u0661\u0662"_s << u""_s << 0;
    // A pasted value over 255 is treated like a typed one: 255 and one message.
    QTest::newRow("error_too_big") << u""_s << u"999"_s << u"255"_s << 1;
}

void TestIPEdit::paste()
{
    QFETCH(QString, initial);
    QFETCH(QString, clipboard);
    QFETCH(QString, expected);
    QFETCH(int, messages);

    QLineEdit *field = m_edit->Field(3);
    field->setText(initial);
    field->setFocus();
    field->setCursorPosition(field->text().size());
    QApplication::clipboard()->setText(clipboard);
    // Ctrl+V pastes from the clipboard text set just before.
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(field->text(), expected);
    QCOMPARE(m_messages.size(), messages);
    // What reached the field reads back as an address.
    QCOMPARE(m_edit->Text(), expected.isEmpty() ? QString() : u"0.0.0."_s + expected);
}

void TestIPEdit::readText_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<bool>("acceptOctal");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("after");

    // With every field empty, reading gives an empty string and leaves the fields empty.
    QTest::newRow("ok_all_empty") << QStringList{u""_s, u""_s, u""_s, u""_s} << false << QString()
                                  << QStringList{u""_s, u""_s, u""_s, u""_s};
    // Otherwise each empty field reads as 0 and is rewritten to 0, so reading changes the fields.
    QTest::newRow("ok_empty_fields_read_0")
        << QStringList{u"192"_s, u""_s, u"1"_s, u""_s} << false << u"192.0.1.0"_s
        << QStringList{u"192"_s, u"0"_s, u"1"_s, u"0"_s};
    // Without octal, leading zeros are dropped from the result and from the fields: 010 becomes
    // 10.
    QTest::newRow("ok_leading_zeros_dropped")
        << QStringList{u"010"_s, u"001"_s, u"1"_s, u"1"_s} << false << u"10.1.1.1"_s
        << QStringList{u"10"_s, u"1"_s, u"1"_s, u"1"_s};
    // With octal accepted, texts are kept as typed, but empty fields still become 0.
    QTest::newRow("ok_octal_kept")
        << QStringList{u"010"_s, u"001"_s, u"1"_s, u"1"_s} << true << u"010.001.1.1"_s
        << QStringList{u"010"_s, u"001"_s, u"1"_s, u"1"_s};
    QTest::newRow("ok_octal_empty_field")
        << QStringList{u"010"_s, u""_s, u""_s, u"000"_s} << true << u"010.0.0.000"_s
        << QStringList{u"010"_s, u"0"_s, u"0"_s, u"000"_s};
    QTest::newRow("ok_one_field") << QStringList{u""_s, u""_s, u""_s, u"000"_s} << false
                                  << u"0.0.0.0"_s << QStringList{u"0"_s, u"0"_s, u"0"_s, u"0"_s};
}

void TestIPEdit::readText()
{
    QFETCH(QStringList, fields);
    QFETCH(bool, acceptOctal);
    QFETCH(QString, text);
    QFETCH(QStringList, after);

    setFieldTexts(*m_edit, fields);
    m_edit->SetAcceptOctal(acceptOctal);
    // Text() comes first because reading writes the normalized texts back into the fields.
    QCOMPARE(m_edit->Text(), text);
    QCOMPARE(fieldTexts(*m_edit), after);
    // Reading never moves the focus on, even when it writes three-digit texts.
    QCOMPARE(QApplication::focusWidget(), m_before);
}

void TestIPEdit::writeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("error");

    const QStringList before{u"1"_s, u"2"_s, u"3"_s, u"4"_s};
    // A valid address is split into the fields, and field 0's text ends selected.
    QTest::newRow("ok_address") << u"10.0.0.1"_s << QStringList{u"10"_s, u"0"_s, u"0"_s, u"1"_s}
                                << QString();
    QTest::newRow("ok_three_digit_octets")
        << u"192.168.100.200"_s << QStringList{u"192"_s, u"168"_s, u"100"_s, u"200"_s} << QString();
    // Empty text clears every field.
    QTest::newRow("ok_empty") << QString() << QStringList{u""_s, u""_s, u""_s, u""_s} << QString();
    // Each bad text throws TIPAddressError with the message shown, quoting the text, and leaves
    // the fields at 1, 2, 3, 4; a piece of 00, a piece of 256 and a letter are each refused this
    // way.
    QTest::newRow("error_three_pieces")
        << u"10.0.0"_s << before
        << u"IPAddress must include 4 pieces of length 1..3. IPAddressString[10.0.0]"_s;
    QTest::newRow("error_five_pieces")
        << u"10.0.0.1.5"_s << before
        << u"IPAddress must include 4 pieces of length 1..3. IPAddressString[10.0.0.1.5]"_s;
    QTest::newRow("error_leading_zero")
        << u"10.00.0.1"_s << before << u"Leading zero not allowed. IPAddressString[10.00.0.1]"_s;
    QTest::newRow("error_octet_256")
        << u"1.2.3.256"_s << before
        << u"Triplets must be of range 0..255  IPAddressString[1.2.3.256]"_s;
    QTest::newRow("error_symbol")
        << u"1.2.x.4"_s << before
        << u"IP Address contains illegal symbols. IPAddressString[1.2.x.4]"_s;
}

void TestIPEdit::writeText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, fields);
    QFETCH(QString, error);

    // Known field texts first, so a refused text can be shown to leave them untouched.
    setFieldTexts(*m_edit, {u"1"_s, u"2"_s, u"3"_s, u"4"_s});
    QSignalSpy changed(m_edit, &TIPEdit::changed);
    QString thrown;
    // SetText reports bad input by throwing, not through the range presenter, so m_messages stays
    // empty.
    try {
        m_edit->SetText(text);
    } catch (const TIPAddressError &e) {
        thrown = e.message();
    }
    QCOMPARE(thrown, error);
    QCOMPARE(fieldTexts(*m_edit), fields);
    // On success field 0's text is selected; on error changed is never raised.
    if (error.isEmpty() && !text.isEmpty())
        QCOMPARE(m_edit->Field(0)->selectedText(), fields.first());
    if (!error.isEmpty())
        QCOMPARE(changed.count(), 0);
    QCOMPARE(QApplication::focusWidget(), m_before);
    QVERIFY(m_messages.isEmpty());
}

void TestIPEdit::readOnlyTouchesOnlyTheFields()
{
    // Read-only is passed down to each field and lifted from each again.
    m_edit->SetReadOnly(true);
    QVERIFY(m_edit->ReadOnly());
    for (int i = 0; i < TIPEdit::FieldCount; ++i)
        QVERIFY(m_edit->Field(i)->isReadOnly());
    // Program code still writes a read-only control.
    m_edit->SetText(u"10.1.2.3"_s);
    QCOMPARE(m_edit->Text(), u"10.1.2.3"_s);
    m_edit->SetReadOnly(false);
    for (int i = 0; i < TIPEdit::FieldCount; ++i)
        QVERIFY(!m_edit->Field(i)->isReadOnly());
}

void TestIPEdit::disablingGreysFieldsAndDots()
{
    // Disabling reaches every field and dot, and enabling restores them all.
    m_edit->setEnabled(false);
    for (int i = 0; i < TIPEdit::FieldCount; ++i)
        QVERIFY(!m_edit->Field(i)->isEnabled());
    for (int i = 0; i < TIPEdit::DotCount; ++i)
        QVERIFY(!m_edit->Dot(i)->isEnabled());
    m_edit->setEnabled(true);
    for (int i = 0; i < TIPEdit::FieldCount; ++i)
        QVERIFY(m_edit->Field(i)->isEnabled());
    for (int i = 0; i < TIPEdit::DotCount; ++i)
        QVERIFY(m_edit->Dot(i)->isEnabled());
}

void TestIPEdit::clicksOnDotsAndFrame()
{
    // Field texts of different lengths, so the caret end differs per field.
    setFieldTexts(*m_edit, {u"10"_s, u"5"_s, u"77"_s, u"4"_s});
    // Read-only changes the keys, not the mouse.
    m_edit->SetReadOnly(true);
    for (int i = 0; i < TIPEdit::DotCount; ++i) {
        m_before->setFocus();
        // A click on dot i focuses field i, the one to its left, with the caret at the end of its
        // text.
        QTest::mouseClick(m_edit->Dot(i), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), m_edit->Field(i));
        QCOMPARE(m_edit->Field(i)->cursorPosition(), m_edit->Field(i)->text().size());
    }
    m_before->setFocus();
    // The border row of the frame lies above the fields.
    QTest::mouseClick(m_edit->Frame(), Qt::LeftButton, {}, QPoint(40, 0));
    // A click on the border row focuses field 3 with the caret at its end, after the 4, even
    // though x = 40 is over field 1's columns.
    QCOMPARE(QApplication::focusWidget(), m_edit->Field(3));
    QCOMPARE(m_edit->Field(3)->cursorPosition(), 1);
}

void TestIPEdit::focusEntersAtFieldZeroAndLeavesInOneTab()
{
    // SetText selects field 0's text; deselecting shows that entering by Tab selects it again.
    m_edit->SetText(u"10.1.2.3"_s);
    m_edit->Field(0)->deselect();
    m_before->setFocus();
    // Tab from m_before enters at field 0 with its whole text selected.
    QTest::keyClick(m_before, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_edit->Field(0));
    QCOMPARE(m_edit->Field(0)->selectedText(), u"10"_s);
    // A single Tab leaves the control, as fields 1 to 3 take no Tab focus.
    QTest::keyClick(m_edit->Field(0), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_after);

    // Focus given to the control by program code lands the same way.
    m_edit->Field(0)->deselect();
    // setFocus on the control itself forwards to field 0, selected the same way.
    m_edit->setFocus();
    QCOMPARE(QApplication::focusWidget(), m_edit->Field(0));
    QCOMPARE(m_edit->Field(0)->selectedText(), u"10"_s);
}

void TestIPEdit::focusLeavingSelectsFieldZero()
{
    m_edit->SetText(u"10.1.2.3"_s);
    // Leaving from field 2, with field 0 deselected, still selects field 0's text.
    m_edit->Field(2)->setFocus();
    m_edit->Field(0)->deselect();
    m_after->setFocus();
    QCOMPARE(m_edit->Field(0)->selectedText(), u"10"_s);
    // Kept for the next Tab, but shown only while the field has the focus.
    const auto selectionShown = [](const QLineEdit *field) {
        // The selection counts as shown when Highlight differs from Base; hiding it makes the two
        // colours equal.
        return field->palette().color(QPalette::Highlight) !=
               field->palette().color(QPalette::Base);
    };
    // While field 0 lacks focus its kept selection is hidden; Tab focus shows it, and field 1's
    // stays hidden.
    QVERIFY(!selectionShown(m_edit->Field(0)));
    m_edit->Field(0)->setFocus(Qt::TabFocusReason);
    QVERIFY(selectionShown(m_edit->Field(0)));
    QVERIFY(!selectionShown(m_edit->Field(1)));

    // Moving between the control's own fields is not leaving it.
    m_edit->Field(0)->setFocus(Qt::MouseFocusReason);
    m_edit->Field(0)->deselect();
    m_edit->Field(1)->setFocus(Qt::MouseFocusReason);
    QCOMPARE(m_edit->Field(0)->selectedText(), QString());
}

QTEST_MAIN(TestIPEdit)
#include "test_ipedit.moc"
