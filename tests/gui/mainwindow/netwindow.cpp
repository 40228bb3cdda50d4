/*
 * Helpers for tests that run the window with the real locator worker. They check that the machine
 * sits only on the test network, build services that create a real worker per command with quiet
 * stubs elsewhere, and click a grid row.
 */
#include "netwindow.h"

#include "gui/mainwindow/formmain.h"

#include <QNetworkInterface>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

bool InsideTestNetwork()
{
    // The PC side of the test network has this one address; anything else is a real network.
    const QHostAddress pcSide(u"10.77.0.1"_s);
    bool found = false;
    // Any other non-loopback IPv4 address returns false at once; with none at all, found stays
    // false.
    for (const QHostAddress &address : QNetworkInterface::allAddresses()) {
        if (address.protocol() != QAbstractSocket::IPv4Protocol || address.isLoopback())
            continue;
        if (address != pcSide)
            return false;
        found = true;
    }
    return found;
}

TFormMainServices NetWindowServices(int sendWait)
{
    TFormMainServices services;
    // Each call creates a new worker with the same send wait, captured by value.
    services.CreateCommand = [sendWait] {
        auto *worker = new TLocatorThread();
        worker->SetSendWait(sendWait);
        return worker;
    };
    services.Edition = EditionForBuild(u"0"_s);
    services.Title = u"marivolen-test-net"_s;
    services.OpenUrl = [](const QUrl &) { return true; };
    services.RunProcess = [](const QString &, const QStringList &) {
        return std::optional<QString>();
    };
    services.ShowError = [](const QString &text) { QFAIL(qPrintable(text)); };
    return services;
}

void ClickDeviceRow(TFormMain &window, int row)
{
    auto *grid = window.findChild<QTableView *>(u"StringGrid"_s);
    // Column 0 of the row is used, so the row must already be in the model.
    const QRect cell = grid->visualRect(grid->model()->index(row, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}
