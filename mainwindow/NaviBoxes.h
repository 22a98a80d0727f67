// Filling one navigator box for one person: the fitted name line, the life-span line, the
// hint, the box colour, the colour-coding swatch and the mini picture, taken from the render
// cache where it holds the person; placeholders for missing parents; the stock silhouettes
// and the tilted frame behind a picture panel with several pictures.
#pragma once

#include "foundation/ColorUtils.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <memory>

class TNaviModel;
class TNaviRenderCache;
class TNaviSave;
class TPerson;

/// Where a box stands and how its texts are set.
struct TNaviBoxGeometry {
    QRect rect;
    int namePt = 9;
    int lifePt = 8;
    bool bold = false; ///< the centre box
    bool child = false;
    int tag = 0; ///< slot number, or child box number
};

/// What one box shows after filling. Sub-rectangles are in panel coordinates.
struct TNaviBox {
    bool shown = false; ///< drawn at all
    TPerson *person = nullptr;
    QString main;
    QString sub;
    QString hint;
    TWinColor colour = 0;
    bool hand = false; ///< hand cursor (a click does something)
    bool subVisible = false;
    bool picVisible = false;
    bool colVisible = false;
    TWinColor colourCode = 0;
    QImage pic;
    QRect rect, mainRect, subRect, picRect, colRect;
    int namePt = 9;
    int lifePt = 8;
    bool bold = false;
    bool child = false;
    int tag = 0;
    /// Width and font the name was fitted for (see TNaviSave::MainCaptionFit).
    QString fitKey;
};

/// The display options a fill reads (settings of section "Allgemein").
struct TNaviFillOptions {
    bool miniPics = true;
    bool givenNamesFirst = false;
    bool callNamesOnly = false;
};
TNaviFillOptions CurrentNaviFillOptions();

/// Whether a box without a person is shown as a placeholder: an empty father or mother box
/// whose child is shown, and the partner box; never an empty child or centre box.
bool IsNaviBoxShown(const TNaviModel &model, int tag, bool child);

/// Fills the box for the person (null: an empty box or placeholder). The partner picks the
/// family whose marriage the hint names. Texts and picture come from the cache entry of the
/// person when it holds them.
void FillNaviBox(TNaviBox &box, const TNaviBoxGeometry &geometry, TPerson *person, TPerson *partner,
                 const TNaviModel &model, const TNaviFillOptions &options, const TNaviRenderCache *cache);

/// A cache entry made from what the box shows now (hint as child-box or relative-box hint),
/// with the person's present relatives; null for a box without person.
std::unique_ptr<TNaviSave> MakeNaviSave(const TNaviBox &box);

/// The stock picture of a person without picture: male, female or neither (sex code; 0 counts
/// as neither), a head and shoulders on a light ground.
QImage NaviSilhouette(int sexCode);

/// Paints the tilted photo frame behind a picture panel: `panel` is the panel's rectangle
/// inside the image; frame colour `frame`, inside a shade darker than `panelColour`, outside
/// `background`, antialiased edges.
QImage DrawPictureStackFrame(const QSize &size, const QRect &panel, const QColor &frame,
                             const QColor &panelColour, const QColor &background);
