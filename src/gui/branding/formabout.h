#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringView>
#include <QUrl>

#include <functional>

class QLabel;
class QWidget;

// The about box's own texts, in English; the box shows them in the window's language.
namespace AboutTexts {
// Formatted with the application's title, which this text does not show.
inline constexpr QStringView smyaboutformcaption = u" About ...";
inline constexpr QStringView smyaboutversion = u"Version ";
inline constexpr QStringView smyaboutokbuttoncaption = u"OK";
} // namespace AboutTexts

// What the about box reaches beyond itself. An empty member gets the program's own: the
// application's name as title, the default browser and an error box.
struct TFormAboutServices
{
    QString Title;
    std::function<bool(const QUrl &)> OpenUrl;
    std::function<void(QWidget *parent, const QString &text)> ShowError;
};

// The about box: icon, title, the version texts of the running program and the edition's links.
// It is built anew on every Execute and gone when Execute returns, so each opening shows the
// program as it is now.
class TFormAbout final
{
    Q_DECLARE_TR_FUNCTIONS(TFormAbout)

public:
    explicit TFormAbout(QWidget *owner, TFormAboutServices services = {});

    // Builds the box, shows it modally and destroys it; true once it has been closed.
    bool Execute();

private:
    void LinkMouseEnter(QLabel *label);
    void LinkMouseLeave(QLabel *label);
    void LinkClick(QLabel *label);

    QWidget *m_owner;
    TFormAboutServices m_services;
};
