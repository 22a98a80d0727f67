// Sections "Tafel", "Ahnenposter" and "Stammposter" of the settings file held in
// memory: the look of charts and the choice of persons of the two posters.
#pragma once

#include <algorithm>

#include <QString>

#include "foundation/ColorUtils.h"

/// Section "Tafel", members in the order LoadSettings reads the keys. The chart
/// dialog keeps further keys of its own in the same section.
struct TChartSettings {
    bool TafelUeberschrift = true;
    bool TafelUeberschriftEigene = false;
    QString TafelUeberschriftText; ///< default: the language text "MyFamily"
    // The three percentages are held as factors (stored percent / 100).
    float GroesseUeberschrift = 1.0f;
    float TextVerkleinerAnteil = 0.1f;
    float PlatzZwischenRahmen = 1.0f;
    int LinienDicke = 8; ///< tenths of a point
    TWinColor LineColor = 0;
    bool LineColorLikeHeader = false;
    bool ChartLinesCompact = false;
    int ChartLinesUserDefinedValue = 0;
    int MindestRandAbstand = 20; ///< millimetres
    bool UseBackgroundPicture = false;
    bool BackgroundPictureProportional = false;
    /// Full path; a bare stored name is looked for in the chart pictures folder
    /// and becomes empty when the file is not there.
    QString BackgroundPictureName;
    bool BackgroundPictureBehindChart = false;
    bool BackgroundPictureCutOff = false;
    bool UseBackgroundColor = true;
    bool BackgroundColorGradient = true;
    TWinColor BackgroundColor1 = WinRGB(0xFF, 0xFF, 0xFF);
    TWinColor BackgroundColor2 = WinRGB(0xFF, 0xEF, 0xAF);
    bool RahmenMitBilder = true;
    int Tafelbilder = 0; ///< picture display; a negative stored value reads as 0
    bool BilderAusserhalbRahmen = true;
    bool BilderQuadratisch = true;
    bool BilderMitRand = true;
    bool NoChildrenMarker = true;
    bool Footer = false;
    bool FooterDate = true;
    bool FooterTime = false;
    bool FooterPersons = true;
    bool FooterGenerations = false;
    bool FooterAuthor = false;
    bool FooterFile = false;
    bool FooterProgram = false;
    bool UseDefaultPic = true;
    bool DefPicBgTransparent = true;
    // Standard pictures: full paths, bare names looked for in the profile pictures folder.
    QString MaleProfileFile;
    QString FemaleProfileFile;
    QString UnknownProfileFile;

    bool operator==(const TChartSettings &) const = default;
};

/// Ancestor poster styles; -1 is a style of the user's own.
namespace AncestorPosterStyle
{
constexpr int OwnStyle = -1;
constexpr int Classic = 0;
constexpr int CompleteKinship = 8;
} // namespace AncestorPosterStyle

/// Section "Ahnenposter".
struct TAncestorPosterSettings {
    int ATMaxAnzGen = 4;
    bool ATNichtAlleGen = false;
    bool ATPartner = false;
    bool ATPartnerPartner = false;
    bool ATGeschwister = false;
    bool ATGeschwisterPartner = false;
    bool ATGeschwisterKinder = false;
    int ATGwMaxAnzGen = 2;
    bool ATGwNichtAlleGen = false;
    bool ATProbandPartnerVorfahren = false;
    /// The style, read through ATStil ... ATStil5 and written as ATStil4.
    int ATStil = 0;
    bool ATStiefeltern = false;
    bool ATStiefgeschwister = false;
    bool ATMehrVorfahren = false;
    bool ATMehrNachkommen = false;
    bool ATAllePersonen = false;
    bool STMehrVorfahren = false;  ///< descendant poster option kept in this section
    bool STMehrNachkommen = false; ///< descendant poster option kept in this section

    /// Generations of the siblings' descendants: ATGwMaxAnzGen when limited, else -1 (all).
    /// Set by the load and by the options dialog; not stored.
    int SiblingDescendantGenerations = -1;

    void updateSiblingDescendantGenerations()
    {
        SiblingDescendantGenerations = ATGwNichtAlleGen ? ATGwMaxAnzGen : -1;
    }

    bool operator==(const TAncestorPosterSettings &) const = default;
};

/// Section "Stammposter" (also spelt "StammPoster"; names compare without case).
struct TDescendantPosterSettings {
    /// The style, read through STStil ... STStil3 and written as STStil2.
    int STStil = 1;
    int STMaxAnzGen = 4;
    bool STNichtAlleGen = false;
    bool STPartner = false;
    bool STPartnerPartner = false;
    bool STPartnerNFL = false;
    bool STProbandenGeschwister = false;
    int ZuDruckendeNF = 2; ///< lines followed: 0 male only, 1 same name, 2 all
    bool STAllePersonen = false;

    bool operator==(const TDescendantPosterSettings &) const = default;
};

/// Holds values read from the file within the ranges the options dialog allows, so that a
/// hand-edited value cannot divide by zero or index outside a list.
inline void ClampChartSettings(TChartSettings &t)
{
    t.GroesseUeberschrift = std::clamp(t.GroesseUeberschrift, 0.01f, 9.99f);
    t.TextVerkleinerAnteil = std::clamp(t.TextVerkleinerAnteil, 0.0f, 0.5f);
    t.PlatzZwischenRahmen = std::clamp(t.PlatzZwischenRahmen, 0.25f, 9.99f);
    t.LinienDicke = std::clamp(t.LinienDicke, 1, 999);
    t.ChartLinesUserDefinedValue = std::clamp(t.ChartLinesUserDefinedValue, 0, 9);
    t.MindestRandAbstand = std::clamp(t.MindestRandAbstand, 0, 200);
    t.Tafelbilder = std::max(t.Tafelbilder, 0);
}

inline void ClampAncestorPosterSettings(TAncestorPosterSettings &t)
{
    t.ATMaxAnzGen = std::clamp(t.ATMaxAnzGen, 2, 99);
    t.ATGwMaxAnzGen = std::clamp(t.ATGwMaxAnzGen, 1, 99);
    t.updateSiblingDescendantGenerations();
}

inline void ClampDescendantPosterSettings(TDescendantPosterSettings &t)
{
    t.STMaxAnzGen = std::clamp(t.STMaxAnzGen, 2, 99);
    t.ZuDruckendeNF = std::clamp(t.ZuDruckendeNF, 0, 2);
}
