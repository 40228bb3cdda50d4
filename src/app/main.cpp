#include "gui/config/configform.h"
#include "gui/mainwindow/applicationtitle.h"
#include "gui/mainwindow/formmain.h"


#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The title names the window and the setting's key; other windows read it from here.
    QCoreApplication::setApplicationName(ApplicationTitle());

    TFormMain formMain;
    TConfigForm configForm(&formMain);
    formMain.SetConfigDialog([&configForm](TInfo &entry) { return configForm.Execute(entry); });

    formMain.show();
    return QApplication::exec();
}
