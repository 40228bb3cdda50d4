/*
 * Puts History into the View menu and Site Report into the File menu, and keeps both in step with
 * the site controller. Each SiteChanged signal enables the two actions only while a site is open.
 * It also moves an open History dialog to the current site, or closes it when no site is open.
 * History is one modeless dialog, held in a QPointer and deleted on close, so the next trigger
 * makes a new one. The report is a modal dialog built afresh on each trigger from the remembered
 * site.
 */
#include "gui/site/sitepapers.h"

#include "gui/site/historydialog.h"
#include "gui/site/sitecontroller.h"

#include "core/branding/versioninfo.h"
#include "core/settings/techniciansetting.h"
#include "core/site/siteevents.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>

using namespace Qt::StringLiterals;

// The QObject parent is the main window, so this object and its actions are deleted with it.
TSitePapers::TSitePapers(TWindow window) : QObject(window.Window), m_window(std::move(window))
{
    m_actionHistory = new QAction(tr("&History"), this);
    m_actionHistory->setObjectName(u"ActionHistory"_s);
    m_actionHistory->setToolTip(tr("What was done at the site, newest first"));
    connect(m_actionHistory, &QAction::triggered, this, &TSitePapers::ActionHistoryExecute);
    QMenu *view = m_window.Site->ViewMenu();
    view->addSeparator()->setObjectName(u"SeparatorHistory"_s);
    view->addAction(m_actionHistory);

    m_actionReport = new QAction(tr("Site &Report..."), this);
    m_actionReport->setObjectName(u"ActionSiteReport"_s);
    m_actionReport->setToolTip(
        tr("The site's devices and what this visit changed, to print or save for the customer"));
    connect(m_actionReport, &QAction::triggered, this, &TSitePapers::ActionSiteReportExecute);
    m_window.FileMenu->insertAction(m_window.ReportBefore, m_actionReport);

    connect(m_window.Site, &TSiteController::SiteChanged, this, &TSitePapers::SiteChanged);
    // Run once here so both actions start disabled when no site is open yet.
    SiteChanged();
}

TSitePapers::~TSitePapers() = default;

void TSitePapers::SiteChanged()
{
    const bool open = m_window.Site->Remembered().IsOpen();
    m_actionHistory->setEnabled(open);
    m_actionReport->setEnabled(open);
    // m_history is a QPointer: it turns null once the dialog has closed and deleted itself.
    if (m_history) {
        if (open)
            m_history->SetSite(m_window.Site->Remembered().Site());
        else
            m_history->close();
    }
}

void TSitePapers::ActionHistoryExecute()
{
    if (!m_window.Site->Remembered().IsOpen())
        return;
    // Beside the window, not over it: it follows the site while the technician works on.
    if (!m_history) {
        m_history = new THistoryDialog(m_window.Window);
        // Deleted on close, which nulls the QPointer, so History opened again is built fresh on
        // the current site.
        m_history->setAttribute(Qt::WA_DeleteOnClose);
        m_history->SetSite(m_window.Site->Remembered().Site());
    }
    // An existing dialog is brought to the front instead of a second one being made.
    m_history->show();
    m_history->raise();
    m_history->activateWindow();
}

void TSitePapers::ActionSiteReportExecute()
{
    if (!m_window.Site->Remembered().IsOpen())
        return;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    TReportOptions options;
    const QString name = m_window.Site->SiteName();
    // A site with an empty name shows as "Own site" in the report header.
    options.SiteName = name.isEmpty() ? tr("Own site") : name;
    options.Technician = ReadTechnicianSetting(m_window.Title);
    options.ProgramVersion = TVersionInfo().FileVersion;
    options.Now = now;
    // The first day under "Changes since"; the user can pick another in the dialog.
    options.Since = VisitStart(now);
    options.SitePath = m_window.Site->Remembered().Path();
    // Services from SetReportServices are copied for each report; only a missing ShowError is
    // filled from the window, and the other empty members leave the dialog's own file and print
    // dialogs in use.
    TSiteReportServices services = m_reportServices;
    if (!services.ShowError)
        services.ShowError = m_window.ShowError;
    TSiteReportDialog dialog(m_window.Site->Remembered().Site(), options, std::move(services),
                             m_window.Window);
    dialog.exec();
}
