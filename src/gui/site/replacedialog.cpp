/*
 * Lets the technician pick which answering device replaces a known one, previews the settings it
 * would get, and runs the replacement. The constructor lists candidates of the old device's type,
 * putting devices the site file does not hold first. Choosing one runs CheckReplacement into
 * m_check, and its plan fills the preview. Apply starts one TReplacementRun from that plan, and
 * the run's Progressed and Finished signals drive the status text. Once m_run exists, the
 * candidate list, the preview and Apply stay frozen, and the dialog cannot be closed while the run
 * goes on.
 */
#include "gui/site/replacedialog.h"

#include "gui/language/translations.h"
#include "ui_replacedialog.h"

#include "core/locator/locatorthread.h"
#include "core/locator/optionvalue.h"
#include "core/site/sitefile.h"
#include "core/text/controlcharacters.h"
#include "core/text/mactext.h"

#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QString Mac(quint64 mac)
{
    return MacToText(u":"_s, mac);
}

enum CandidateColumn
{
    ColumnMac,
    ColumnAddress,
    ColumnName,
    ColumnSite,
};

} // namespace

TReplaceDialog::TReplaceDialog(const TSiteDevice &old, const QList<TInfo> &answering,
                               const QString &sitePath, TReplaceDialogServices services,
                               QWidget *parent)
    : QDialog(parent), m_old(old), m_answering(answering), m_sitePath(sitePath),
      m_ui(std::make_unique<Ui::TReplaceDialog>()), m_services(std::move(services))
{
    m_ui->setupUi(this);
    // With no ShowError service, errors go to a message box over this dialog. RunFinished calls
    // ShowError without checking it, so it must be set here.
    if (!m_services.ShowError)
        m_services.ShowError = [this](const QString &text) {
            QMessageBox::critical(this, tr("Error"), text, QMessageBox::Ok);
        };
    setWindowTitle(tr("Replace %1").arg(Mac(old.MAC)));
    m_ui->HeadingLabel->setText(tr("%1 (%2, %3) at %4 is replaced by:")
                                    .arg(ReplaceControlCharacters(old.Name),
                                         ReplaceControlCharacters(old.TypeName), Mac(old.MAC),
                                         old.IP));

    // A device the site does not know yet is the likely newcomer: those first, each group in
    // the order of the scan.
    TSite site;
    // With no site path the site stays empty, so every candidate is marked "new".
    if (!sitePath.isEmpty())
        site = LoadSiteFile(sitePath).Site;
    QList<const TInfo *> offered;
    for (const TInfo &device : answering) {
        // Devices with no MAC, the old device itself and devices of another type code are left
        // out.
        if (device.MAC != 0 && device.MAC != old.MAC && device.TypeCode() == old.TypeCode)
            offered.append(&device);
    }
    // stable_partition moves the devices the site does not hold to the front and keeps the scan
    // order within each group.
    std::stable_partition(offered.begin(), offered.end(),
                          [&site](const TInfo *device) { return !site.Find(device->MAC); });
    for (const TInfo *device : std::as_const(offered)) {
        auto *item = new QTreeWidgetItem(m_ui->CandidateTree);
        item->setText(ColumnMac, Mac(device->MAC));
        item->setText(ColumnAddress, device->IPAddress);
        item->setText(ColumnName,
                      ReplaceControlCharacters(device->Options[OptionSlot::DeviceName].toText()));
        item->setText(ColumnSite, site.Find(device->MAC) ? tr("remembered") : tr("new"));
        // The MAC is stored as row data; Candidates and CandidateChanged read it from there, not
        // from the shown text.
        item->setData(ColumnMac, Qt::UserRole, device->MAC);
    }

    connect(m_ui->ButtonBox->button(QDialogButtonBox::Apply), &QPushButton::clicked, this,
            &TReplaceDialog::Apply);
    connect(m_ui->ButtonBox, &QDialogButtonBox::rejected, this, &TReplaceDialog::reject);
    connect(m_ui->CandidateTree, &QTreeWidget::currentItemChanged, this,
            &TReplaceDialog::CandidateChanged);

    // setCurrentItem emits currentItemChanged, which is already connected, so CandidateChanged
    // fills the preview for the first candidate.
    if (m_ui->CandidateTree->topLevelItemCount() > 0)
        m_ui->CandidateTree->setCurrentItem(m_ui->CandidateTree->topLevelItem(0));
    else
        m_ui->StatusLabel->setText(
            tr("No answering device is of the type %1: plug the replacement in and scan again.")
                .arg(ReplaceControlCharacters(old.TypeName)));
    UpdateEnabled();
}

TReplaceDialog::~TReplaceDialog() = default;

QList<quint64> TReplaceDialog::Candidates() const
{
    QList<quint64> macs;
    for (int i = 0; i < m_ui->CandidateTree->topLevelItemCount(); ++i)
        macs.append(
            m_ui->CandidateTree->topLevelItem(i)->data(ColumnMac, Qt::UserRole).toULongLong());
    return macs;
}

bool TReplaceDialog::SelectCandidate(quint64 mac)
{
    // Returns false for a MAC that is not listed or while a run is going. After a run the
    // selection can still move, but CandidateChanged ignores it.
    const qsizetype index = Candidates().indexOf(mac);
    if (index < 0 || IsRunning())
        return false;
    m_ui->CandidateTree->setCurrentItem(m_ui->CandidateTree->topLevelItem(int(index)));
    return true;
}

void TReplaceDialog::CandidateChanged()
{
    // After Apply, the preview and m_check stay those of the plan that was sent.
    if (m_run)
        return;
    m_ui->PreviewTree->clear();
    const QTreeWidgetItem *item = m_ui->CandidateTree->currentItem();
    if (!item) {
        // With nothing chosen, m_check is reset, so Apply stays disabled.
        m_check = {};
        UpdateEnabled();
        return;
    }
    m_check =
        CheckReplacement(m_old, item->data(ColumnMac, Qt::UserRole).toULongLong(), m_answering);
    if (m_check.IsRefused()) {
        m_ui->StatusLabel->setText(tr("Not possible: ") +
                                   ReplaceControlCharacters(m_check.Refused));
    } else {
        for (const TReplacementSetting &setting : std::as_const(m_check.Plan.Settings)) {
            auto *row = new QTreeWidgetItem(m_ui->PreviewTree);
            row->setText(0, setting.Name);
            row->setText(1, setting.Now);
            // An empty Then is a setting that stays as it is, because the site holds no value for
            // it.
            row->setText(2, setting.Then.isEmpty() ? tr("(kept: not remembered)") : setting.Then);
        }
        m_ui->StatusLabel->setText(tr("Apply gives %1 these settings and looks for it at %2.")
                                       .arg(Mac(m_check.Plan.New.MAC), m_old.IP));
    }
    UpdateEnabled();
}

bool TReplaceDialog::Apply()
{
    // Checks the button's state again, so a call from code while Apply is disabled starts nothing
    // and returns false.
    if (!m_ui->ButtonBox->button(QDialogButtonBox::Apply)->isEnabled())
        return false;
    TBulkCommandFactory create;
    // With no CreateCommand service, create stays empty when it is passed to the run. The wrapper
    // hands the run's transport factory only to commands that are TLocatorThread.
    if (m_services.CreateCommand)
        create = [make = m_services.CreateCommand](const TLocatorTransportFactory &transport) {
            ILocatorCommand *command = make();
            if (auto *worker = qobject_cast<TLocatorThread *>(command))
                worker->SetTransportFactory(transport);
            return command;
        };
    m_run = new TReplacementRun(m_check.Plan, m_sitePath, create, m_services.RunOptions, this);
    m_run->SetTechnician(m_services.Technician);
    // Connected before Start, so no progress or finish signal is missed.
    connect(m_run, &TReplacementRun::Progressed, this, &TReplaceDialog::RunProgressed);
    connect(m_run, &TReplacementRun::Finished, this, &TReplaceDialog::RunFinished);
    m_run->Start();
    // m_run is now set, so the candidate tree and Apply stay disabled for the rest of the dialog's
    // life.
    UpdateEnabled();
    return true;
}

bool TReplaceDialog::IsRunning() const
{
    return m_run && m_run->IsRunning();
}

bool TReplaceDialog::Replaced() const
{
    return m_run && m_run->State() == TReplacementState::Replaced;
}

void TReplaceDialog::RunProgressed()
{
    // Only Sending and Confirming have a status text; any other state leaves the label as it was.
    switch (m_run->State()) {
    case TReplacementState::Sending:
        m_ui->StatusLabel->setText(
            tr("Sending the settings to %1...").arg(Mac(m_check.Plan.New.MAC)));
        break;
    case TReplacementState::Confirming:
        m_ui->StatusLabel->setText(
            tr("Scanning for %1 at %2...").arg(Mac(m_check.Plan.New.MAC), m_old.IP));
        break;
    default:
        break;
    }
    UpdateEnabled();
}

void TReplaceDialog::RunFinished()
{
    const TReplacementState state = m_run->State();
    if (state == TReplacementState::Replaced) {
        m_ui->StatusLabel->setText(tr("Replaced: %1 answers at %2 with the settings of %3.")
                                       .arg(Mac(m_check.Plan.New.MAC), m_old.IP, Mac(m_old.MAC)));
        // The device counts as replaced even when the site file could not be updated; that error
        // is shown separately.
        if (m_run->SiteError())
            m_services.ShowError(*m_run->SiteError());
    } else {
        // Any other final state is shown as its translated name followed by the run's reason, both
        // in the label and through ShowError.
        const QString text = TCoreText::Translated(ReplacementStateText(state)) + u": "_s +
                             ReplaceControlCharacters(m_run->Reason());
        m_ui->StatusLabel->setText(text);
        m_services.ShowError(text);
    }
    UpdateEnabled();
    // Emitted after the status and the buttons are updated, so a listener sees the final state.
    Q_EMIT ApplyFinished();
}

QString TReplaceDialog::StatusText() const
{
    return m_ui->StatusLabel->text();
}

QStringList TReplaceDialog::PreviewRows() const
{
    QStringList rows;
    for (int i = 0; i < m_ui->PreviewTree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = m_ui->PreviewTree->topLevelItem(i);
        // Each row reads "name: now -> then", in the order of the preview's columns.
        rows << row->text(0) + u": "_s + row->text(1) + u" -> "_s + row->text(2);
    }
    return rows;
}

// Called after each change of selection or run state. Apply also needs a current candidate, a
// check that was not refused and a plan whose new MAC is not 0.
void TReplaceDialog::UpdateEnabled()
{
    // One replacement per dialog: once sent, the scan it was checked against is out of date.
    m_ui->ButtonBox->button(QDialogButtonBox::Apply)
        ->setEnabled(!m_run && m_ui->CandidateTree->currentItem() && !m_check.IsRefused() &&
                     m_check.Plan.New.MAC != 0);
    m_ui->CandidateTree->setEnabled(!m_run);
    // Close is disabled only while the run is going; it is enabled again once the run has
    // finished.
    m_ui->ButtonBox->button(QDialogButtonBox::Close)->setEnabled(!IsRunning());
}

void TReplaceDialog::reject()
{
    // While a run is going, Escape and the window's close button do nothing, so the dialog stays
    // open until the run finishes.
    if (IsRunning())
        return;
    QDialog::reject();
}
