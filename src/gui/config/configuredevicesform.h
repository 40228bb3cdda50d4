#pragma once

#include "core/config/bulkjob.h"
#include "core/config/bulkplan.h"
#include "core/locator/locatorcommand.h"

#include <QDialog>

#include <functional>
#include <memory>

class TBulkPreviewModel;

namespace Ui {
class TConfigureDevicesForm;
}

// What Close does with outcomes whose report was not saved.
enum class TUnsavedReportChoice
{
    Save,
    Discard,
    Cancel,
};

// Everything through which the dialog reaches beyond itself. An empty member gets the
// program's own: the locator worker on the run's shared port, an error box, the file dialog
// and a question box. Tests hand in fakes.
struct TConfigureDevicesServices
{
    TLocatorCommandFactory CreateCommand;
    std::function<void(const QString &)> ShowError;
    // Asks where to save the report; an empty path when the user cancelled.
    std::function<QString()> ChooseReportFile;
    // Asks what to do with the outcomes on Close while their report is not saved.
    std::function<TUnsavedReportChoice()> AskUnsavedReport;
    TBulkJobOptions JobOptions;
};

// The "Configure devices" dialog: one settings form for several selected devices, each field
// with "leave unchanged", the IP address counting up from a first one in the grid's order. The
// preview shows every device's old and new address and flags what must not be sent; Apply is
// refused until nothing is flagged, then sends the plan and marks each row with its outcome.
// Stop sends nothing more; Close offers to save the report of outcomes not saved yet.
class TConfigureDevicesForm final : public QDialog
{
    Q_OBJECT

public:
    explicit TConfigureDevicesForm(TConfigureDevicesServices services = {},
                                   QWidget *parent = nullptr);
    ~TConfigureDevicesForm() override;

    // Shows the dialog modally for the selected devices, in the grid's order; `answering` is
    // every listed device and `remembered` the devices of the window's site, for the address
    // check. True when Apply ran, so that the caller's list no longer holds what the devices
    // are.
    bool Execute(const QList<TInfo> &selected, const QList<TInfo> &answering,
                 const QList<TSiteDevice> &remembered = {});

    // The steps of Execute around its modal loop, for a caller that shows it otherwise.
    void SetDevices(const QList<TInfo> &selected, const QList<TInfo> &answering,
                    const QList<TSiteDevice> &remembered = {});
    // Starts sending the plan; false when Apply is refused.
    bool Apply();
    bool IsRunning() const;
    // No further settings go out; the rows sent are still confirmed.
    void Stop();
    bool Applied() const { return m_applied; }
    const QList<TBulkRow> &Rows() const;
    // The input error that keeps Apply refused, or the outcome once applied.
    QString StatusText() const;

    // Escape and the close box close the dialog unless the plan is being sent, and once it was
    // sent only after the report was saved or the user let it go.
    void reject() override;

Q_SIGNALS:
    void ApplyFinished();

private:
    void UpdatePlan();
    void UpdateEnabled();
    void JobProgressed(int row);
    void JobFinished();
    // Whether the report was written.
    bool SaveReportClick();

    std::unique_ptr<Ui::TConfigureDevicesForm> m_ui;
    TConfigureDevicesServices m_services;
    TBulkPreviewModel *m_preview = nullptr;
    TBulkConfigureJob *m_job = nullptr; // a child of the dialog, from Apply to the next SetDevices
    QList<TInfo> m_selected;
    QList<TInfo> m_answering;
    QList<TSiteDevice> m_remembered;
    QString m_inputError;
    bool m_hasChange = false;
    bool m_applied = false;
    bool m_reportSaved = false;
};
