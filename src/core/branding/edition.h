#pragma once

#include <QString>
#include <QtGlobal>

// What the edition decides: the locator family code, the optional actions and the links.
struct TEditionSettings
{
    quint16 LocatorFamily = 0;
    bool DropbearEnabled = false;
    bool MacLabelEnabled = false;
    bool UpdateEnabled = false;
    bool FirmwareWarning = false;
    QString BrandLink;
    QString BrandMail;

    bool operator==(const TEditionSettings &) const = default;
};

// The family code of the default edition, also used when the build matches no edition.
inline constexpr quint16 DefaultLocatorFamily = 0x1325;

// The settings of the running program. Written before any worker thread starts, read-only after.
const TEditionSettings &Edition();

// The edition a build text selects: "0", "1" or "2", compared exactly; any other text gets
// the default family with every option off and no links.
TEditionSettings EditionForBuild(const QString &build);

// The name of the edition whose devices carry this family code, for messages: "default",
// "Korvane", "Daverin", or the code itself.
QString EditionNameForFamily(quint16 family);

// Chooses the edition from the build number of the running program's version block. Must run
// before any worker thread exists.
void InitBranding();
// The same for another executable file.
void InitBranding(const QString &exePath);

// Replaces the settings outright, for start-up code that already knows them and for tests.
// Same rule as InitBranding: never while a worker thread runs.
void SetEdition(const TEditionSettings &settings);
