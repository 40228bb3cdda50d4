/*
 * Builds the about dialog anew on each Execute: it creates the labels, measures each one's height
 * at the column width, hands the heights to LayoutAbout and places the widgets at the rectangles
 * returned, then centres and runs the dialog modally. Link labels are TAboutLink widgets whose
 * signals underline them and open their text as a URL through the services, which the constructor
 * fills with defaults where left empty.
 */
#include "gui/branding/formabout.h"

#include "gui/branding/aboutlayout.h"
#include "gui/branding/aboutlink.h"
#include "gui/mainwindow/errorbox.h"

#include "core/branding/edition.h"
#include "core/branding/versioninfo.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFrame>
#include <QPushButton>
#include <QScreen>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

constexpr int IconLeft = 13;
constexpr int IconTop = 13;
constexpr int IconSize = 32;
constexpr int TitlePointSize = 22;

// Every text is shown as written: no rich text, and an ampersand is no accelerator.
QLabel *AddLabel(QLabel *label, const QString &objectName, const QString &text)
{
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setText(text);
    // An empty text hides its label, and HeightAt then reports no height, so the layout leaves no
    // room for it.
    label->setVisible(!text.isEmpty());
    return label;
}

std::optional<int> HeightAt(const QLabel *label, int width)
{
    if (label->text().isEmpty())
        return std::nullopt;
    // Word wrap, set in AddLabel, makes this height depend on the width given.
    return label->heightForWidth(width);
}

void Place(QWidget *widget, const QRect &rect)
{
    // A null rectangle, given for an absent text, leaves the hidden label unplaced.
    if (!rect.isNull())
        widget->setGeometry(rect);
}

int ScreenPixelsPerInch(const QWidget *owner)
{
    const QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    // Without any screen 96 is assumed, giving a 410-pixel wide box.
    return screen ? qRound(screen->logicalDotsPerInch()) : 96;
}

} // namespace

TFormAbout::TFormAbout(QWidget *owner, TFormAboutServices services)
    : m_owner(owner), m_services(std::move(services))
{
    if (m_services.Title.isEmpty())
        m_services.Title = QCoreApplication::applicationName();
    if (!m_services.OpenUrl)
        m_services.OpenUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    if (!m_services.ShowError)
        m_services.ShowError = ShowErrorBox;
}

bool TFormAbout::Execute()
{
    // Parented only so that the window system keeps it above the opener; it dies here.
    const auto dialog = std::make_unique<QDialog>(m_owner);
    dialog->setObjectName(u"FormAbout"_s);
    // A %s in the translated caption becomes the title.
    dialog->setWindowTitle(tr(" About ...").replace(u"%s"_s, m_services.Title));

    const TVersionInfo version;
    const TEditionSettings &edition = Edition();

    auto *title = AddLabel(new QLabel(dialog.get()), u"TitleLabel"_s, m_services.Title);
    // Arial is asked for with sans serif as the fallback style hint.
    QFont titleFont(u"Arial"_s, TitlePointSize, QFont::Bold);
    titleFont.setStyleHint(QFont::SansSerif);
    title->setFont(titleFont);

    auto *icon = new QLabel(dialog.get());
    icon->setObjectName(u"Icon"_s);
    icon->setScaledContents(true);
    icon->setPixmap(QApplication::windowIcon().pixmap(IconSize, IconSize));
    icon->setGeometry(IconLeft, IconTop, IconSize, IconSize);

    auto *versionLabel =
        AddLabel(new QLabel(dialog.get()), u"VersionLabel"_s, tr("Version ") + version.FileVersion);
    QFont bold = versionLabel->font();
    bold.setBold(true);
    versionLabel->setFont(bold);
    auto *description =
        AddLabel(new QLabel(dialog.get()), u"DescriptionLabel"_s, version.FileDescription);
    auto *copyright =
        AddLabel(new QLabel(dialog.get()), u"CopyrightLabel"_s, version.LegalCopyright);

    // Both links are built alike: blue text, a pointing hand and their signals bound to the
    // handlers, with the link as context so the connections end with it.
    QLabel *links[2] = {};
    const std::pair<QString, QString> linkTexts[2] = {{u"LinkLabel"_s, edition.BrandLink},
                                                      {u"MailLabel"_s, edition.BrandMail}};
    for (int i = 0; i < 2; ++i) {
        auto *link = new TAboutLink(dialog.get());
        AddLabel(link, linkTexts[i].first, linkTexts[i].second);
        QPalette palette = link->palette();
        palette.setColor(QPalette::WindowText, Qt::blue);
        link->setPalette(palette);
        link->setCursor(Qt::PointingHandCursor);
        QObject::connect(link, &TAboutLink::MouseEntered, link,
                         [this, link] { LinkMouseEnter(link); });
        QObject::connect(link, &TAboutLink::MouseLeft, link,
                         [this, link] { LinkMouseLeave(link); });
        QObject::connect(link, &TAboutLink::Clicked, link, [this, link] { LinkClick(link); });
        links[i] = link;
    }

    auto *separator = new QFrame(dialog.get());
    separator->setObjectName(u"Separator"_s);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);

    auto *ok = new QPushButton(tr("OK"), dialog.get());
    ok->setObjectName(u"OkButton"_s);
    ok->setDefault(true);
    // Enter presses the default button; Escape rejects, which closes the box just the same.
    QObject::connect(ok, &QPushButton::clicked, dialog.get(), &QDialog::accept);

    TAboutLayoutInput input;
    input.PixelsPerInch = ScreenPixelsPerInch(m_owner);
    // Heights are measured at the column width LayoutAbout will derive from the same pixels per
    // inch, so each text fits the rectangle it gets.
    const int column = AboutColumnWidth(AboutDialogWidth(input.PixelsPerInch));
    input.Title = HeightAt(title, column);
    input.Version = HeightAt(versionLabel, column);
    input.Description = HeightAt(description, column);
    input.Copyright = HeightAt(copyright, column);
    input.Link = HeightAt(links[0], column);
    input.Mail = HeightAt(links[1], column);
    input.Button = ok->sizeHint();
    const TAboutLayout layout = LayoutAbout(input);

    Place(title, layout.Title);
    Place(versionLabel, layout.Version);
    Place(description, layout.Description);
    Place(copyright, layout.Copyright);
    Place(links[0], layout.Link);
    Place(links[1], layout.Mail);
    separator->setGeometry(layout.Separator);
    ok->setGeometry(layout.Button);

    // The size is fixed, since the layout is worked out once and not again on resize.
    dialog->setFixedSize(layout.ClientWidth, layout.ClientHeight);
    // Centred on the available area of the owner's screen, or of the primary screen when there is
    // no owner.
    if (const QScreen *screen = m_owner ? m_owner->screen() : QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), dialog->size());
        frame.moveCenter(screen->availableGeometry().center());
        dialog->move(frame.topLeft());
    }
    ok->setFocus();
    dialog->exec();
    // True whether the box was accepted or rejected; the result of exec is not used.
    return true;
}

void TFormAbout::LinkMouseEnter(QLabel *label)
{
    QFont font = label->font();
    // Only the underline changes, on hover and on focus alike.
    font.setUnderline(true);
    label->setFont(font);
}

void TFormAbout::LinkMouseLeave(QLabel *label)
{
    QFont font = label->font();
    font.setUnderline(false);
    label->setFont(font);
}

void TFormAbout::LinkClick(QLabel *label)
{
    // The label's text is the URL as written; when OpenUrl reports failure, ShowError names it
    // over the label's window.
    if (!m_services.OpenUrl(QUrl(label->text())))
        m_services.ShowError(label->window(),
                             tr("Could not open %1 in the web browser.").arg(label->text()));
}
