/*
 * Runs a bulk settings dialog in which each form field is either left unchanged or contributes a
 * value. Every edit rebuilds the plan through UpdatePlan, which validates the addresses, plans one
 * row per selected device, checks the rows against the answering and remembered devices, and hands
 * them to the preview. Apply turns the previewed rows into a TBulkConfigureJob, whose Progressed
 * and Finished signals update the rows and the buttons. From then on m_applied stops all
 * replanning until SetDevices. The constructor fills any empty service with a default, and reject
 * holds Close back while a run is active or its outcomes are unsaved.
 */
#include "gui/config/configuredevicesform.h"

#include "core/config/bulkjob.h"
#include "core/config/bulkreport.h"
#include "core/config/configwriteback.h"
#include "core/config/ipaddresstext.h"
#include "core/locator/locatorthread.h"
#include "core/locator/optionaccess.h"
#include "gui/config/bulkpreviewmodel.h"
#include "gui/language/translations.h"
#include "ui_configuredevicesform.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Combo box indexes shared by the DHCP and access choices. Index 0 leaves the setting alone; for
// DHCP, FirstChoice means on, and for access, SecondChoice means HTTPS.
enum SwitchChoice
{
    LeaveUnchanged,
    FirstChoice,
    SecondChoice
};

} // namespace

TConfigureDevicesForm::TConfigureDevicesForm(TConfigureDevicesServices services, QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TConfigureDevicesForm>()),
      m_services(std::move(services))
{
    m_ui->setupUi(this);
    // Defaults are installed only where a member is empty, so a caller's function always wins;
    // each default uses this dialog as its parent.
    if (!m_services.ShowError)
        m_services.ShowError = [this](const QString &text) {
            QMessageBox::critical(this, tr("Error"), text, QMessageBox::Ok);
        };
    if (!m_services.ChooseReportFile)
        m_services.ChooseReportFile = [this] {
            return QFileDialog::getSaveFileName(this, tr("Save Report"), u"configure-report.csv"_s,
                                                tr("CSV files (*.csv)"));
        };
    if (!m_services.AskUnsavedReport)
        m_services.AskUnsavedReport = [this] {
            // Save is the default button. Any answer other than Save or Discard counts as Cancel,
            // so the outcomes are kept.
            switch (QMessageBox::question(
                this, tr("Configure devices"),
                tr("The outcomes of the devices are not saved. Save the report first?"),
                QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                QMessageBox::Save)) {
            case QMessageBox::Save:
                return TUnsavedReportChoice::Save;
            case QMessageBox::Discard:
                return TUnsavedReportChoice::Discard;
            default:
                return TUnsavedReportChoice::Cancel;
            }
        };

    m_preview = new TBulkPreviewModel(this);
    m_ui->PreviewTable->setModel(m_preview);
    m_ui->PreviewTable->verticalHeader()->hide();
    m_ui->PreviewTable->horizontalHeader()->setStretchLastSection(true);

    // Each "unchanged" box is paired with its field: toggling the box disables or enables the
    // field and replans.
    const std::pair<QCheckBox *, QWidget *> fields[] = {
        {m_ui->FirstIPUnchanged, m_ui->FirstIPEdit}, {m_ui->MaskUnchanged, m_ui->MaskEdit},
        {m_ui->GatewayUnchanged, m_ui->GatewayEdit}, {m_ui->Dns1Unchanged, m_ui->Dns1Edit},
        {m_ui->Dns2Unchanged, m_ui->Dns2Edit},       {m_ui->PortUnchanged, m_ui->PortSpin},
    };
    for (const auto &[unchanged, field] : fields) {
        // clang 14 cannot capture a structured binding.
        QWidget *edit = field;
        connect(unchanged, &QCheckBox::toggled, edit,
                [edit](bool leave) { edit->setEnabled(!leave); });
        connect(unchanged, &QCheckBox::toggled, this, &TConfigureDevicesForm::UpdatePlan);
    }
    for (QLineEdit *edit :
         {m_ui->FirstIPEdit, m_ui->MaskEdit, m_ui->GatewayEdit, m_ui->Dns1Edit, m_ui->Dns2Edit})
        connect(edit, &QLineEdit::textChanged, this, &TConfigureDevicesForm::UpdatePlan);
    // Every input change replans, so the preview, the status and Apply's state always follow the
    // form.
    connect(m_ui->PortSpin, &QSpinBox::valueChanged, this, &TConfigureDevicesForm::UpdatePlan);
    connect(m_ui->DhcpCombo, &QComboBox::currentIndexChanged, this,
            &TConfigureDevicesForm::UpdatePlan);
    connect(m_ui->AccessCombo, &QComboBox::currentIndexChanged, this,
            &TConfigureDevicesForm::UpdatePlan);
    connect(m_ui->ApplyButton, &QPushButton::clicked, this, &TConfigureDevicesForm::Apply);
    connect(m_ui->SaveReportButton, &QPushButton::clicked, this,
            &TConfigureDevicesForm::SaveReportClick);
    connect(m_ui->StopButton, &QPushButton::clicked, this, &TConfigureDevicesForm::Stop);
    // Close goes through reject, so it is guarded exactly like Escape and the close box.
    connect(m_ui->CloseButton, &QPushButton::clicked, this, &TConfigureDevicesForm::reject);
}

TConfigureDevicesForm::~TConfigureDevicesForm() = default;

bool TConfigureDevicesForm::Execute(const QList<TInfo> &selected, const QList<TInfo> &answering,
                                    const QList<TSiteDevice> &remembered)
{
    SetDevices(selected, answering, remembered);
    // The dialog's own result is ignored: what matters is whether a run started, since devices may
    // have changed even when the dialog ends with Close.
    exec();
    return m_applied;
}

void TConfigureDevicesForm::SetDevices(const QList<TInfo> &selected, const QList<TInfo> &answering,
                                       const QList<TSiteDevice> &remembered)
{
    // A previous run's job is dropped, so that UpdatePlan, which does nothing while m_job is set,
    // works for the new selection.
    delete std::exchange(m_job, nullptr);
    m_selected = selected;
    m_answering = answering;
    m_remembered = remembered;
    m_applied = false;
    m_reportSaved = false;

    // The port and the access choice only where every selected type has them.
    const TBulkFields fields = CommonBulkFields(selected);
    // CommonBulkFields decides from the whole selection; UpdatePlan later reads this visibility to
    // decide whether the port and access are set at all.
    m_ui->PortLabel->setVisible(fields.Port);
    m_ui->PortSpin->setVisible(fields.Port);
    m_ui->PortUnchanged->setVisible(fields.Port);
    m_ui->AccessLabel->setVisible(fields.WebAccess);
    m_ui->AccessCombo->setVisible(fields.WebAccess);

    // Every field starts as "leave unchanged", with the first device's values to start from.
    for (QCheckBox *leave : {m_ui->FirstIPUnchanged, m_ui->MaskUnchanged, m_ui->GatewayUnchanged,
                             m_ui->Dns1Unchanged, m_ui->Dns2Unchanged, m_ui->PortUnchanged})
        leave->setChecked(true);
    // With an empty selection the fields start empty and the port falls back to 80.
    const TOptions first = selected.isEmpty() ? TOptions{} : selected.first().Options;
    m_ui->FirstIPEdit->setText(selected.isEmpty() ? QString() : selected.first().IPAddress);
    m_ui->MaskEdit->setText(GetOptionAddress(first[OptionSlot::SubnetMask]));
    m_ui->GatewayEdit->setText(GetOptionAddress(first[OptionSlot::Gateway]));
    m_ui->Dns1Edit->setText(GetOptionAddress(first[OptionSlot::Dns1]));
    m_ui->Dns2Edit->setText(GetOptionAddress(first[OptionSlot::Dns2]));
    const int port = GetOptionInteger(first[OptionSlot::HttpPort]);
    // A port outside 1..65535, such as 0 from a device that reports none, shows 80 instead.
    m_ui->PortSpin->setValue(port >= 1 && port <= 65535 ? port : 80);
    m_ui->DhcpCombo->setCurrentIndex(LeaveUnchanged);
    m_ui->AccessCombo->setCurrentIndex(LeaveUnchanged);
    setWindowTitle(tr("Configure devices (%1)").arg(selected.size()));
    // The setters above emit signals only when a value actually changes, so this call makes sure
    // the plan is built even when nothing changed.
    UpdatePlan();
}

void TConfigureDevicesForm::UpdatePlan()
{
    // Once Apply ran, the rows hold outcomes; replanning would overwrite them with a fresh plan.
    if (m_job || m_applied)
        return;
    TBulkSettings settings;
    m_inputError.clear();
    // A checked "unchanged" box leaves `into` empty. An invalid address also leaves it empty, and
    // only the first error is kept, in the order of the calls below. For example, with both the
    // mask and DNS 1 invalid, the status names the subnet mask.
    const auto address = [this](QCheckBox *leave, QLineEdit *edit, const QString &what,
                                std::optional<QString> &into) {
        if (leave->isChecked())
            return;
        const QString text = edit->text().trimmed();
        try {
            CheckIPAddress(text);
            into = text;
        } catch (const TIPAddressError &e) {
            if (m_inputError.isEmpty())
                m_inputError = what + u": "_s + e.message();
        }
    };
    address(m_ui->FirstIPUnchanged, m_ui->FirstIPEdit, tr("First IP address"), settings.FirstIP);
    address(m_ui->MaskUnchanged, m_ui->MaskEdit, tr("Subnet mask"), settings.Common.SubnetMask);
    address(m_ui->GatewayUnchanged, m_ui->GatewayEdit, tr("Gateway"), settings.Common.Gateway);
    address(m_ui->Dns1Unchanged, m_ui->Dns1Edit, tr("DNS 1"), settings.Common.Dns1);
    address(m_ui->Dns2Unchanged, m_ui->Dns2Edit, tr("DNS 2"), settings.Common.Dns2);
    if (m_ui->DhcpCombo->currentIndex() != LeaveUnchanged)
        settings.Common.Dhcp = m_ui->DhcpCombo->currentIndex() == FirstChoice;
    // isVisibleTo(this) reads the visibility set in SetDevices, which is also correct before the
    // dialog is shown, where isVisible would still be false.
    if (m_ui->PortSpin->isVisibleTo(this) && !m_ui->PortUnchanged->isChecked())
        settings.Common.Port = m_ui->PortSpin->value();
    if (m_ui->AccessCombo->isVisibleTo(this) && m_ui->AccessCombo->currentIndex() != LeaveUnchanged)
        settings.Common.HttpsAccess = m_ui->AccessCombo->currentIndex() == SecondChoice;

    const TConfigChanges &c = settings.Common;
    // Any set value counts as a change; a form with every field left unchanged has nothing to
    // apply.
    m_hasChange = settings.FirstIP || c.SubnetMask || c.Gateway || c.Dns1 || c.Dns2 || c.Dhcp ||
                  c.Port || c.HttpsAccess;
    QList<TBulkRow> rows = PlanBulkSettings(m_selected, settings);
    // The check runs on the planned rows before the preview shows them, and UpdateEnabled then
    // asks BulkPlanReady about those same rows.
    CheckBulkPlan(rows, m_answering, m_remembered);
    m_preview->SetRows(rows);
    m_ui->PreviewTable->resizeColumnsToContents();
    UpdateEnabled();
}

void TConfigureDevicesForm::UpdateEnabled()
{
    const bool running = IsRunning();
    // Apply needs all of these at once: no run, no earlier apply, valid input, at least one change
    // and a plan that BulkPlanReady accepts.
    const bool ready = !running && !m_applied && m_inputError.isEmpty() && m_hasChange &&
                       BulkPlanReady(m_preview->Rows());
    m_ui->ApplyButton->setEnabled(ready);
    m_ui->GroupBoxSettings->setEnabled(!running && !m_applied);
    m_ui->CloseButton->setEnabled(!running);
    // m_job is dereferenced only when a run is active, which implies it is set.
    m_ui->StopButton->setEnabled(running && !m_job->IsStopping());
    // The report can be saved only after a run, and only once it has ended.
    m_ui->SaveReportButton->setEnabled(m_applied && !running);
    m_ui->StatusLabel->setText(StatusText());
}

QString TConfigureDevicesForm::StatusText() const
{
    // The messages are checked in order of precedence: stopping, running, the applied summary, the
    // input error, no change, flagged rows, then ready.
    if (IsRunning() && m_job->IsStopping())
        return tr("Stopping: nothing more is sent; confirming the settings sent...");
    if (IsRunning())
        return tr("Sending the settings and scanning to confirm them...");
    if (m_applied) {
        int applied = 0;
        for (const TBulkRow &row : Rows())
            applied += row.Outcome == TBulkOutcome::Applied ? 1 : 0;
        const TBulkConfigureJob *job = m_job;
        // Without a job the time shows 0. An elapsed time of 12340 ms shows as 12.3 s, formatted
        // in the user's locale.
        const qint64 ms = job ? job->ElapsedMs() : 0;
        // %n takes the row count for the plural form, %1 the number of Applied rows and %2 the
        // seconds.
        return tr("%1 of %n devices Applied in %2 s.", nullptr, int(Rows().size()))
            .arg(QLocale().toString(applied), QLocale().toString(double(ms) / 1000.0, 'f', 1));
    }
    if (!m_inputError.isEmpty())
        return m_inputError;
    if (!m_hasChange)
        return tr("Choose a setting to change.");
    int flagged = 0;
    for (const TBulkRow &row : Rows())
        flagged += row.Flags.isEmpty() ? 0 : 1;
    if (flagged > 0)
        return tr("Apply is refused while %1 of the devices are flagged.").arg(flagged);
    return tr("Ready: %n devices.", nullptr, int(Rows().size()));
}

bool TConfigureDevicesForm::Apply()
{
    // Apply can also be called directly, so it repeats the button's readiness check rather than
    // rely on the click.
    if (!m_ui->ApplyButton->isEnabled())
        return false;
    TBulkCommandFactory create;
    // Only a given CreateCommand is wrapped; otherwise `create` stays empty and is handed to the
    // job as it is.
    if (m_services.CreateCommand)
        create = [make = m_services.CreateCommand](const TLocatorTransportFactory &transport) {
            ILocatorCommand *command = make();
            // The run's commands overlap, so they share its one locator port.
            if (auto *worker = qobject_cast<TLocatorThread *>(command))
                worker->SetTransportFactory(transport);
            return command;
        };
    // The job starts from the rows the preview shows and is a child of the dialog.
    auto *job = new TBulkConfigureJob(m_preview->Rows(), create, m_services.JobOptions, this);
    connect(job, &TBulkConfigureJob::Progressed, this, &TConfigureDevicesForm::JobProgressed);
    connect(job, &TBulkConfigureJob::Finished, this, &TConfigureDevicesForm::JobFinished);
    // Set before the start, which already reports the first row as being sent.
    m_job = job;
    // When the start fails, the dialog is left as before: no job and not applied, so the form
    // stays editable.
    if (!job->Start()) {
        m_job = nullptr;
        delete job;
        return false;
    }
    // Set only after a successful start; from here UpdatePlan stops replanning, and Save Report is
    // enabled once the run ends.
    m_applied = true;
    UpdateEnabled();
    return true;
}

bool TConfigureDevicesForm::IsRunning() const
{
    const TBulkConfigureJob *job = m_job;
    return job != nullptr && job->IsRunning();
}

const QList<TBulkRow> &TConfigureDevicesForm::Rows() const
{
    return m_preview->Rows();
}

void TConfigureDevicesForm::JobProgressed(int row)
{
    const TBulkConfigureJob *job = m_job;
    // A row outside the job's list only refreshes the buttons and status. A valid row updates its
    // preview cells but does not refresh the buttons.
    if (job == nullptr || row < 0 || row >= job->Rows().size()) {
        UpdateEnabled();
        return;
    }
    m_preview->UpdateRow(row, job->Rows().at(row));
}

void TConfigureDevicesForm::JobFinished()
{
    const TBulkConfigureJob *job = m_job;
    if (job == nullptr)
        return;
    // The job's final rows replace the preview as a whole before the buttons and the status are
    // refreshed.
    m_preview->SetRows(job->Rows());
    m_ui->PreviewTable->resizeColumnsToContents();
    UpdateEnabled();
    // Emitted after the refresh, so a listener already sees the final rows and status.
    Q_EMIT ApplyFinished();
}

void TConfigureDevicesForm::Stop()
{
    if (!IsRunning())
        return;
    // The job keeps running to confirm the settings already sent, so UpdateEnabled disables Stop
    // and the status switches to Stopping.
    m_job->Stop();
    UpdateEnabled();
}

bool TConfigureDevicesForm::SaveReportClick()
{
    // An empty path means the user cancelled: nothing is written and the report still counts as
    // unsaved.
    const QString path = m_services.ChooseReportFile();
    if (path.isEmpty())
        return false;
    // An error text from SaveBulkReport goes to ShowError, and m_reportSaved stays false, so Close
    // asks again.
    if (const auto error = SaveBulkReport(path, Rows())) {
        m_services.ShowError(*error);
        return false;
    }
    m_reportSaved = true;
    return true;
}

void TConfigureDevicesForm::reject()
{
    // Escape and the close box are ignored while the job runs; the Close button is disabled then
    // too.
    if (IsRunning())
        return;
    // The outcomes live only here: once the dialog is gone nobody can tell which devices
    // took their settings.
    if (m_applied && !m_reportSaved) {
        switch (m_services.AskUnsavedReport()) {
        case TUnsavedReportChoice::Save:
            // A cancelled or failed save keeps the dialog open.
            if (!SaveReportClick())
                return;
            break;
        case TUnsavedReportChoice::Discard:
            break;
        case TUnsavedReportChoice::Cancel:
            return;
        }
    }
    QDialog::reject();
}
