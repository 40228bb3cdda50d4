/*
 * Turns label heights into the about box's geometry: a cursor walks down from the top, placing
 * each present text in the column and moving past its height and spacing, then places the
 * separator, the button and the client height below them.
 */
#include "gui/branding/aboutlayout.h"

namespace {

constexpr int FirstTop = 12;
constexpr int TitleSpacing = 10;
constexpr int VersionSpacing = 4;
constexpr int DescriptionSpacing = 24;
constexpr int TextSpacing = 6;
constexpr int SeparatorGap = 5;
constexpr int SeparatorHeight = 2;
constexpr int ButtonGap = 9;
constexpr int ButtonMargin = 6;

// The layout cursor and the placing of one text (AddAboutText).
class TAboutCursor
{
public:
    explicit TAboutCursor(int clientWidth) : m_clientWidth(clientWidth) {}

    int Top() const { return m_top; }
    void RaiseTo(int top) { m_top = qMax(m_top, top); }
    void Advance(int pixels) { m_top += pixels; }

    // An absent height places nothing and leaves the cursor where it is.
    QRect AddAboutText(const std::optional<int> &height, int spacing)
    {
        if (!height)
            return {};
        int width = AboutColumnWidth(m_clientWidth);
        if (AboutTextLeft + width > m_clientWidth)
            width = m_clientWidth - 6;
        const QRect placed(AboutTextLeft, m_top, width, *height);
        if (spacing != 0)
            m_top += *height + spacing;
        return placed;
    }

private:
    int m_clientWidth;
    int m_top = FirstTop;
};

} // namespace

int AboutDialogWidth(int pixelsPerInch)
{
    // Scaled from 440 and truncated before the 30 come off, so 100 pixels per inch give 428.
    return pixelsPerInch * 440 / 96 - 30;
}

int AboutColumnWidth(int clientWidth)
{
    return clientWidth - 70;
}

TAboutLayout LayoutAbout(const TAboutLayoutInput &input)
{
    TAboutLayout layout;
    layout.ClientWidth = AboutDialogWidth(input.PixelsPerInch);
    const int column = AboutColumnWidth(layout.ClientWidth);
    TAboutCursor cursor(layout.ClientWidth);

    // A title 30 high at top 12 leaves the cursor at 52, which RaiseTo lifts to 66 below the icon;
    // a 60-high title leaves it at 82.
    layout.Title = cursor.AddAboutText(input.Title, TitleSpacing);
    cursor.RaiseTo(AboutBelowIconTop);
    layout.Version = cursor.AddAboutText(input.Version, VersionSpacing);
    layout.Description = cursor.AddAboutText(input.Description, DescriptionSpacing);
    layout.Copyright = cursor.AddAboutText(input.Copyright, TextSpacing);
    layout.Link = cursor.AddAboutText(input.Link, TextSpacing);
    layout.Mail = cursor.AddAboutText(input.Mail, TextSpacing);

    cursor.Advance(SeparatorGap);
    layout.Separator = QRect(AboutTextLeft, cursor.Top(), column, SeparatorHeight);
    cursor.Advance(ButtonGap);

    // The button sits 6 from the right edge and the client ends 6 below it: a 75 x 23 button at
    // top 200 in a 410-wide client starts at x 329 and makes the height 229.
    layout.Button =
        QRect(QPoint(layout.ClientWidth - input.Button.width() - ButtonMargin, cursor.Top()),
              input.Button);
    layout.ClientHeight = layout.Button.bottom() + 1 + ButtonMargin;
    return layout;
}
