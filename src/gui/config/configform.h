#pragma once

#include "core/devices/deviceinfo.h"

#include <QDialog>

#include <memory>

class TIPEdit;

namespace Ui {
class TConfigForm;
}

// The "Properties" dialog: one listed device's network settings, edited in place.
class TConfigForm final : public QDialog
{
    Q_OBJECT

public:
    // Modal results of Execute.
    static constexpr int ResultOk = 1;
    static constexpr int ResultCancel = 2;

    // What the port field shows for a device that reports no port.
    static constexpr int DefaultPort = 80;

    explicit TConfigForm(QWidget *parent = nullptr);
    ~TConfigForm() override;

    // Shows the entry's settings modally and, on OK, writes them back into the entry.
    // Returns ResultOk, or ResultCancel (also for the title-bar close) with the entry unchanged.
    int Execute(TInfo &entry);

    // The steps of Execute before and after the modal loop: the layout by the device's web
    // access and every control's value, then the controls written into the settings.
    void Fill(const TOptions &options);
    void WriteBack(TOptions &options);

private:
    void FormCreate();
    void ApplyLayout(qint32 webAccess);
    void DHCPChange();
    void HTTPAccessChange();
    void AccessTabStops();

    std::unique_ptr<Ui::TConfigForm> m_ui;
    TIPEdit *IPAddressEdit = nullptr;
    TIPEdit *SubnetMaskEdit = nullptr;
    TIPEdit *GatewayEdit = nullptr;
    TIPEdit *DNS1Edit = nullptr;
    TIPEdit *DNS2Edit = nullptr;
};
