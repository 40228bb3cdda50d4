#include "gui/upgrade/upgradeform.h"

#include "gui/config/ipedit.h"
#include "gui/mainwindow/closebox.h"
#include "gui/mainwindow/errorbox.h"
#include "gui/upgrade/formwarning.h"
#include "gui/upgrade/upgradefilechoice.h"
#include "ui_upgradeform.h"

#include "core/branding/edition.h"
#include "core/devices/devicetypes.h"
#include "core/locator/locatorthread.h"
#include "core/upgrade/upgradecommand.h"
#include "core/upgrade/upgradefilecheck.h"

#include <QFileInfo>
#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace {

constexpr QSize FormSize{436, 129};
// The layout is measured for a font of 11 pixels, as the main window's.
constexpr int FontPixels = 11;
constexpr QPoint AddressPlace{118, 34};

// Positions inside a group box count from its contents area, below its title; Qt counts a
// child's position from the box's outer edge.
QPoint contentsOrigin(const QWidget *widget)
{
    return widget->parentWidget()->contentsRect().topLeft();
}

} // namespace

TUpgradeForm::TUpgradeForm(TUpgradeFormServices services, QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TUpgradeForm>()), m_services(std::move(services))
{
    if (!m_services.CreateCommand)
        m_services.CreateCommand = [] { return new TLocatorThread(); };
    if (!m_services.RunProcess)
        m_services.RunProcess = RunHiddenAndWait;
    if (!m_services.ShowError)
        m_services.ShowError = [this](const QString &text) { ShowErrorBox(this, text); };
    if (!m_services.ConfirmWarning)
        m_services.ConfirmWarning = [this] { return TFormWarning::Confirm(this); };

    m_ui->setupUi(this);
    m_ui->UpgradeFile->SetAccessibleName(tr("Upgrade Filename"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(FormSize);
    QFont font = this->font();
    font.setPixelSize(FontPixels);
    setFont(font);
    for (QWidget *child : m_ui->GroupBox1->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->move(contentsOrigin(child) + child->pos());
    FormCreate();

    m_ui->UpgradeFile->SetMustExist(true);
    m_ui->UpgradeFile->SetDialogTitle(tr("Choose the upgrade file"));
    m_ui->UpgradeFile->SetNameFilters(UpgradeFileFilters());
    connect(m_ui->UpgradeFile, &TFileNameEdit::changed, this, &TUpgradeForm::UpgradeFileChange);
    connect(m_ui->CancelBtn, &QPushButton::clicked, this, &TUpgradeForm::CancelBtnClick);
    connect(m_ui->UpgradeBtn, &QPushButton::clicked, this, &TUpgradeForm::UpgradeBtnClick);
}

TUpgradeForm::~TUpgradeForm()
{
    // An upload still running at exit outlives the dialog: it must no longer call back into it.
    if (m_worker)
        disconnect(m_worker, nullptr, this, nullptr);
    SetHourglass(false);
}

void TUpgradeForm::FormCreate()
{
    AddressEdit = new TIPEdit(m_ui->GroupBox1);
    AddressEdit->setObjectName(u"AddressEdit"_s);
    AddressEdit->SetAccessibleName(tr("IP Address"));
    AddressEdit->move(contentsOrigin(AddressEdit) + AddressPlace);
    AddressEdit->SetReadOnly(true);
    setTabOrder(m_ui->UpgradeFile, AddressEdit);
    setTabOrder(AddressEdit, m_ui->CancelBtn);
    setTabOrder(m_ui->CancelBtn, m_ui->UpgradeBtn);
    // Without a default button the dialog would make Cancel one, as the first button after the
    // file name, and Enter after a typed path would cancel.
    m_ui->UpgradeBtn->setDefault(true);
    m_ui->ProgressBar->setRange(0, 100);
    // The progress text may be a name the device listed: shown as it is, never as markup.
    m_ui->FileLabel->setTextFormat(Qt::PlainText);
    // The label's design width holds its text in the design font; a wider one grows it to the
    // right, into the free space before Cancel, rather than cut its end off.
    m_ui->WaitLabel->resize(std::max(m_ui->WaitLabel->width(), m_ui->WaitLabel->sizeHint().width()),
                            m_ui->WaitLabel->height());
    m_ui->ProgressBar->setValue(0);
}

bool TUpgradeForm::Execute(const TInfo &device)
{
    m_upgradeStarted = false;
    m_deviceInfo = device;
    AddressEdit->SetText(device.IPAddress);
    UpdateUpgradeButton();
    m_ui->FileLabel->hide();
    m_ui->WaitLabel->hide();
    m_ui->ProgressBar->hide();
    // A path can be typed or pasted at once.
    m_ui->UpgradeFile->setFocus();
    exec();
    return m_upgradeStarted;
}

void TUpgradeForm::UpdateUpgradeButton()
{
    m_ui->UpgradeBtn->setEnabled(!AddressEdit->Text().isEmpty() &&
                                 IsExistingFile(m_ui->UpgradeFile->FileName()));
}

void TUpgradeForm::UpgradeFileChange()
{
    m_ui->UpgradeFile->SetInitialDir(FolderPart(m_ui->UpgradeFile->FileName()));
    UpdateUpgradeButton();
}

void TUpgradeForm::CancelBtnClick()
{
    reject();
}

void TUpgradeForm::reject()
{
    if (!m_running)
        QDialog::reject();
}

void TUpgradeForm::UpgradeBtnClick()
{
    const QString fileName = m_ui->UpgradeFile->FileName();
    if (AddressEdit->Text().isEmpty() || !IsExistingFile(fileName))
        return;
    const quint32 type = m_deviceInfo.TypeCode();
    if (DeviceUpgradeMethod(type) == 0)
        return;
    if (Edition().FirmwareWarning && !m_services.ConfirmWarning())
        return;
    // From here on the caller scans again, even when the file is refused below.
    m_upgradeStarted = true;

    const TUpgradeCheck check = CheckUpgradeFile(type, fileName);
    if (!check.Accepted()) {
        m_services.ShowError(check.Message);
        return;
    }
    StartUpgradeWorker(check);
}

void TUpgradeForm::StartUpgradeWorker(const TUpgradeCheck &check)
{
    if (!FlushArpCache())
        return;
    m_ui->CancelBtn->setEnabled(false);
    m_ui->UpgradeBtn->setEnabled(false);
    SetHourglass(true);

    ILocatorCommand *worker = m_services.CreateCommand();
    if (!worker) {
        m_ui->UpgradeBtn->setEnabled(true);
        m_ui->CancelBtn->setEnabled(true);
        SetHourglass(false);
        m_services.ShowError(tr("The upload could not be started."));
        return;
    }
    m_worker = worker;
    m_running = true;
    m_sentFile = QFileInfo(m_ui->UpgradeFile->FileName()).fileName();
    SetCloseBoxEnabled(this, false);
    connect(worker, &ILocatorCommand::Terminated, this, &TUpgradeForm::WorkerTerminated);
    PrepareUpgradeCommand(
        *worker, check, m_deviceInfo, m_ui->UpgradeFile->FileName(),
        [form = QPointer<TUpgradeForm>(this)](const QString &text, int percent, bool done) {
            if (form)
                form->WorkerProgress(text, percent, done);
        });
    worker->Start();
}

void TUpgradeForm::WorkerProgress(const QString &text, int percent, bool done)
{
    if (done) {
        // The data has gone; the device is now writing it.
        m_ui->FileLabel->hide();
        m_ui->ProgressBar->hide();
        m_ui->WaitLabel->show();
        return;
    }
    m_ui->WaitLabel->hide();
    m_ui->FileLabel->setText(text);
    m_ui->FileLabel->show();
    m_ui->FileLabel->repaint();
    m_ui->ProgressBar->setValue(percent);
    m_ui->ProgressBar->show();
    m_ui->ProgressBar->repaint();
}

void TUpgradeForm::WorkerTerminated(const TCommandOutcome &outcome)
{
    m_worker = nullptr;
    m_running = false;
    SetCloseBoxEnabled(this, true);
    m_ui->FileLabel->hide();
    m_ui->ProgressBar->hide();
    m_ui->CancelBtn->setEnabled(true);
    m_ui->UpgradeBtn->setEnabled(true);
    SetHourglass(false);
    // Shown over the dialog, before it closes and the main window scans again.
    // A device that stays silent is no error of the worker, yet the user must not take the
    // dialog's closing for a finished upgrade.
    if (const QString problem = UploadProblem(outcome, m_deviceInfo.IPAddress, m_sentFile);
        !problem.isEmpty())
        m_services.ShowError(problem);
    done(QDialog::Accepted);
}

bool TUpgradeForm::FlushArpCache()
{
    if (const auto error =
            FlushArpCacheBeforeConnecting(m_services.RunProcess, m_arpToolMissingSaid)) {
        m_services.ShowError(*error);
        return false;
    }
    return true;
}

void TUpgradeForm::SetHourglass(bool on)
{
    if (on == m_hourglass)
        return;
    if (on)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
    m_hourglass = on;
}
