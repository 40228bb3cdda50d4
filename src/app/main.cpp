#include "core/settings/languagesetting.h"
#include "gui/config/configform.h"
#include "gui/language/translations.h"
#include "gui/mainwindow/applicationtitle.h"
#include "gui/mainwindow/formmain.h"
#include "gui/upgrade/upgradeform.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The title names the window and the setting's key; other windows read it from here.
    QCoreApplication::setApplicationName(ApplicationTitle());
    // Before any window: their texts are translated as they are made. A language chosen in
    // Options takes effect here, at the next start.
    InstallTranslations(ReadLanguageSetting(ApplicationTitle()));

    TFormMain formMain;
    // Only now: the window's constructor registers the icon resource.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/marivolen.svg")));
    TConfigForm configForm(&formMain);
    formMain.SetConfigDialog([&configForm](TInfo &entry) { return configForm.Execute(entry); });
    TUpgradeForm upgradeForm({}, &formMain);
    formMain.SetUpgradeDialog(
        [&upgradeForm](const TInfo &device) { return upgradeForm.Execute(device); });

    // The customer's site of the last visit; the first time, the user's own.
    formMain.OpenLastSite();
    formMain.show();
    return QApplication::exec();
}
