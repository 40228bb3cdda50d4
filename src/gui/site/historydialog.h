#pragma once

#include "core/site/site.h"

#include <QDialog>

#include <memory>

namespace Ui {
class THistoryDialog;
}

// View > History: what was done at the site, newest first, for every device or for one. The
// caller hands in the site again whenever it changed; the chosen device stays chosen.
class THistoryDialog final : public QDialog
{
    Q_OBJECT

public:
    enum Column
    {
        ColumnTime,
        ColumnTechnician,
        ColumnDevice,
        ColumnKind,
        ColumnSummary,
    };

    explicit THistoryDialog(QWidget *parent = nullptr);
    ~THistoryDialog() override;

    void SetSite(const TSite &site);
    // The MAC of the device shown; 0 for all devices.
    quint64 Device() const;
    void SetDevice(quint64 mac);

private:
    void FillDevices();
    void FillEvents();

    std::unique_ptr<Ui::THistoryDialog> m_ui;
    TSite m_site;
};
