// Drawing a chart onto its canvas: each person frame with its frame picture, photo, text lines,
// duplicate badge and the lines that start at it (to siblings, partners and parents); the text
// fitting that keeps the frame texts inside their frames; the title and the footer line.
// Lengths are device pixels of the reference device the chart is recorded for.
#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>

#include "charts/ChartFrame.h"
#include "charts/MyPicture.h"
#include "foundation/ColorUtils.h"

class QPainter;
class TArray;
class TChartState;
class TPerson;
class TRahmenData;

/// What the drawing takes from the chart dialog: fonts, colours and the text options.
struct TChartLook {
    QString FrameFont = QStringLiteral("Times New Roman");
    QString HeaderFont = QStringLiteral("Times New Roman");
    TWinColor HeaderColor = 0;
    bool NurErsterVorname = true;
    bool OrtstexteKuerzen = true;
    bool NurJahreszahlen = false;
    bool AlternativKirchdatum = false;
    bool UnbekanntesDatum = true;
    bool TitelInklusive = true;
    bool GeburtsnameZuerst = false;
};

/// The default profile picture's file: the file itself when it exists, else the file of that
/// name among the program's shipped profile pictures; empty when neither exists.
QString ExistingProfileFile(const QString &file);
/// The default profile picture named for a sex (1 male, 2 female, else unknown).
QString ProfileFileOf(int sex);

class TChartDrawing
{
public:
    TChartDrawing(TChartState &state, const TChartLook &look, int dpi);

    TChartState &State;
    TChartLook Look;
    int Dpi;
    /// Frame font size of the chart being built (points).
    int ChartFontSize = 10;
    static constexpr double PartnerLineOffset = 0.05;
    static constexpr double PartnerAttachOffset = 0.15;
    double PartnerTextFactor = 0.15;
    double PartnerTextFactorTwoLines = 0.15;
    /// Default profile pictures of the chart, by sex (male, female, other).
    TMyPicture MaleProfilePicture, FemaleProfilePicture, OtherProfilePicture;

    // ---- fonts and text
    void SetFont(QPainter &canvas, const QString &family, int points, bool bold = false,
                 bool underline = false) const;
    /// One text fitted into its place: line slot index of slots equal slots (inSlots), or
    /// centred in band index of the given height; shrunk down to 2 points, then shortened.
    void DrawFittedTextLine(QPainter &canvas, int left, int top, int width, int height, int index,
                            const QString &text, bool inSlots) const;
    void DrawFittedTextBand(QPainter &canvas, int left, int top, int width, int height, int index,
                            const QString &text) const
    {
        DrawFittedTextLine(canvas, left, top, width, height, index, text, false);
    }
    /// The given-names line: the part between "_" underlined, shrunk without limit.
    void DrawFittedNameLine(QPainter &canvas, int left, int top, int width, int height, int index,
                            const QString &text) const;
    /// The font size at which nearly all frame texts of the persons with frames fit innerWidth
    /// (the widest tenth may be shrunk one by one); lineHeight becomes the line's height.
    int FitFrameFontSize(QPainter &canvas, int innerWidth, int &lineHeight) const;
    /// Number of text lines of a frame: the data items less marriage date and place, at least 1.
    int LineSlots() const;

    // ---- texts
    QString FrameLineText(int code, TPerson *person, bool measuring) const;
    QString BuildMarriageText(const QString &date, const QString &place) const;
    /// The texts on a couple's line: the marriage (date and place as set, or the "unmarried"
    /// text, with the divorce) and, when date and place are both shown, the place on a line of
    /// its own. Both empty when the two have no family together.
    struct TCoupleTexts {
        QString First, Second;
        bool TwoLines = false;
    };
    TCoupleTexts CoupleTexts(TPerson *person, TPerson *partner) const;
    /// Draws the couple texts fitted into the band: on one line, or in its two halves.
    void DrawCoupleTexts(QPainter &canvas, int left, int top, int width, int height,
                         const TCoupleTexts &texts) const;
    QString BuildChartTitle(const QString &text, TPerson *person, bool withSiblings, bool withPartner) const;
    /// The footer line's text (date, time, persons, generations, author, file, program).
    QString FooterText(int personCount, int generationCount, int frameCount) const;
    void DrawChartFooter(QPainter &canvas, int personCount, int generationCount, int frameCount) const;

    // ---- frames
    void DrawPersonFrame(QPainter &canvas, int left, int top, qint64 ancestorNumber, TArray *board,
                         bool parentsBelow, const TMyPicture &other, const TMyPicture &female,
                         const TMyPicture &male, double scale, TRahmenData *frame);
    /// Loads the default profile pictures of the three sexes (empty when a file is missing or
    /// unreadable) and notes in the state which were loaded.
    void LoadDefaultProfilePictures();
    /// True when the default profile picture of the person's sex was loaded.
    bool HasDefaultProfilePicture(const TPerson *person) const;
    /// Loads a frame picture; a missing or unreadable file gives a white 400 x 200 picture.
    static TMyPicture LoadFramePicture(const QString &fileName);

private:
    struct TFrameGeometry;
    void drawFramePicture(QPainter &canvas, const TFrameGeometry &g, const TMyPicture &picture) const;
    bool drawPhoto(QPainter &canvas, const TFrameGeometry &g, TPerson *person);
    void drawSiblingLine(QPainter &canvas, const TFrameGeometry &g, TRahmenData *frame) const;
    void drawPartnerLines(QPainter &canvas, const TFrameGeometry &g, TArray *board, TRahmenData *frame) const;
    void drawParentLines(QPainter &canvas, const TFrameGeometry &g, TArray *board, TRahmenData *frame) const;
    /// The riser of a child whose two parent frames stand apart: up to the parent that carries
    /// the couple's child line.
    void drawRiserToCarrier(QPainter &canvas, const TFrameGeometry &g, const TArray *board, TRahmenData *frame,
                            TRahmenData *p1, TRahmenData *p2) const;
    void drawTexts(QPainter &canvas, const TFrameGeometry &g, TRahmenData *frame, int badge) const;
    QString dateLine(TPerson *p, bool death, bool measuring) const;
    QString placeLine(TPerson *p, bool death) const;
    QString surnameText(TPerson *p, bool withNumber) const;
    QString givenNamesText(TPerson *p, bool marked) const;
    QImage photo(const QString &file, int side);
    QHash<QString, QImage> m_photos;
};

/// Sizes of one frame while it is drawn (device pixels; levels cut toward zero).
struct TChartDrawing::TFrameGeometry {
    int left = 0, top = 0;
    double scale = 1;
    int FW = 0, FH = 0, S = 0;
    double g = 0;
    int D = 0, U = 0;
    int frameBottom = 0;
    int TL = 0, TT = 0, TW = 0, TH = 0;
    bool parentsBelow = false;
    bool photoDrawn = false;
    int lineWidth = 1;
    QColor lineColor;
    bool pictureBand = false; ///< pictures stand in a band above the frames

    int centre(const TRahmenData *f) const { return int(scale * FW * 0.5 + f->X + 0.5); }
    int innerLeft(const TRahmenData *f) const
    {
        return int(scale * FW * (1 - PartnerAttachOffset) * 0.5 + f->X + 0.5);
    }
    int innerRight(const TRahmenData *f) const
    {
        return int(scale * FW * (1 + PartnerAttachOffset) * 0.5 + f->X + 0.5);
    }
    int lower(double f) const { return int(frameBottom + g * f + 0.5); }
    int upper(double f) const { return int(top - g * f + 0.5); }
    /// A level on the parent side or on the child side.
    int parentSide(double f) const { return parentsBelow ? lower(f) : upper(f); }
    int childSide(double f) const { return parentsBelow ? upper(f) : lower(f); }
    /// The near level where the upper edge ends at the frame picture (no photo in the band).
    int upperNearWithoutPhoto() const { return int(top + scale * (S - FW * PartnerLineOffset) + 0.5); }
};
