#pragma once

#include "core/config/devicereplacement.h"
#include "core/config/replacementrun.h"
#include "core/locator/locatorcommand.h"

#include <QDialog>
#include <QList>

#include <functional>
#include <memory>

namespace Ui {
class TReplaceDialog;
}

// Everything through which the dialog reaches beyond itself. An empty member gets the
// program's own: the locator worker and an error box. Tests hand in fakes.
struct TReplaceDialogServices
{
    TLocatorCommandFactory CreateCommand;
    std::function<void(const QString &)> ShowError;
    TReplacementRunOptions RunOptions;
    // The name the site's events of the replacement carry.
    QString Technician;
};

// "Replace with...": a remembered device that broke gets its successor. The dialog lists the
// answering devices of the old one's type, those the site does not remember first; the
// preview shows the settings the chosen one will get beside its current ones, or why it may
// not take the old one's place. Apply sends them by MAC, rescans and says "Replaced" (the site
// records it) or "Not confirmed" with what was seen instead.
class TReplaceDialog final : public QDialog
{
    Q_OBJECT

public:
    // `answering` is every device of the last scan; `sitePath` the window's site, which
    // records the replacement.
    TReplaceDialog(const TSiteDevice &old, const QList<TInfo> &answering, const QString &sitePath,
                   TReplaceDialogServices services = {}, QWidget *parent = nullptr);
    ~TReplaceDialog() override;

    // The MACs offered, in the order listed.
    QList<quint64> Candidates() const;
    // Chooses one of the candidates; false when it is not listed.
    bool SelectCandidate(quint64 mac);
    // The check of the chosen device: its plan, or why it may not be sent.
    const TReplacementCheck &Check() const { return m_check; }
    // Starts sending; false when Apply is refused.
    bool Apply();
    bool IsRunning() const;
    // Whether a run ended Replaced, so that the caller's list and site no longer hold what the
    // devices are.
    bool Replaced() const;
    QString StatusText() const;
    // The preview's rows as "Setting: now -> replacement".
    QStringList PreviewRows() const;

    // Escape and the close box do nothing while the settings are being sent and confirmed.
    void reject() override;

Q_SIGNALS:
    void ApplyFinished();

private:
    void CandidateChanged();
    void RunProgressed();
    void RunFinished();
    void UpdateEnabled();

    TSiteDevice m_old;
    QList<TInfo> m_answering;
    QString m_sitePath;
    std::unique_ptr<Ui::TReplaceDialog> m_ui;
    TReplaceDialogServices m_services;
    TReplacementCheck m_check;
    TReplacementRun *m_run = nullptr; // a child of the dialog, from Apply on
};
