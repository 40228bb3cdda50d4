#pragma once

#include <QRect>
#include <QSize>

#include <optional>

// Where the about box puts its controls, worked out from the heights its labels take. Kept apart
// from the widgets so the arithmetic can be checked with any font and screen.

// The text column starts right of the 32 x 32 icon.
inline constexpr int AboutTextLeft = 60;
// The texts below the title start no higher than this, so they clear the icon.
inline constexpr int AboutBelowIconTop = 66;

// The dialog's width for the screen's pixels per inch: 410 at 96, 520 at 120.
int AboutDialogWidth(int pixelsPerInch);
// The width of the text column in a dialog of that client width.
int AboutColumnWidth(int clientWidth);

// The height each label takes at the column width; no value for an empty text, which is not
// placed and takes no space.
struct TAboutLayoutInput
{
    int PixelsPerInch = 96;
    std::optional<int> Title;
    std::optional<int> Version;
    std::optional<int> Description;
    std::optional<int> Copyright;
    std::optional<int> Link;
    std::optional<int> Mail;
    QSize Button;
};

struct TAboutLayout
{
    int ClientWidth = 0;
    // An empty text has an empty rectangle.
    QRect Title;
    QRect Version;
    QRect Description;
    QRect Copyright;
    QRect Link;
    QRect Mail;
    QRect Separator;
    QRect Button;
    int ClientHeight = 0;
};

TAboutLayout LayoutAbout(const TAboutLayoutInput &input);
