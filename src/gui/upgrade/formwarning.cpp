#include "gui/upgrade/formwarning.h"

#include "core/upgrade/firmwarewarning.h"
#include "gui/language/translations.h"
#include "ui_formwarning.h"

#include <QPainter>
#include <QSvgRenderer>

using namespace Qt::StringLiterals;

// The sign lives in the static GUI library, whose resource initialiser no code refers to.
// Outside any namespace, as the resource's initialiser is declared in the global one.
static void initUpgradeResources()
{
    Q_INIT_RESOURCE(upgrade);
}

namespace {

constexpr QSize FormSize{394, 135};
constexpr int FontPixels = 11;
constexpr int SignSize = 32;

QPixmap warningSign(qreal devicePixelRatio)
{
    QPixmap sign(QSize(SignSize, SignSize) * devicePixelRatio);
    sign.setDevicePixelRatio(devicePixelRatio);
    sign.fill(Qt::transparent);
    QSvgRenderer renderer(u":/upgrade/warning.svg"_s);
    QPainter painter(&sign);
    renderer.render(&painter, QRectF(0, 0, SignSize, SignSize));
    return sign;
}

} // namespace

TFormWarning::TFormWarning(QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TFormWarning>())
{
    initUpgradeResources();
    m_ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    QFont font = this->font();
    font.setPixelSize(FontPixels);
    setFont(font);

    // The text keeps its CR LF line ends elsewhere; a label breaks lines at LF alone.
    m_ui->Label1->setText(TCoreText::Translated(FirmwareWarningText()).remove(u'\r'));
    FitText();
    m_ui->Image1->setPixmap(warningSign(devicePixelRatioF()));

    connect(m_ui->Button1, &QPushButton::clicked, this, [this] { done(ResultYes); });
    connect(m_ui->Button2, &QPushButton::clicked, this, [this] { done(ResultNo); });
    // Return takes the focus first, so Enter on a dialog just opened means Return too.
    m_ui->Button2->setFocus();
}

TFormWarning::~TFormWarning() = default;

// The design size holds the text in the design font. A font with wider or taller letters grows
// the text's box to the right and down, and the form and its buttons with it, so that no line is
// cut off at either end.
void TFormWarning::FitText()
{
    QLabel *text = m_ui->Label1;
    const QSize need = text->sizeHint();
    const QSize grow(std::max(0, need.width() - text->width()),
                     std::max(0, need.height() - text->height()));
    text->resize(text->size() + grow);
    for (QWidget *button : {m_ui->Button1, m_ui->Button2})
        button->move(button->pos() + QPoint(grow.width(), grow.height()));
    setFixedSize(FormSize + grow);
}

void TFormWarning::reject()
{
    done(ResultNo);
}

bool TFormWarning::Confirm(QWidget *parent)
{
    TFormWarning warning(parent);
    return warning.exec() == ResultYes;
}
