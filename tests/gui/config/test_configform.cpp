/*
 * Tests TConfigForm, the device properties dialog. Fill loads a TOptions map into the address
 * edits, check boxes, access radio buttons, port spin box and version field. Execute shows the
 * form modally for a TInfo entry; OK writes the controls back into its options and Cancel leaves
 * them alone. The device type picks a web access class that shows or hides the configuration group
 * and the HTTP/HTTPS choice and moves the port row, the buttons and the form height. init gives
 * each test a fresh form, and execute() runs the test's actions inside the modal loop.
 */
#include "core/locator/optionaccess.h"
#include "gui/config/configform.h"
#include "gui/config/ipedit.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

// Lets TOptionValue be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(TOptionValue)

// Failure output for settings slots.
char *toString(const TOptionValue &value)
{
    // QCOMPARE prints failed values through this overload as kind number, colon, text; QTest frees
    // the qstrdup copy with delete[].
    return qstrdup(QStringLiteral("%1:%2")
                       .arg(static_cast<int>(value.kind()))
                       .arg(value.toText())
                       .toUtf8()
                       .constData());
}

namespace {

constexpr quint32 TypeFullWeb = 0x04030200;  // web access class 3
constexpr quint32 TypePortOnly = 0x08050200; // class 2
// Together the three values cover the shown, port-only and hidden layouts of the configuration
// group.
constexpr quint32 TypeNoWeb = 257;           // class 0

quint32 ip(const char *text)
{
    quint32 value = 0;
    for (const QString &octet : QString::fromLatin1(text).split(u'.'))
        value = value << 8 | octet.toUInt();
    return value;
}

// Builds an entry with every slot the form reads, so that a test only changes the slot it is
// about.
TInfo device(quint32 type, quint32 flags)
{
    TInfo info;
    info.Source = 0x0002'0A4D'0102'CCA5ULL;
    info.IPAddress = u"10.77.1.2"_s;
    TOptions &o = info.Options;
    o[OptionSlot::SubnetMask] = TOptionValue::fromU32(ip("255.255.0.0"));
    o[OptionSlot::IPAddress] = TOptionValue::fromU32(ip("10.77.1.2"));
    o[OptionSlot::Gateway] = TOptionValue::fromU32(ip("10.77.0.1"));
    o[OptionSlot::HttpPort] = TOptionValue::fromU16(8080);
    o[OptionSlot::TypeName] = TOptionValue::fromText(u"Box"_s);
    // Only the low 8 bits of flags are kept; the write-back cases that need wider flags set the
    // slot themselves.
    o[OptionSlot::Flags] = TOptionValue::fromU8(static_cast<quint8>(flags));
    o[OptionSlot::DeviceName] = TOptionValue::fromText(u"box-1"_s);
    o[OptionSlot::FirmwareVersion] = TOptionValue::fromText(u"2.4.1"_s);
    o[OptionSlot::DeviceType] = TOptionValue::fromU32(type);
    o[OptionSlot::Dns1] = TOptionValue::fromU32(ip("10.77.0.53"));
    o[OptionSlot::Dns2] = TOptionValue::fromU32(ip("192.168.100.200"));
    return info;
}

} // namespace

class TestConfigForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void form();
    void groupBoxChildrenPlacedInContents_data();
    void groupBoxChildrenPlacedInContents();
    void layout_data();
    void layout();
    void fillFlags_data();
    void fillFlags();
    void fillAddressesAndVersion();
    void dhcpAndHttpAccessFollowTheirBoxes();
    void port_data();
    void port();
    void writeBackKeepsOtherFlagBits_data();
    void writeBackKeepsOtherFlagBits();
    void okStoresEditedAddresses();
    void hiddenControlsAreWrittenBack();
    void cancelLeavesTheEntry_data();
    void cancelLeavesTheEntry();
    void tabOrder_data();
    void tabOrder();
    void accessChoiceByArrowKeys();

private:
    // Runs Execute with `act` called inside its modal loop.
    int execute(TInfo &entry, const std::function<void()> &act);
    template <typename T> T *child(const char *name) const
    {
        // findChild searches all descendants by object name; qFatal stops the run at a renamed
        // widget instead of crashing later on a null pointer.
        T *widget = m_form->findChild<T *>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no child %s", name);
        return widget;
    }
    TIPEdit *address(const char *name) const { return child<TIPEdit>(name); }
    // A position given in the contents area of the widget's group box, in the box's coordinates.
    static QPoint inContents(const QWidget *widget, int x, int y)
    {
        // contentsRect excludes the group box title and frame, so adding the offset gives the
        // position the child's pos() reports in the box's coordinates.
        return widget->parentWidget()->contentsRect().topLeft() + QPoint(x, y);
    }
    void showActive();

    std::unique_ptr<TConfigForm> m_form;
};

void TestConfigForm::init()
{
    // A new form per test keeps one test's Fill from shaping the next; the layout and flag tests
    // make their two Fill calls themselves.
    m_form = std::make_unique<TConfigForm>();
}

void TestConfigForm::cleanup()
{
    m_form.reset();
}

int TestConfigForm::execute(TInfo &entry, const std::function<void()> &act)
{
    bool ran = false;
    // The timer's context is the form, so the callback is dropped if the form is destroyed first.
    // Visible and modal together show that the callback really runs inside Execute's loop.
    QTimer::singleShot(0, m_form.get(), [&] {
        ran = m_form->isVisible() && m_form->isModal();
        act();
    });
    const int result = m_form->Execute(entry);
    if (!ran)
        qWarning("the modal loop did not run");
    // -1 matches neither result constant, so the caller's comparison fails when the actions never
    // ran.
    return ran ? result : -1;
}

void TestConfigForm::form()
{
    QCOMPARE(m_form->windowTitle(), u"Properties"_s);
    // A fixed size: the minimum equal to the maximum means the user cannot resize the form.
    QCOMPARE(m_form->size(), QSize(320, 474));
    QCOMPARE(m_form->minimumSize(), m_form->maximumSize());
    const Qt::WindowFlags flags = m_form->windowFlags();
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(child<QPushButton>("ButtonOk")->isDefault());
    QCOMPARE(child<QSpinBox>("Port")->minimum(), 1);
    QCOMPARE(child<QSpinBox>("Port")->maximum(), 65535);

    const char *names[] = {"IPAddressEdit", "SubnetMaskEdit", "GatewayEdit", "DNS1Edit",
                           "DNS2Edit"};
    // The address edits sit 24 pixels apart from a contents top of 44: 44, 68, 92, 116, 140, the
    // last matching the DNS2 row below.
    int top = 44;
    for (const char *name : names) {
        TIPEdit *edit = address(name);
        QCOMPARE(edit->parentWidget(), child<QGroupBox>("GroupBoxIP"));
        QCOMPARE(edit->geometry(), QRect(inContents(edit, 187, top), QSize(107, 21)));
        top += 24;
    }
}

// Positions inside a group box count from its contents area, below the title, so that no
// control sits on the title and every box holds its controls whole.
void TestConfigForm::groupBoxChildrenPlacedInContents_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("position");

    QTest::newRow("ok_dhcp_label") << u"Label6"_s << QPoint(35, 24);
    QTest::newRow("ok_dhcp") << u"DHCP"_s << QPoint(187, 24);
    QTest::newRow("ok_dns2_label") << u"Label5"_s << QPoint(35, 144);
    QTest::newRow("ok_dns2") << u"DNS2Edit"_s << QPoint(187, 140);
    QTest::newRow("ok_version") << u"VersionEdit"_s << QPoint(187, 20);
    QTest::newRow("ok_authorized") << u"lumiro_authorized"_s << QPoint(187, 22);
    QTest::newRow("ok_http") << u"HTTPAccess"_s << QPoint(187, 70);
    QTest::newRow("ok_port") << u"Port"_s << QPoint(187, 92);
}

void TestConfigForm::groupBoxChildrenPlacedInContents()
{
    QFETCH(QString, name);
    QFETCH(QPoint, position);

    // Class 3 keeps every listed widget visible, and positions are read after the window is
    // exposed.
    m_form->Fill(device(TypeFullWeb, 0).Options);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    const auto *widget = child<QWidget>(qPrintable(name));
    const auto *box = qobject_cast<QGroupBox *>(widget->parentWidget());
    QVERIFY(box);
    // A contents top of 0 would make contents-relative and box-relative positions equal, and the
    // check below would prove nothing.
    QVERIFY(box->contentsRect().top() > 0);
    QCOMPARE(widget->pos(), inContents(widget, position.x(), position.y()));
    // The child's whole rectangle must lie inside the box, not only its top-left corner.
    QVERIFY2(box->rect().contains(widget->geometry()), qPrintable(name));
}

void TestConfigForm::layout_data()
{
    QTest::addColumn<quint32>("previousType");
    QTest::addColumn<quint32>("type");
    QTest::addColumn<bool>("configShown");
    QTest::addColumn<bool>("choiceShown");
    QTest::addColumn<int>("portLabelTop");
    QTest::addColumn<int>("portTop");
    QTest::addColumn<int>("configHeight");
    QTest::addColumn<int>("buttonTop");
    QTest::addColumn<int>("clientHeight");

    // Class 2 drops the choice rows, so the port row moves up 48 (96 to 48) and the group, the
    // buttons and the height all shrink by 48. Class 0 hides the group: buttons 440 - 144 = 296.
    // In every row the buttons sit 8 below the group's end, or 8 below its top of 288 when it is
    // hidden, and the height is buttonTop + 34.
    QTest::newRow("ok_class_3") << TypePortOnly << TypeFullWeb << true << true << 96 << 92 << 144
                                << 440 << 474;
    QTest::newRow("ok_class_2") << TypeFullWeb << TypePortOnly << true << false << 48 << 44 << 96
                                << 392 << 426;
    QTest::newRow("ok_class_0") << TypeFullWeb << TypeNoWeb << false << true << 96 << 92 << 144
                                << 296 << 330;
    // The hidden group keeps the inner layout of the call before.
    QTest::newRow("ok_class_0_after_2")
        << TypePortOnly << TypeNoWeb << false << false << 48 << 44 << 96 << 296 << 330;
    // An unrecognised type lays out like class 0; the choice rows stay as the class 3 call left
    // them.
    QTest::newRow("ok_unknown_type_as_class_0")
        << TypeFullWeb << 0x12345678u << false << true << 96 << 92 << 144 << 296 << 330;
}

void TestConfigForm::layout()
{
    QFETCH(quint32, previousType);
    QFETCH(quint32, type);
    QFETCH(bool, configShown);
    QFETCH(bool, choiceShown);
    QFETCH(int, portLabelTop);
    QFETCH(int, portTop);
    QFETCH(int, configHeight);
    QFETCH(int, buttonTop);
    QFETCH(int, clientHeight);

    // Two calls make each row a change from previousType, so Fill must both hide and restore.
    m_form->Fill(device(previousType, 0).Options);
    m_form->Fill(device(type, 0).Options);

    QCOMPARE(child<QGroupBox>("GroupBoxConfig")->isVisibleTo(m_form.get()), configShown);
    // isVisibleTo the group reads the rows' own state even while the group itself is hidden.
    for (const char *name : {"HTTPSLabel", "HTTPLabel", "HTTPSAccess", "HTTPAccess"})
        QCOMPARE(child<QWidget>(name)->isVisibleTo(child<QGroupBox>("GroupBoxConfig")),
                 choiceShown);
    QCOMPARE(child<QLabel>("PortLabel")->pos(),
             inContents(child<QLabel>("PortLabel"), 35, portLabelTop));
    QCOMPARE(child<QSpinBox>("Port")->pos(), inContents(child<QSpinBox>("Port"), 187, portTop));
    // The group never moves; only its height follows the class.
    QCOMPARE(child<QGroupBox>("GroupBoxConfig")->geometry(), QRect(8, 288, 305, configHeight));
    QCOMPARE(child<QPushButton>("ButtonOk")->geometry(), QRect(150, buttonTop, 75, 25));
    QCOMPARE(child<QPushButton>("ButtonCancel")->geometry(), QRect(240, buttonTop, 75, 25));
    QCOMPARE(m_form->size(), QSize(320, clientHeight));
    QCOMPARE(m_form->minimumSize(), m_form->maximumSize());
    QVERIFY(child<QGroupBox>("GroupBoxIP")->isVisibleTo(m_form.get()));
    QVERIFY(child<QGroupBox>("GroupBoxVersion")->isVisibleTo(m_form.get()));
}

void TestConfigForm::fillFlags_data()
{
    QTest::addColumn<quint32>("previousFlags");
    QTest::addColumn<quint32>("flags");
    QTest::addColumn<bool>("dhcp");
    QTest::addColumn<bool>("authorized");
    QTest::addColumn<bool>("https");

    // The rows show three bits: 0x10 checks DHCP, 0x01 authorized and 0x80 selects HTTPS, so 0x91
    // sets all three and 0x6e, which has none of them, sets none.
    QTest::newRow("ok_0x91") << 0x00u << 0x91u << true << true << true;
    QTest::newRow("ok_0x00_after_0x80") << 0x80u << 0x00u << false << false << false;
    QTest::newRow("ok_0x10_after_0x00") << 0x00u << 0x10u << true << false << false;
    QTest::newRow("ok_0x6e_other_bits_only") << 0x91u << 0x6eu << false << false << false;
}

void TestConfigForm::fillFlags()
{
    QFETCH(quint32, previousFlags);
    QFETCH(quint32, flags);
    QFETCH(bool, dhcp);
    QFETCH(bool, authorized);
    QFETCH(bool, https);

    m_form->Fill(device(TypeFullWeb, previousFlags).Options);
    // The second call must also clear what the first one set, as in the row going from 0x91 to
    // 0x6e.
    m_form->Fill(device(TypeFullWeb, flags).Options);

    QCOMPARE(child<QCheckBox>("DHCP")->isChecked(), dhcp);
    QCOMPARE(child<QCheckBox>("lumiro_authorized")->isChecked(), authorized);
    QCOMPARE(child<QRadioButton>("HTTPSAccess")->isChecked(), https);
    QCOMPARE(child<QRadioButton>("HTTPAccess")->isChecked(), !https);
    for (const char *name :
         {"IPAddressEdit", "SubnetMaskEdit", "GatewayEdit", "DNS1Edit", "DNS2Edit"})
        QCOMPARE(address(name)->isEnabled(), !dhcp);
    // The port can only be edited while HTTP is chosen.
    QCOMPARE(child<QSpinBox>("Port")->isEnabled(), !https);
}

void TestConfigForm::fillAddressesAndVersion()
{
    m_form->Fill(device(TypeFullWeb, 0).Options);
    QCOMPARE(address("IPAddressEdit")->Text(), u"10.77.1.2"_s);
    QCOMPARE(address("SubnetMaskEdit")->Text(), u"255.255.0.0"_s);
    QCOMPARE(address("GatewayEdit")->Text(), u"10.77.0.1"_s);
    QCOMPARE(address("DNS1Edit")->Text(), u"10.77.0.53"_s);
    QCOMPARE(address("DNS2Edit")->Text(), u"192.168.100.200"_s);
    QCOMPARE(child<QLineEdit>("VersionEdit")->text(), u"2.4.1"_s);
    QVERIFY(child<QLineEdit>("VersionEdit")->isReadOnly());

    // Slots the device did not report read as 0.0.0.0 and an empty version.
    m_form->Fill(TOptions{});
    QCOMPARE(address("IPAddressEdit")->Text(), u"0.0.0.0"_s);
    QCOMPARE(address("DNS2Edit")->Text(), u"0.0.0.0"_s);
    QCOMPARE(child<QLineEdit>("VersionEdit")->text(), QString());
}

void TestConfigForm::dhcpAndHttpAccessFollowTheirBoxes()
{
    m_form->Fill(device(TypeFullWeb, 0).Options);
    child<QCheckBox>("DHCP")->click();
    QVERIFY(!address("IPAddressEdit")->isEnabled());
    // Disabling reaches every field of an address edit; the last field of DNS2 stands for all of
    // them.
    QVERIFY(!address("DNS2Edit")->Field(3)->isEnabled());
    child<QCheckBox>("DHCP")->click();
    QVERIFY(address("IPAddressEdit")->isEnabled());

    child<QRadioButton>("HTTPSAccess")->click();
    QVERIFY(!child<QSpinBox>("Port")->isEnabled());
    child<QRadioButton>("HTTPAccess")->click();
    QVERIFY(child<QSpinBox>("Port")->isEnabled());
}

void TestConfigForm::port_data()
{
    QTest::addColumn<TOptionValue>("slot");
    QTest::addColumn<int>("shown");

    QTest::newRow("ok_8080") << TOptionValue::fromU16(8080) << 8080;
    QTest::newRow("ok_highest_port") << TOptionValue::fromU16(65535) << 65535;
    QTest::newRow("ok_port_1") << TOptionValue::fromU16(1) << 1;
    QTest::newRow("ok_text_port") << TOptionValue::fromText(u"443"_s) << 443;
    // A device without a port shows the HTTP default and gets it on OK.
    QTest::newRow("ok_empty_slot") << TOptionValue() << 80;
    // Port 0 lies below the spin box minimum of 1 and, like an empty slot, shows 80. A text slot
    // such as "443" is read as a number.
    QTest::newRow("ok_port_0") << TOptionValue::fromU16(0) << 80;
}

void TestConfigForm::port()
{
    QFETCH(TOptionValue, slot);
    QFETCH(int, shown);

    TInfo entry = device(TypePortOnly, 0);
    entry.Options[OptionSlot::HttpPort] = slot;
    QCOMPARE(execute(entry,
                     [&] {
                         QCOMPARE(child<QSpinBox>("Port")->value(), shown);
                         child<QPushButton>("ButtonOk")->click();
                     }),
             TConfigForm::ResultOk);
    // The port always goes back as an I32, whatever kind the slot had before.
    QCOMPARE(entry.Options[OptionSlot::HttpPort], TOptionValue::fromI32(shown));
}

void TestConfigForm::writeBackKeepsOtherFlagBits_data()
{
    QTest::addColumn<quint32>("type");
    QTest::addColumn<TOptionValue>("flags");
    QTest::addColumn<TOptionValue>("expected");

    // DHCP turned on, the other shown bits left as filled.
    QTest::newRow("ok_u8") << TypeFullWeb << TOptionValue::fromU8(0x6e)
                           << TOptionValue::fromU8(0x7e);
    // 0x6e | 0x10 = 0x7e. A U32 flags value keeps its kind and its high bits: 0xF000006F becomes
    // 0xF000007F.
    QTest::newRow("ok_u32_high_bits") << TypeFullWeb << TOptionValue::fromU32(0xF000'006Fu)
                                      << TOptionValue::fromU32(0xF000'007Fu);
    // Class 2 hides the HTTPS choice, yet the 0x80 bit survives: 0xE1 | 0x10 = 0xF1. Class 0
    // likewise gives 0x81 | 0x10 = 0x91.
    QTest::newRow("ok_https_kept")
        << TypePortOnly << TOptionValue::fromU8(0xE1) << TOptionValue::fromU8(0xF1);
    QTest::newRow("ok_class_0") << TypeNoWeb << TOptionValue::fromU8(0x81)
                                << TOptionValue::fromU8(0x91);
}

void TestConfigForm::writeBackKeepsOtherFlagBits()
{
    QFETCH(quint32, type);
    QFETCH(TOptionValue, flags);
    QFETCH(TOptionValue, expected);

    TInfo entry = device(type, 0);
    entry.Options[OptionSlot::Flags] = flags;
    const TOptions before = entry.Options;
    QCOMPARE(execute(entry,
                     [&] {
                         child<QCheckBox>("DHCP")->setChecked(true);
                         child<QPushButton>("ButtonOk")->click();
                     }),
             TConfigForm::ResultOk);
    // The comparison is on the value and its kind, so a U8 must not come back as a U32.
    QCOMPARE(entry.Options[OptionSlot::Flags], expected);
    // Addresses the disabled controls held go back unchanged.
    for (int slot : {OptionSlot::IPAddress, OptionSlot::SubnetMask, OptionSlot::Gateway,
                     OptionSlot::Dns1, OptionSlot::Dns2})
        QCOMPARE(entry.Options[slot], before[slot]);
}

void TestConfigForm::okStoresEditedAddresses()
{
    // 0x80 starts with HTTPS selected; choosing HTTP clears it and checking authorized sets 0x01,
    // so the flags end at 0x01.
    TInfo entry = device(TypeFullWeb, 0x80);
    QCOMPARE(execute(entry,
                     [&] {
                         // SetText replaces all four fields at once.
                         address("IPAddressEdit")->SetText(u"192.168.7.9"_s);
                         for (int i = 0; i < TIPEdit::FieldCount; ++i)
                             address("DNS2Edit")->Field(i)->clear();
                         address("GatewayEdit")->Field(1)->clear();
                         child<QCheckBox>("lumiro_authorized")->setChecked(true);
                         child<QRadioButton>("HTTPAccess")->setChecked(true);
                         child<QSpinBox>("Port")->setValue(8081);
                         // Return triggers the default OK button.
                         QTest::keyClick(m_form.get(), Qt::Key_Return);
                     }),
             TConfigForm::ResultOk);
    const TOptions &o = entry.Options;
    QCOMPARE(o[OptionSlot::IPAddress], TOptionValue::fromU32(ip("192.168.7.9")));
    QCOMPARE(o[OptionSlot::Gateway], TOptionValue::fromU32(ip("10.0.0.1")));
    QCOMPARE(o[OptionSlot::Dns2], TOptionValue::fromU32(0));
    QCOMPARE(o[OptionSlot::Dns1], TOptionValue::fromU32(ip("10.77.0.53")));
    QCOMPARE(o[OptionSlot::Flags], TOptionValue::fromU8(0x01));
    QCOMPARE(o[OptionSlot::HttpPort], TOptionValue::fromI32(8081));
    // What the dialog does not edit stays as the device reported it.
    const TInfo original = device(TypeFullWeb, 0x80);
    for (int slot : {OptionSlot::TypeName, OptionSlot::DeviceName, OptionSlot::FirmwareVersion,
                     OptionSlot::DeviceType})
        QCOMPARE(o[slot], original.Options[slot]);
    // Write-back leaves the entry's Source as the device reported it.
    QCOMPARE(entry.Source, original.Source);
}

void TestConfigForm::hiddenControlsAreWrittenBack()
{
    // Class 0 hides the configuration group; what the fill put there still goes back.
    TInfo entry = device(TypeNoWeb, 0x81);
    // The port and the flags come back from controls that were hidden the whole time, the port as
    // an I32.
    entry.Options[OptionSlot::HttpPort] = TOptionValue::fromU16(8080);
    QCOMPARE(execute(entry, [&] { child<QPushButton>("ButtonOk")->click(); }),
             TConfigForm::ResultOk);
    QCOMPARE(entry.Options[OptionSlot::Flags], TOptionValue::fromU8(0x81));
    QCOMPARE(entry.Options[OptionSlot::HttpPort], TOptionValue::fromI32(8080));
}

void TestConfigForm::cancelLeavesTheEntry_data()
{
    QTest::addColumn<int>("how");
    // Selects the way the form is closed: 0 the Cancel button, 1 Escape, 2 close().
    QTest::newRow("ok_cancel_button") << 0;
    QTest::newRow("ok_escape") << 1;
    QTest::newRow("ok_title_bar_close") << 2;
}

void TestConfigForm::cancelLeavesTheEntry()
{
    QFETCH(int, how);
    TInfo entry = device(TypeFullWeb, 0x00);
    const TInfo before = entry;
    QCOMPARE(execute(entry,
                     [&] {
                         child<QCheckBox>("DHCP")->setChecked(true);
                         address("IPAddressEdit")->SetText(u"1.2.3.4"_s);
                         child<QSpinBox>("Port")->setValue(99);
                         // Every control is edited before closing, so any write-back on cancel
                         // would show in the comparison.
                         if (how == 0)
                             child<QPushButton>("ButtonCancel")->click();
                         else if (how == 1)
                             QTest::keyClick(m_form.get(), Qt::Key_Escape);
                         else
                             m_form->close();
                     }),
             TConfigForm::ResultCancel);
    QCOMPARE(entry.Options, before.Options);
    QCOMPARE(entry.IPAddress, before.IPAddress);
}

void TestConfigForm::showActive()
{
    m_form->show();
    // The form must be the active window for Tab and arrow keys to move focus; otherwise
    // focusWidget may be null.
    QApplication::setActiveWindow(m_form.get());
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void TestConfigForm::tabOrder_data()
{
    QTest::addColumn<quint32>("type");
    QTest::addColumn<quint32>("flags");
    QTest::addColumn<QStringList>("configGroup"); // what Tab reaches in the configuration group

    // Class 2 has no HTTP/HTTPS choice, so Tab goes from the authorized box straight to the port.
    QTest::newRow("ok_port_only") << TypePortOnly << 0x00u
                                  << QStringList{u"lumiro_authorized"_s, u"Port"_s};
    // Tab reaches only the checked one of HTTPS and HTTP; the port only while it is enabled.
    QTest::newRow("ok_http_checked")
        << TypeFullWeb << 0x00u << QStringList{u"lumiro_authorized"_s, u"Port"_s, u"HTTPAccess"_s};
    // HTTPS checked disables the port, so Tab skips it and stops on the checked radio button.
    QTest::newRow("ok_https_checked")
        << TypeFullWeb << 0x80u << QStringList{u"lumiro_authorized"_s, u"HTTPSAccess"_s};
}

void TestConfigForm::tabOrder()
{
    QFETCH(quint32, type);
    QFETCH(quint32, flags);
    QFETCH(QStringList, configGroup);

    m_form->Fill(device(type, flags).Options);
    showActive();
    // Focus starts on the DHCP box, so the first Tab must land in the IP edit.
    child<QCheckBox>("DHCP")->setFocus(Qt::TabFocusReason);

    // All the way round: back at the DHCP box after OK.
    QList<QWidget *> expected;
    for (const char *name :
         {"IPAddressEdit", "SubnetMaskEdit", "GatewayEdit", "DNS1Edit", "DNS2Edit"})
        expected << address(name)->Field(0);
    expected << child<QWidget>("VersionEdit");
    for (const QString &name : configGroup)
        expected << child<QWidget>(qPrintable(name));
    expected << child<QWidget>("ButtonCancel") << child<QWidget>("ButtonOk")
             << child<QWidget>("DHCP");
    // Adding the parent's name tells same-named widgets in different parents apart and makes a
    // mismatch readable.
    const auto name = [](const QWidget *w) {
        return w ? w->objectName() + u'/' + w->parentWidget()->objectName() : u"none"_s;
    };
    for (QWidget *next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(name(QApplication::focusWidget()), name(next));
    }
    // And back the other way.
    expected.removeLast();
    std::reverse(expected.begin(), expected.end());
    expected << child<QWidget>("DHCP");
    for (QWidget *next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(name(QApplication::focusWidget()), name(next));
    }

    // Entering an address by Tab selects its first field.
    child<QWidget>("VersionEdit")->setFocus(Qt::TabFocusReason);
    // Backtab into DNS2 lands on its first field too, not its last, and selects that field's text,
    // "192".
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), address("DNS2Edit")->Field(0));
    QCOMPARE(address("DNS2Edit")->Field(0)->selectedText(), u"192"_s);
}

// The unchecked button is reached by the arrow keys, which check it; Tab then stops there.
void TestConfigForm::accessChoiceByArrowKeys()
{
    m_form->Fill(device(TypeFullWeb, 0x00).Options);
    showActive();
    auto *http = child<QRadioButton>("HTTPAccess");
    auto *https = child<QRadioButton>("HTTPSAccess");
    http->setFocus(Qt::TabFocusReason);
    // Up on the HTTP button moves focus to HTTPS and checks it, which unchecks HTTP.
    QTest::keyClick(http, Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), https);
    QVERIFY(https->isChecked());
    QVERIFY(!http->isChecked());
    child<QCheckBox>("lumiro_authorized")->setFocus(Qt::TabFocusReason);
    // With HTTPS now checked, Tab from the authorized box stops on HTTPS, as in the
    // ok_https_checked order.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), https);
}

QTEST_MAIN(TestConfigForm)
#include "test_configform.moc"
