/*
 * Drives the dialog that upgrades several devices in one run. The user's choices are one file or a
 * catalogue, an expected version, and the verify, force and staged options. UpgradeFileChange
 * turns them into the options and rows of a TFleetUpgrade, whose rows TFleetTableModel shows. It
 * rebuilds the run only until m_started is set. Start, Retry, Stop and Save report act on that
 * run, and its RowChanged and Finished signals refresh the model. Every state change ends in
 * UpdateEnabled, which works out the buttons, the close box and the status line from IsRunning,
 * m_started, m_stopping and the rows.
 */
#include "gui/upgrade/upgradedevicesform.h"

#include "gui/language/translations.h"
#include "gui/mainwindow/closebox.h"
#include "gui/mainwindow/errorbox.h"
#include "gui/mainwindow/savelistdialog.h"
#include "gui/upgrade/fleettablemodel.h"
#include "gui/upgrade/formwarning.h"
#include "gui/upgrade/upgradefilechoice.h"
#include "ui_upgradedevicesform.h"

#include "core/branding/edition.h"
#include "core/upgrade/fleetreport.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The order in which the status line counts the rows.
constexpr TFleetState StatesShown[] = {
    TFleetState::Verified,   TFleetState::Back,
    TFleetState::Sent,       TFleetState::UnexpectedVersion,
    TFleetState::Unchanged,  TFleetState::NotSeenAgain,
    TFleetState::Failed,     TFleetState::NotStarted,
    TFleetState::Skipped,    TFleetState::Waiting,
    TFleetState::Sending,    TFleetState::Programming,
    TFleetState::Restarting,
};

} // namespace

TUpgradeDevicesForm::TUpgradeDevicesForm(TUpgradeDevicesServices services, QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TUpgradeDevicesForm>()),
      m_services(std::move(services))
{
    // Each service the caller left empty gets one that opens a widget over this dialog, so the
    // rest of the code calls the m_services members without checking them.
    if (!m_services.ShowError)
        m_services.ShowError = [this](const QString &text) { ShowErrorBox(this, text); };
    if (!m_services.ConfirmWarning)
        m_services.ConfirmWarning = [this] { return TFormWarning::Confirm(this); };
    if (!m_services.ConfirmCloseWhileVerifying)
        m_services.ConfirmCloseWhileVerifying = [this](int verifying) {
            // One device takes the first text. Any other count takes the plural form, so 3 gives
            // "3 devices are still being verified.", followed by the question.
            const QString question =
                (verifying == 1 ? tr("1 device is still being verified.")
                                : tr("%n devices are still being verified.", nullptr, verifying)) +
                tr(" Close anyway? They are reported as not verified.");
            // Cancel is the default, so Enter keeps the run going; only the Close button returns
            // true.
            return QMessageBox::question(this, windowTitle(), question,
                                         QMessageBox::Close | QMessageBox::Cancel,
                                         QMessageBox::Cancel) == QMessageBox::Close;
        };
    if (!m_services.ChooseReportFile)
        m_services.ChooseReportFile = [this] {
            return ChooseCsvOrJsonFile(this, tr("Save report"), u"upgrade-report.csv"_s);
        };
    if (!m_services.ChooseCatalogueFile)
        m_services.ChooseCatalogueFile = [this] {
            return QFileDialog::getOpenFileName(this, tr("Use a catalogue"), QString(),
                                                tr("Firmware catalogues (*.csv);;All files (*)"));
        };

    m_ui->setupUi(this);
    m_ui->UpgradeFile->SetAccessibleName(tr("Upgrade Filename"));
    // The label is shown only while a catalogue replaces the one file: CatalogueClick shows it,
    // and choosing a file again hides it.
    m_ui->CatalogueLabel->hide();
    m_ui->UpgradeFile->SetMustExist(true);
    m_ui->UpgradeFile->SetDialogTitle(tr("Choose the upgrade file"));
    m_ui->UpgradeFile->SetNameFilters(UpgradeFileFilters());
    // Enter after a typed path starts, as Upgrade does in the dialog for one device; nothing
    // is sent before the warning where the edition wants one.
    m_ui->StartButton->setDefault(true);

    // The controls start from the options passed in, and UpgradeFileChange copies them back into
    // the run's options on every change.
    m_ui->VerifyCheck->setChecked(m_services.Fleet.Verify);
    m_ui->ExpectedVersion->setText(m_services.Fleet.ExpectedVersion);
    m_ui->ForceCheck->setChecked(m_services.Fleet.Force);
    m_ui->StagedCheck->setChecked(m_services.Fleet.Staged);
    m_run = new TFleetUpgrade(m_services.Fleet, this);
    // The model reads the run it is given by reference; RunReset and RowChanged tell it when the
    // run's rows change.
    m_model = new TFleetTableModel(*m_run, this);
    m_ui->DevicesTable->setModel(m_model);
    m_ui->DevicesTable->verticalHeader()->hide();
    // A row is one line of text; a site may have hundreds.
    m_ui->DevicesTable->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    m_ui->DevicesTable->horizontalHeader()->setStretchLastSection(true);

    connect(m_run, &TFleetUpgrade::RowChanged, this, &TUpgradeDevicesForm::RunRowChanged);
    connect(m_run, &TFleetUpgrade::Finished, this, &TUpgradeDevicesForm::RunFinished);
    connect(m_ui->UpgradeFile, &TFileNameEdit::changed, this, [this] {
        // A file chosen after a catalogue is the run's one file again.
        if (m_catalogue && !m_ui->UpgradeFile->FileName().isEmpty()) {
            // The catalogue is dropped before UpgradeFileChange runs, so the run is rebuilt from
            // the typed file. An empty name keeps the catalogue, which lets CatalogueClick clear
            // the field.
            m_catalogue.reset();
            m_ui->CatalogueLabel->hide();
        }
        UpgradeFileChange();
    });
    connect(m_ui->CatalogueButton, &QPushButton::clicked, this,
            &TUpgradeDevicesForm::CatalogueClick);
    // Staged depends on Verify, so toggling Verify both rebuilds the run and changes whether
    // Staged can be checked.
    connect(m_ui->StagedCheck, &QCheckBox::toggled, this, &TUpgradeDevicesForm::UpgradeFileChange);
    // The choices change which rows are skipped: the table shows it before Start.
    connect(m_ui->ExpectedVersion, &QLineEdit::textChanged, this,
            &TUpgradeDevicesForm::UpgradeFileChange);
    connect(m_ui->ForceCheck, &QCheckBox::toggled, this, &TUpgradeDevicesForm::UpgradeFileChange);
    connect(m_ui->VerifyCheck, &QCheckBox::toggled, this, &TUpgradeDevicesForm::UpgradeFileChange);
    connect(m_ui->StartButton, &QPushButton::clicked, this, &TUpgradeDevicesForm::StartClick);
    connect(m_ui->StopButton, &QPushButton::clicked, this, &TUpgradeDevicesForm::StopClick);
    connect(m_ui->RetryButton, &QPushButton::clicked, this, &TUpgradeDevicesForm::RetryClick);
    connect(m_ui->SaveReportButton, &QPushButton::clicked, this,
            &TUpgradeDevicesForm::SaveReportClick);
    // Close goes through reject, so it is refused in the same cases as Escape and the close box.
    connect(m_ui->CloseButton, &QPushButton::clicked, this, &TUpgradeDevicesForm::reject);
}

TUpgradeDevicesForm::~TUpgradeDevicesForm()
{
    // The run is a child and goes with the dialog; its last reports must not reach a half
    // destroyed one.
    disconnect(m_run, nullptr, this, nullptr);
}

bool TUpgradeDevicesForm::Execute(const QList<TInfo> &devices, const QList<TInfo> &answering)
{
    SetDevices(devices, answering);
    m_ui->UpgradeFile->setFocus();
    // m_started is set by Launched and reset by SetDevices, so the result tells whether this
    // opening started a run.
    exec();
    return m_started;
}

void TUpgradeDevicesForm::SetDevices(const QList<TInfo> &devices, const QList<TInfo> &answering)
{
    // A new list is ignored while a run goes on, so the rows keep their outcomes. Once the run has
    // ended, a new list resets m_started and allows a new run.
    if (IsRunning())
        return;
    m_devices = devices;
    m_answering = answering;
    m_started = false;
    m_stopping = false;
    setWindowTitle(tr("Upgrade devices (%1)").arg(devices.size()));
    UpgradeFileChange();
    FitColumns();
}

bool TUpgradeDevicesForm::IsRunning() const
{
    return m_run->IsRunning();
}

void TUpgradeDevicesForm::UpgradeFileChange()
{
    const QString fileName = m_ui->UpgradeFile->FileName();
    // The folder part keeps its last separator. On Windows, "C:\fw\a.bin" gives "C:\fw\"; a bare
    // "a.bin" gives an empty folder, since -1 + 1 takes no characters.
    m_ui->UpgradeFile->SetInitialDir(FolderPart(fileName));
    // One file per opening: the rows keep the run's outcomes once it started.
    if (!m_started) {
        TFleetOptions options = m_run->Options();
        options.Verify = m_ui->VerifyCheck->isChecked();
        options.ExpectedVersion = m_ui->ExpectedVersion->text().trimmed();
        options.Force = m_ui->ForceCheck->isChecked();
        // The first device of a type counts only once verified.
        options.Staged = m_ui->StagedCheck->isChecked() && options.Verify;
        m_run->SetOptions(options);
        // With a catalogue the file field has been emptied, so the catalogue decides each device's
        // file.
        if (m_catalogue)
            m_run->SetRun(m_devices, *m_catalogue, m_answering);
        else
            m_run->SetRun(m_devices, fileName, m_answering);
        // After SetRun the rows may differ (skipped, waiting), so the model must reload all of
        // them.
        m_model->RunReset();
    }
    UpdateEnabled();
}

void TUpgradeDevicesForm::CatalogueClick()
{
    // After a run has started, the files of its rows stay as they were.
    if (IsRunning() || m_started)
        return;
    const QString path = m_services.ChooseCatalogueFile();
    if (path.isEmpty())
        return;
    // A refused catalogue changes nothing: the run keeps what it had.
    TFirmwareCatalogue catalogue = TFirmwareCatalogue::Load(path);
    if (catalogue.Error()) {
        m_services.ShowError(catalogue.ErrorText());
        return;
    }
    // The catalogue is checked against the current device list before it is kept, so a catalogue
    // that does not cover these devices never reaches the run.
    if (const auto error = catalogue.CheckDevices(m_devices)) {
        m_services.ShowError(catalogue.FormatError(*error));
        return;
    }
    m_catalogue = std::move(catalogue);
    m_ui->CatalogueLabel->setText(tr("Each device gets the file and version of its type from %1")
                                      .arg(QDir::toNativeSeparators(m_catalogue->FileName())));
    m_ui->CatalogueLabel->show();
    {
        // The catalogue stands in for the one file.
        const QSignalBlocker blocker(m_ui->UpgradeFile);
        // With the change signal blocked, clearing the name does not run the constructor's
        // handler. The single UpgradeFileChange below rebuilds the run from the catalogue.
        m_ui->UpgradeFile->SetFileName(QString());
    }
    UpgradeFileChange();
}

bool TUpgradeDevicesForm::HasFiles() const
{
    return m_catalogue || IsExistingFile(m_ui->UpgradeFile->FileName());
}

void TUpgradeDevicesForm::StartClick()
{
    // Start is the default button, and its enabled state set by UpdateEnabled holds every
    // precondition: not running, not started, work to do and a file or catalogue.
    if (!m_ui->StartButton->isEnabled())
        return;
    // Once for the whole run, not once per device.
    if (Edition().FirmwareWarning && m_run->HasWork() && !m_services.ConfirmWarning())
        return;
    // Start returns a refusal text or nothing; Launched handles both cases.
    Launched(m_run->Start());
}

void TUpgradeDevicesForm::RetryClick()
{
    if (!m_ui->RetryButton->isEnabled())
        return;
    // The user confirmed the warning for this file and these devices when the run started.
    Launched(m_run->RetryFailed());
}

void TUpgradeDevicesForm::Launched(const std::optional<QString> &refusal)
{
    // A refusal leaves m_started as it was, so after a refused first Start the choices stay
    // editable.
    if (refusal) {
        m_services.ShowError(*refusal);
        UpdateEnabled();
        return;
    }
    m_started = true;
    m_stopping = false;
    FitColumns();
    UpdateEnabled();
}

void TUpgradeDevicesForm::StopClick()
{
    if (!IsRunning())
        return;
    // m_stopping disables Stop and changes the status text until RunFinished clears it.
    m_stopping = true;
    m_run->Stop();
    UpdateEnabled();
}

void TUpgradeDevicesForm::SaveReportClick()
{
    const QString path = m_services.ChooseReportFile();
    if (path.isEmpty())
        return;
    // SaveFleetReport returns an error text only when the report could not be written.
    if (const auto error = SaveFleetReport(*m_run, path))
        m_services.ShowError(*error);
}

void TUpgradeDevicesForm::RunRowChanged(int row)
{
    m_model->RowChanged(row);
    // Close, Retry and the status line depend on the rows, so each row change refreshes them.
    UpdateEnabled();
}

void TUpgradeDevicesForm::RunFinished()
{
    m_stopping = false;
    FitColumns();
    UpdateEnabled();
    // RunEnded is emitted only after the controls show the ended run.
    Q_EMIT RunEnded();
}

void TUpgradeDevicesForm::FitColumns()
{
    QTableView *table = m_ui->DevicesTable;
    table->resizeColumnsToContents();
    // The state changes while the run goes on: its column holds the longest one from the start.
    const QFontMetrics metrics = table->fontMetrics();
    // The Sending text with a full percentage after it is measured together with every state's
    // text. The column keeps the widest plus a margin, so it does not jump as the states change.
    int widest = metrics.horizontalAdvance(
        TCoreText::Translated(FleetStateText(TFleetState::Sending)) + u" 100 %"_s);
    for (TFleetState state : StatesShown)
        widest = std::max(widest,
                          metrics.horizontalAdvance(TCoreText::Translated(FleetStateText(state))));
    const int column = TFleetTableModel::ColumnState;
    // The column is only ever widened beyond what resizeColumnsToContents gave it.
    table->setColumnWidth(column, std::max(table->columnWidth(column), widest + 12));
}

bool TUpgradeDevicesForm::HasFailedRows() const
{
    const QList<TFleetRow> rows = m_run->Rows();
    return std::any_of(rows.cbegin(), rows.cend(), [](const TFleetRow &row) {
        // A device not seen again after its upload counts as failed, so Retry is offered for it
        // too.
        return row.State == TFleetState::Failed || row.State == TFleetState::NotSeenAgain;
    });
}

void TUpgradeDevicesForm::UpdateEnabled()
{
    const bool running = IsRunning();
    m_ui->UpgradeFile->setEnabled(!running && !m_started);
    m_ui->ExpectedVersion->setEnabled(!running && !m_started && !m_catalogue);
    m_ui->CatalogueButton->setEnabled(!running && !m_started);
    // Staged means anything only with Verify, as UpgradeFileChange forces it off otherwise.
    m_ui->StagedCheck->setEnabled(!running && !m_started && m_ui->VerifyCheck->isChecked());
    m_ui->ForceCheck->setEnabled(!running && !m_started);
    m_ui->VerifyCheck->setEnabled(!running && !m_started);
    // HasWork is false when every row is skipped, for example when all devices already hold the
    // expected version and Force is off.
    m_ui->StartButton->setEnabled(!running && !m_started && m_run->HasWork() && HasFiles());
    m_ui->StopButton->setEnabled(running && !m_stopping);
    // Retry needs an ended run with at least one Failed or NotSeenAgain row.
    m_ui->RetryButton->setEnabled(!running && m_started && HasFailedRows());
    m_ui->SaveReportButton->setEnabled(!running && m_started);
    // Devices that are only looked for after their upload may be left unverified; an upload
    // under way may not be left half done.
    const bool closable = !running || m_run->IsOnlyVerifying();
    m_ui->CloseButton->setEnabled(closable);
    // UpdateEnabled runs on every row change, so the close box is switched only when its state
    // changes. m_closeBoxEnabled starts true, as in a new dialog.
    if (closable != m_closeBoxEnabled) {
        m_closeBoxEnabled = closable;
        SetCloseBoxEnabled(this, closable);
    }
    m_ui->StatusLabel->setText(StatusText());
}

QString TUpgradeDevicesForm::StatusText() const
{
    const QList<TFleetRow> rows = m_run->Rows();
    // An empty device list makes a run with no rows.
    if (rows.isEmpty())
        return tr("No device to upgrade.");
    if (!m_started && !HasFiles())
        return tr("Choose the file to send to the %n devices.", nullptr, int(rows.size()));
    QStringList counts;
    for (TFleetState state : StatesShown) {
        // The counts follow the order of StatesShown, and states with no rows are left out. For
        // example, 3 verified rows and 1 failed row give "3 Verified, 1 Failed." with the
        // translated state names.
        const auto count = std::count_if(rows.cbegin(), rows.cend(), [state](const TFleetRow &row) {
            return row.State == state;
        });
        if (count > 0)
            counts.append(u"%1 %2"_s.arg(QLocale().toString(qlonglong(count)),
                                         TCoreText::Translated(FleetStateText(state))));
    }
    const QString tally = counts.join(u", "_s) + u'.';
    // Stopping is checked first because a stopping run is still running.
    if (m_stopping)
        return tr("Stopping: the uploads under way finish, no other starts. ") + tally;
    if (IsRunning())
        return tr("Running: ") + tally;
    if (!m_started)
        return m_run->HasWork() ? tr("Ready: ") + tally : tr("Nothing to send: ") + tally;
    return tr("Done: ") + tally;
}

void TUpgradeDevicesForm::reject()
{
    if (IsRunning()) {
        // A running run closes only when just verification is left and the user confirms.
        // Otherwise Escape, Close and the close box do nothing.
        if (!m_run->IsOnlyVerifying() ||
            !m_services.ConfirmCloseWhileVerifying(m_run->VerifyingCount()))
            return;
        // While the question was open the last devices may have come back and ended the run.
        if (IsRunning()) {
            // If the run refuses to drop verification, the dialog stays open.
            if (!m_run->AbandonVerification(tr("Not verified (closed)")))
                return;
            // The rows left unverified are known only here: the report is offered before the
            // dialog goes.
            SaveReportClick();
        }
    }
    // This point is reached when nothing runs, when the run ended during the question, or after
    // the rows were marked and the report offered.
    QDialog::reject();
}
