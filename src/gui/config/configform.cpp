#include "gui/config/configform.h"

#include "core/config/configwriteback.h"
#include "core/devices/devicetypes.h"
#include "core/locator/optionaccess.h"
#include "gui/config/ipedit.h"
#include "ui_configform.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

#include <iterator>

using namespace Qt::StringLiterals;

namespace {

constexpr int FormWidth = 320;
constexpr int AddressLeft = 187;

// Where the buttons and the form's bottom go for each web access class.
struct TLayout
{
    int ButtonTop;
    int ClientHeight;
};
constexpr TLayout NoWebLayout{296, 330};
constexpr TLayout PortOnlyLayout{392, 426};
constexpr TLayout FullLayout{440, 474};

// Positions inside a group box count from its contents area, below its title; Qt counts a
// child's position from the box's outer edge, which would put the first row on the title and
// leave an empty strip at the bottom. The form has no frame: there both are the same.
QPoint contentsOrigin(const QWidget *widget)
{
    return widget->parentWidget()->contentsRect().topLeft();
}

void moveTop(QWidget *widget, int top)
{
    widget->move(widget->x(), contentsOrigin(widget).y() + top);
}

} // namespace

TConfigForm::TConfigForm(QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TConfigForm>())
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(FormWidth, FullLayout.ClientHeight);
    FormCreate();
    for (QGroupBox *box : {m_ui->GroupBoxIP, m_ui->GroupBoxVersion, m_ui->GroupBoxConfig}) {
        for (QWidget *child : box->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            child->move(contentsOrigin(child) + child->pos());
    }
    connect(m_ui->DHCP, &QCheckBox::toggled, this, &TConfigForm::DHCPChange);
    connect(m_ui->HTTPAccess, &QRadioButton::toggled, this, &TConfigForm::HTTPAccessChange);
    for (QRadioButton *button : {m_ui->HTTPSAccess, m_ui->HTTPAccess})
        connect(button, &QRadioButton::toggled, this, &TConfigForm::AccessTabStops);
    AccessTabStops();
}

TConfigForm::~TConfigForm() = default;

void TConfigForm::FormCreate()
{
    const auto create = [this](const QString &name, int top, const QString &spoken) {
        auto *edit = new TIPEdit(m_ui->GroupBoxIP);
        edit->setObjectName(name);
        edit->SetAccessibleName(spoken);
        edit->move(AddressLeft, top);
        return edit;
    };
    IPAddressEdit = create(u"IPAddressEdit"_s, 44, tr("IP Address"));
    SubnetMaskEdit = create(u"SubnetMaskEdit"_s, 68, tr("Subnet Mask"));
    GatewayEdit = create(u"GatewayEdit"_s, 92, tr("Gateway"));
    DNS1Edit = create(u"DNS1Edit"_s, 116, tr("DNS1"));
    DNS2Edit = create(u"DNS2Edit"_s, 140, tr("DNS2"));

    // The whole tab order, as the address controls are created after the others and would
    // otherwise follow OK: the DHCP box, the addresses (Tab enters each at its first field, the
    // only one that takes the focus by Tab), the version, the configuration group, Cancel and
    // OK, and round to the DHCP box again. An address control goes in whole, its fields with it.
    QWidget *const order[] = {
        m_ui->DHCP,        IPAddressEdit, SubnetMaskEdit,    GatewayEdit,
        DNS1Edit,          DNS2Edit,      m_ui->VersionEdit, m_ui->lumiro_authorized,
        m_ui->HTTPSAccess, m_ui->Port,    m_ui->HTTPAccess,  m_ui->ButtonCancel,
        m_ui->ButtonOk,
    };
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

int TConfigForm::Execute(TInfo &entry)
{
    Fill(entry.Options);
    const int result = exec() == QDialog::Accepted ? ResultOk : ResultCancel;
    if (result == ResultOk)
        WriteBack(entry.Options);
    return result;
}

void TConfigForm::Fill(const TOptions &options)
{
    ApplyLayout(DeviceWebAccess(options[OptionSlot::DeviceType].toU32()));

    const TOptionValue &flags = options[OptionSlot::Flags];
    m_ui->DHCP->setChecked(GetOptionBit(flags, OptionFlag::Dhcp));
    DHCPChange();
    IPAddressEdit->SetText(GetOptionAddress(options[OptionSlot::IPAddress]));
    SubnetMaskEdit->SetText(GetOptionAddress(options[OptionSlot::SubnetMask]));
    GatewayEdit->SetText(GetOptionAddress(options[OptionSlot::Gateway]));
    DNS1Edit->SetText(GetOptionAddress(options[OptionSlot::Dns1]));
    DNS2Edit->SetText(GetOptionAddress(options[OptionSlot::Dns2]));
    m_ui->VersionEdit->setText(options[OptionSlot::FirmwareVersion].toText());
    m_ui->lumiro_authorized->setChecked(GetOptionBit(flags, OptionFlag::LumiroAuthorized));
    // Checking one of the exclusive pair unchecks the other.
    if (GetOptionBit(flags, OptionFlag::HttpsAccess))
        m_ui->HTTPSAccess->setChecked(true);
    else
        m_ui->HTTPAccess->setChecked(true);
    // A device without a port would otherwise show the field's minimum, 1, and have it sent
    // back; the HTTP default is what such a device most likely serves on.
    const qint32 port = GetOptionInteger(options[OptionSlot::HttpPort]);
    m_ui->Port->setValue(port < m_ui->Port->minimum() ? DefaultPort : port);
    HTTPAccessChange();
}

void TConfigForm::WriteBack(TOptions &options)
{
    TConfigChanges changes;
    changes.Dhcp = m_ui->DHCP->isChecked();
    changes.IPAddress = IPAddressEdit->Text();
    changes.SubnetMask = SubnetMaskEdit->Text();
    changes.Gateway = GatewayEdit->Text();
    changes.Dns1 = DNS1Edit->Text();
    changes.Dns2 = DNS2Edit->Text();
    changes.LumiroAuthorized = m_ui->lumiro_authorized->isChecked();
    changes.HttpsAccess = m_ui->HTTPSAccess->isChecked();
    changes.Port = m_ui->Port->value();
    ApplyConfigChanges(options, changes);
}

void TConfigForm::ApplyLayout(qint32 webAccess)
{
    TLayout layout{};
    switch (webAccess) {
    case 0:
        m_ui->GroupBoxConfig->hide();
        layout = NoWebLayout;
        break;
    case 2:
    case 3: {
        const bool choice = webAccess == 3;
        m_ui->GroupBoxConfig->show();
        for (QWidget *widget : std::initializer_list<QWidget *>{
                 m_ui->HTTPSLabel, m_ui->HTTPLabel, m_ui->HTTPSAccess, m_ui->HTTPAccess})
            widget->setVisible(choice);
        // Without the HTTP/HTTPS choice the port moves up into the HTTPS row.
        moveTop(m_ui->PortLabel, choice ? 96 : 48);
        moveTop(m_ui->Port, choice ? 92 : 44);
        m_ui->GroupBoxConfig->resize(m_ui->GroupBoxConfig->width(), choice ? 144 : 96);
        layout = choice ? FullLayout : PortOnlyLayout;
        break;
    }
    default:
        return;
    }
    moveTop(m_ui->ButtonOk, layout.ButtonTop);
    moveTop(m_ui->ButtonCancel, layout.ButtonTop);
    setFixedSize(FormWidth, layout.ClientHeight);
}

void TConfigForm::DHCPChange()
{
    const bool manual = !m_ui->DHCP->isChecked();
    for (TIPEdit *edit : {IPAddressEdit, SubnetMaskEdit, GatewayEdit, DNS1Edit, DNS2Edit})
        edit->setEnabled(manual);
}

// Tab reaches the checked button of the HTTP/HTTPS pair only, as in a radio group on Windows:
// a Space on the unchecked one would switch the device's access. The arrow keys still move
// between the two.
void TConfigForm::AccessTabStops()
{
    for (QRadioButton *button : {m_ui->HTTPSAccess, m_ui->HTTPAccess})
        button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

void TConfigForm::HTTPAccessChange()
{
    m_ui->Port->setEnabled(m_ui->HTTPAccess->isChecked());
}
