#pragma once

#include "gui/site/historydialog.h"
#include "gui/site/sitereportdialog.h"

#include <QObject>
#include <QPointer>

class QAction;
class QMainWindow;
class QMenu;

class TSiteController;

// What the window shows of the open site's records: View > History and File > Site Report...
// Both are off while no site is open.
class TSitePapers final : public QObject
{
    Q_OBJECT

public:
    struct TWindow
    {
        QMainWindow *Window = nullptr;
        QMenu *FileMenu = nullptr;
        QAction *ReportBefore = nullptr; // Site Report... goes in before it
        TSiteController *Site = nullptr;
        QString Title;
        std::function<void(const QString &)> ShowError;
    };

    explicit TSitePapers(TWindow window);
    ~TSitePapers() override;

    void SetReportServices(TSiteReportServices services) { m_reportServices = std::move(services); }
    // The History dialog while it is open.
    THistoryDialog *History() const { return m_history; }

private:
    void SiteChanged();
    void ActionHistoryExecute();
    void ActionSiteReportExecute();

    TWindow m_window;
    TSiteReportServices m_reportServices;
    QAction *m_actionHistory = nullptr;
    QAction *m_actionReport = nullptr;
    QPointer<THistoryDialog> m_history;
};
