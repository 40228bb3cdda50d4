#include "app/applicationtitle.h"
#include "app/errorbox.h"
#include "app/formmain.h"
#include "config/configform.h"

#include "branding/messagetable.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The title names the window and the setting's key; other windows read it from here.
    QCoreApplication::setApplicationName(ApplicationTitle());

    TFormMain formMain;
    InstallDeviceErrorBox(&formMain);
    TConfigForm configForm(&formMain);
    formMain.SetConfigDialog([&configForm](TInfo &entry) { return configForm.Execute(entry); });

    formMain.show();
    const int result = QApplication::exec();
    SetDeviceErrorPresenter({});
    return result;
}
