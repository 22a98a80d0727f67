// One person frame of a chart: frame picture, photo, text lines, duplicate badge and the lines
// to its siblings, partners and parents.
#include "charts/ChartDrawing.h"

#include <cmath>
#include <queue>

#include <QFileInfo>
#include <QPainter>

#include "charts/ChartBoard.h"
#include "charts/ChartFrame.h"
#include "charts/ChartState.h"
#include "foundation/AppFolders.h"
#include "foundation/ImageUtils.h"
#include "foundation/PictureFiles.h"
#include "foundation/PictureGeometry.h"
#include "foundation/PlaceTexts.h"
#include "foundation/ui/CanvasUtils.h"
#include "localisation/Settings.h"
#include "model/MyData.h"
#include "model/NodeEquality.h"
#include "model/Person.h"
#include "model/PersonPictures.h"
#include "model/ProgramFiles.h"
#include "platform/EmfPaintDevice.h"

namespace
{
// Paints one person's box and the lines that tie it to its relatives. DrawPersonFrame works out a
// TFrameGeometry once and hands it to the drawing steps: frame picture, photo, sibling line,
// partner lines, duplicate badge, texts and parent lines. The order counts, because whether a
// photo was drawn and the two text factors decide where the lines start and turn. Frame pictures
// are prepared beforehand by LoadFramePicture, which paints their outside in a key colour that is
// left out when drawing. Numbers for duplicate persons, decoded photos and the Group mark on
// frames carry over from one box to the next.
int chartFrameDrawingCut(double v)
{
    return int(v);
}

// qRgb sets alpha to 255, which matches what pixel() returns for an RGB32 image. Where an ARGB32
// image is compared with this key, as in drawPhoto, the alpha byte has to be masked off first.
constexpr QRgb kMagenta = qRgb(0xFF, 0x00, 0xFF);

/// Fills the area of the start pixel's colour connected to it with magenta.
void floodFill(QImage &image, int x0, int y0)
{
    const QRgb from = image.pixel(x0, y0);
    // Without this exit a start pixel that is already magenta would loop forever: painting it
    // would not change its colour, so its neighbours would be queued again and again.
    if (from == kMagenta)
        return;
    // An explicit queue instead of recursion, so a large area cannot exhaust the call stack.
    // Pixels are painted when they are queued, not when they are taken out, so each one enters the
    // queue once. Diagonal neighbours do not count as connected.
    std::queue<QPoint> open;
    open.push({x0, y0});
    image.setPixel(x0, y0, kMagenta);
    while (!open.empty()) {
        const QPoint p = open.front();
        open.pop();
        for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            const QPoint q = p + d;
            if (image.valid(q) && image.pixel(q) == from) {
                image.setPixel(q, kMagenta);
                open.push(q);
            }
        }
    }
}

// person must not be null. A couple without a common family gives false; otherwise either a _NONE
// node or an NCHI of 0 in that family is enough.
bool noChildrenFamily(TPerson *person, TPerson *partner)
{
    const int f = person->GetFamilyIndexOfPartner(partner);
    const TMyData *node = f >= 0 ? person->GetFamily(f) : nullptr;
    return node && (node->FindChild("_NONE") || ContainsTagWithValue(node, "NCHI", QStringLiteral("0")));
}

/// True when a frame between positions lo and hi (exclusive) of the row has partners or children.
bool somethingBetween(const TArray *board, int row, int lo, int hi)
{
    // A negative position counts as nothing between, so the callers go on to draw the ordinary
    // couple or parent line instead of the bridged one.
    if (lo < 0)
        return false;
    for (int m = lo + 1; m < hi; ++m)
        if (const TRahmenData *f = board->GetFrame(row, m);
            f && (!f->Partners.empty() || !f->Children.empty()))
            return true;
    return false;
}
} // namespace

QString ProfileFileOf(int sex)
{
    // A stored name that was not found beside the program reads as empty: the shipped pictures
    // of men and women stand in for it.
    const TChartSettings &t = Settings().Tafel;
    if (sex == SexMale)
        return t.MaleProfileFile.isEmpty() ? QStringLiteral("08-man-medaillon.emf") : t.MaleProfileFile;
    if (sex == SexFemale)
        return t.FemaleProfileFile.isEmpty() ? QStringLiteral("08-woman-medaillon.emf") : t.FemaleProfileFile;
    return t.UnknownProfileFile;
}

// Tries the path as given, then just its file name in the program's ProfilePics folder, so a
// stored path such as D:/old/a.emf still finds ProfilePics/a.emf. An empty result means that
// neither exists.
QString ExistingProfileFile(const QString &file)
{
    if (file.isEmpty())
        return {};
    if (QFileInfo(file).isFile())
        return file;
    const QString shipped = GetProgramFilePath(QStringLiteral("ProfilePics/") + QFileInfo(file).fileName());
    return QFileInfo(shipped).isFile() ? shipped : QString();
}

TMyPicture TChartDrawing::LoadFramePicture(const QString &fileName)
{
    TMyPicture picture;
    bool loaded = false;
    if (!fileName.isEmpty() && QFileInfo(fileName).isFile()) {
        try {
            picture.LoadFromFile(fileName);
            loaded = true;
        } catch (const EInvalidGraphic &) {
        }
    }
    if (!loaded) {
        QImage white(400, 200, QImage::Format_RGB32);
        white.fill(Qt::white);
        picture.Assign(white);
        picture.Empty = 0;
        return picture;
    }
    if (picture.IsBitmap()) {
        // The outside of a drawn frame becomes magenta, which the drawing leaves out.
        QImage image(picture.Bitmap().size(), QImage::Format_RGB32);
        // Painting over white flattens transparent pixels, so a transparent outside counts as
        // white in the corner test below.
        image.fill(Qt::white);
        QPainter(&image).drawImage(0, 0, picture.Bitmap());
        // Read before any filling, since a fill may reach the centre and change it.
        const QRgb centre = image.pixel(image.width() / 2, image.height() / 2);
        for (const QPoint corner : {QPoint(0, 0), QPoint(image.width() - 1, 0), QPoint(0, image.height() - 1),
                                    QPoint(image.width() - 1, image.height() - 1)}) {
            const QRgb c = image.pixel(corner);
            // A corner is taken as outside when it is white or has the colour of the centre. Any
            // other corner colour is kept, as with a border that runs right into the corner.
            // Corners already reached by an earlier fill are magenta by now and normally fail this
            // test.
            if (c == centre || c == qRgb(255, 255, 255))
                floodFill(image, corner.x(), corner.y());
        }
        picture.Assign(image);
        // This flag sends the picture through DrawKeyedImage in drawFramePicture and tells
        // drawPhoto to keep magenta pixels untinted.
        picture.TransparentBitmap = 1;
    }
    return picture;
}

// Answers from flags in State without looking at any file, so those flags must be set before the
// lines are drawn. The partner and parent lines use it to judge whether a neighbouring box shows a
// default picture.
bool TChartDrawing::HasDefaultProfilePicture(const TPerson *person) const
{
    switch (person->GetSex()) {
    case SexMale:
        return State.HasDefaultPictureMale;
    case SexFemale:
        return State.HasDefaultPictureFemale;
    default:
        return State.HasDefaultPictureUnknown;
    }
}

void TChartDrawing::drawFramePicture(QPainter &canvas, const TFrameGeometry &g,
                                     const TMyPicture &picture) const
{
    if (picture.Empty)
        return;
    // D is the height of the photo band above the frame and U the amount by which the frame is
    // pulled up over it; both are 0 without a band.
    const int top = g.top + g.D - g.U;
    // The band is taken out of the box height, not added to it, so D appears in the top but not in
    // the bottom. With top 0, scale 0.5, picture height 400, D 60 and U 10 the picture runs from
    // 50 to 189, which is 140 pixels, or 200 less 60. The -1 is needed because a QRect made of two
    // points includes both.
    const QRect target(QPoint(g.left, top),
                       QPoint(chartFrameDrawingCut(g.scale * picture.GetWidth() + g.left + 0.5) - 1,
                              chartFrameDrawingCut(g.top + g.scale * picture.GetHeight() - g.U + 0.5) - 1));
    if (picture.TransparentBitmap)
        DrawKeyedImage(canvas, target, picture.Bitmap(), kMagenta);
    else
        picture.Draw(canvas, target);
}

// The cache key holds the file and the size but not the crop or colour settings, so these have to
// stay the same as long as m_photos is kept. A file that cannot be decoded is cached as a null
// image and is not read again.
QImage TChartDrawing::photo(const QString &file, int side)
{
    // Each photo is decoded once per chart at the size its frames need.
    const QString key = file + u'|' + QString::number(side);
    auto it = m_photos.constFind(key);
    if (it != m_photos.constEnd())
        return *it;
    QImage image = LoadPictureImage(file);
    if (!image.isNull()) {
        const TChartSettings &t = Settings().Tafel;
        if (t.BilderQuadratisch) {
            const int shorter = std::min(image.width(), image.height());
            // The longer side is cut to at most 1.1 times the shorter one, evenly at both ends. A
            // 600 x 400 photo keeps 440 columns starting at 80; a 420 x 400 photo is within the
            // limit and stays whole.
            const int keep = std::min(std::max(image.width(), image.height()), int(shorter * 1.1));
            const QRect crop = image.width() > image.height()
                                   ? QRect((image.width() - keep) / 2, 0, keep, image.height())
                                   : QRect(0, (image.height() - keep) / 2, image.width(), keep);
            image = image.copy(crop);
        }
        // Photos are only made smaller here; one that is already below the needed size keeps its
        // own pixels.
        if (image.width() > side || image.height() > side)
            image = image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        image = image.convertToFormat(QImage::Format_RGB32);
        if (t.Tafelbilder == 1)
            ConvertBitmapToGrayscale(image);
        else if (t.Tafelbilder == 2)
            ConvertBitmapToSepia(image);
    }
    m_photos.insert(key, image);
    return image;
}

// Returns true when a picture was painted. DrawPersonFrame stores the result in photoDrawn, and
// the line methods use it to find the upper edge of the box.
bool TChartDrawing::drawPhoto(QPainter &canvas, const TFrameGeometry &g, TPerson *person)
{
    const TChartSettings &t = Settings().Tafel;
    QString file;
    if (HasExistingPicture(person)) {
        const int primary = person->GetPrimaryPictureIndex();
        file = primary >= 0 ? person->GetMediaFilePath(primary) : QString();
    }
    const TMyPicture *profile = nullptr;
    bool transparent = false;
    // A default picture is used in two cases: the setting asks for it, or the person has a picture
    // path whose file is gone. In the second case it appears even with UseDefaultPic off. A person
    // without a picture and with the setting off leaves file empty and ends at the check below.
    if ((file.isEmpty() || !QFileInfo(file).isFile()) && (t.UseDefaultPic || !file.isEmpty())) {
        const int sex = person->GetSex();
        file = ExistingProfileFile(ProfileFileOf(sex));
        profile = sex == SexMale     ? &MaleProfilePicture
                  : sex == SexFemale ? &FemaleProfilePicture
                                     : &OtherProfilePicture;
        // The file serves as a test only; what gets drawn is the picture already loaded in the
        // member. Both must be there, otherwise the box stays without a photo.
        if (!file.isEmpty() && QFileInfo(file).isFile() && !profile->Empty)
            transparent = t.DefPicBgTransparent;
        else
            return false;
    }
    if (file.isEmpty())
        return false;
    QRect target;
    // Outside the frame the photo gets the full box width from the top edge down. Inside it gets a
    // square of side S that ends at BorderTop, where the text area begins: with BorderTop 400 and
    // S 360 it covers 40 to 400 before scaling.
    if (t.BilderAusserhalbRahmen)
        target =
            QRect(QPoint(g.left, g.top), QPoint(chartFrameDrawingCut(g.scale * g.FW + g.left),
                                                chartFrameDrawingCut(g.top + g.scale * (g.S - g.FW * PartnerLineOffset))));
    else
        target = QRect(
            QPoint(chartFrameDrawingCut(g.scale * State.BorderLeft + g.left), chartFrameDrawingCut(g.top + g.scale * (State.BorderTop - g.S))),
            QPoint(chartFrameDrawingCut(g.scale * (State.BorderLeft + g.S) + g.left), chartFrameDrawingCut(g.top + g.scale * State.BorderTop)));
    if (profile) {
        const QSize size(profile->GetWidth(), profile->GetHeight());
        const QRectF at = transparent ? QRectF(GetFittedGraphicRect(target, size)) : QRectF(target);
        // Metafiles have no pixels to recolour here and are drawn as they are, whatever the colour
        // setting; so are pixel pictures when neither grey nor sepia is chosen.
        if (profile->IsMetafile() || (t.Tafelbilder != 1 && t.Tafelbilder != 2)) {
            profile->Draw(canvas, at);
            return true;
        }
        // A default picture of pixels is turned grey or sepia like the photos; its see-through
        // parts (alpha or the magenta key) stay as they are.
        const QImage source = profile->Bitmap().convertToFormat(QImage::Format_ARGB32);
        // source must remain unchanged, because the loop below takes the original alpha and key
        // pixels from it. QImage copies its data on the first write, so the conversion does not
        // reach it.
        QImage image = source;
        if (t.Tafelbilder == 1)
            ConvertBitmapToGrayscale(image);
        else
            ConvertBitmapToSepia(image);
        // The loop reads and writes whole QRgb values, so the image must have four bytes per pixel
        // with alpha, whatever format the conversion left behind.
        image = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            const auto *from = reinterpret_cast<const QRgb *>(source.constScanLine(y));
            auto *to = reinterpret_cast<QRgb *>(image.scanLine(y));
            // Key pixels are copied back as they were, since a tinted magenta would no longer
            // match the key and would show up as a coloured area. The other pixels combine the
            // tinted colour with the original alpha.
            for (int x = 0; x < image.width(); ++x)
                to[x] = profile->TransparentBitmap && (from[x] & 0xFFFFFF) == (kMagenta & 0xFFFFFF)
                            ? from[x]
                            : (to[x] & 0xFFFFFF) | (from[x] & 0xFF000000u);
        }
        // A copy, because the member picture is shared by the boxes of all persons of that sex and
        // must stay untinted.
        TMyPicture tinted = *profile;
        tinted.Assign(image);
        tinted.TransparentBitmap = profile->TransparentBitmap;
        tinted.Draw(canvas, at);
        return true;
    }
    // The longer edge of the target is the size limit, so boxes of equal size share one cache
    // entry per file.
    const QImage image = photo(file, std::max(target.width(), target.height()));
    if (image.isNull())
        return false;
    DrawPicture(canvas, target.left(), target.top(), target.right(), target.bottom(), image, true,
                t.BilderMitRand);
    return true;
}

// Each frame draws its own short riser up to the sibling level. The horizontal bar across the
// siblings comes from the leftmost one alone, so it is painted once and not once per sibling.
void TChartDrawing::drawSiblingLine(QPainter &canvas, const TFrameGeometry &g, TRahmenData *frame) const
{
    if (frame->Siblings.empty() && frame->Parents.empty())
        return;
    const int c = g.centre(frame);
    // With parents above, the line ends at the top of the box, where the photo band lies. If the
    // band stayed empty the line has to be taken further to meet the frame itself.
    const int near = !g.parentsBelow && g.pictureBand && !g.photoDrawn ? g.upperNearWithoutPhoto()
                                                                       : g.parentSide(PartnerLineOffset);
    const int level = g.parentSide(PartnerTextFactor);
    canvas.drawLine(c, near, c, level);
    TRahmenData *right = frame->RightmostSibling();
    if (frame->LeftmostSibling() == frame && right && right != frame)
        canvas.drawLine(c, level, g.centre(right), level);
}

TChartDrawing::TCoupleTexts TChartDrawing::CoupleTexts(TPerson *person, TPerson *partner) const
{
    TCoupleTexts texts;
    const int f = person ? person->GetFamilyIndexOfPartner(partner) : -1;
    // Without a common family both texts stay empty, and drawPartnerLines then draws the line
    // without text.
    if (f < 0)
        return texts;
    if (person->IsMarriedTo(partner)) {
        texts.First = BuildMarriageText(person->GetMarriageDate(f), person->GetMarriagePlace(f));
        // The separating space is added only after an existing text, so a divorced couple without
        // date and place gets just the word in brackets.
        if (person->IsDivorcedFrom(partner))
            texts.First += (texts.First.isEmpty() ? QString() : QStringLiteral(" ")) + u'(' +
                           Settings().Textbausteine.geschieden + u')';
    } else {
        texts.First = Settings().Textbausteine.unverheiratet;
    }
    // Set even when the place turns out empty; DrawCoupleTexts then still puts the first text in
    // the upper half, at the same height as for other couples.
    texts.TwoLines = State.ShowsMarriageDate() && State.ShowsMarriagePlace();
    if (texts.TwoLines) {
        QString place = CleanPlaceText(person->GetMarriagePlace(f));
        if (Look.OrtstexteKuerzen)
            place = GetShortPlaceName(place);
        texts.Second = place.trimmed();
        if (texts.Second.isEmpty() && person->IsMarriedInFamily(f) && Look.UnbekanntesDatum)
            texts.Second = QStringLiteral("...");
    }
    return texts;
}

void TChartDrawing::DrawCoupleTexts(QPainter &canvas, int left, int top, int width, int height,
                                    const TCoupleTexts &texts) const
{
    SetFont(canvas, Look.FrameFont, ChartFontSize);
    if (!texts.Second.isEmpty() || texts.TwoLines) {
        const int half = height / 2;
        DrawFittedTextBand(canvas, left, top, width, half, 0, texts.First);
        DrawFittedTextBand(canvas, left, top + half, width, half, 0, texts.Second);
    } else {
        DrawFittedTextBand(canvas, left, top, width, height, 0, texts.First);
    }
}

void TChartDrawing::drawPartnerLines(QPainter &canvas, const TFrameGeometry &g, TArray *board,
                                     TRahmenData *frame) const
{
    const TChartSettings &t = Settings().Tafel;
    TPerson *person = frame->Person;
    for (std::size_t n = 0; n < frame->Partners.size(); ++n) {
        TRahmenData *p = frame->Partners[n];
        // Group is set to 1 on a frame once its partner lines are drawn for ancestor number 0, so
        // the second frame of a couple skips the line the first one has drawn. This needs the
        // groups to be 0 when drawing starts.
        if (!p || p->Group != 0 || !p->Person || p->Person->Mark <= 0)
            continue;
        const int i = board->IndexOfFrame(frame->Row, frame);
        const int j = board->IndexOfFrame(frame->Row, p);
        const int lo = std::min(i, j);
        const int hi = std::max(i, j);
        if (std::abs(i - j) != 1 && somethingBetween(board, frame->Row, lo, hi)) {
            // Partners apart: a bridged line through the frames' middle, drawn in the gaps.
            const int k = std::min(std::max(int(n), std::abs(i - j)) - 2, 7);
            const double h = k % 2 ? (k + 1) / 2 : k / 2;
            const double share = k % 2 ? 0.5 - h * 0.0625 : 0.5 + h * 0.0625;
            const int y = chartFrameDrawingCut((g.scale * g.FH - g.D) * share + (g.top + g.D - g.U) + 0.5);
            // Draws only from the right edge of one box to the left edge of the next, so the line
            // seems to pass behind the boxes. An empty position leaves out the gaps on both sides
            // of it.
            for (int m = lo; m < hi; ++m) {
                const TRahmenData *a = board->GetFrame(frame->Row, m);
                const TRahmenData *b = board->GetFrame(frame->Row, m + 1);
                if (a && b)
                    canvas.drawLine(chartFrameDrawingCut(g.scale * g.FW + a->X + 0.5), y, b->X, y);
            }
            continue;
        }
        const TCoupleTexts texts = CoupleTexts(person, p->Person);
        if (!texts.First.isEmpty() && p->Row == frame->Row) {
            const int x1 = g.innerLeft(frame);
            const int x2 = g.innerRight(p);
            const int a = g.childSide(0.9 * PartnerTextFactorTwoLines);
            const int b = g.childSide(PartnerLineOffset);
            const double e =
                g.scale * g.FW * PartnerTextFactorTwoLines * Settings().Tafel.PlatzZwischenRahmen;
            // Drawing the text needs the line colour, while the strokes below need the full pen
            // with its width and cap, so it is saved here and put back afterwards.
            const QPen pen = canvas.pen();
            canvas.setPen(g.lineColor);
            DrawCoupleTexts(canvas, chartFrameDrawingCut(e * 0.1 + std::min(x1, x2)), std::min(a, b),
                            chartFrameDrawingCut(std::abs(x1 - x2) - e * 0.2), std::abs(a - b), texts);
            canvas.setPen(pen);
        }
        const bool leftOfPartner = frame->X < p->X;
        const int from = leftOfPartner ? g.innerRight(frame) : g.innerLeft(frame);
        const int to = leftOfPartner ? g.innerLeft(p) : g.innerRight(p);
        const bool childAbove = g.parentsBelow;
        const int nearOwn = childAbove && g.pictureBand && !g.photoDrawn ? g.upperNearWithoutPhoto()
                                                                         : g.childSide(PartnerLineOffset);
        // photoDrawn speaks for this box only. Whether the partner's box shows a picture is
        // therefore worked out from the settings, the default picture flags and the partner's own
        // picture file, as that box may not be drawn yet.
        const bool partnerWithout =
            childAbove && g.pictureBand &&
            (!t.UseDefaultPic || !g.photoDrawn || !HasDefaultProfilePicture(p->Person)) &&
            !HasPrimaryPictureFile(p->Person);
        const int nearPartner = partnerWithout ? g.upperNearWithoutPhoto() : g.childSide(PartnerLineOffset);
        const int couple = g.childSide(PartnerTextFactorTwoLines);
        canvas.drawLine(from, nearOwn, from, couple);
        QPen pen = canvas.pen();
        if (t.NoChildrenMarker && person && noChildrenFamily(person, p->Person)) {
            // A couple recorded as childless gets a bar five times as thick. Only the horizontal
            // part is marked; the pen is reset before the stroke to the partner.
            QPen thick = pen;
            thick.setWidth(pen.width() * 5);
            canvas.setPen(thick);
        }
        canvas.drawLine(from, couple, to, couple);
        canvas.setPen(pen);
        canvas.drawLine(to, couple, to, nearPartner);
    }
}

void TChartDrawing::drawParentLines(QPainter &canvas, const TFrameGeometry &g, TArray *board,
                                    TRahmenData *frame) const
{
    TRahmenData *p1 = frame->Parents.empty() ? nullptr : frame->Parents[0];
    TRahmenData *p2 = frame->Parents.size() > 1 ? frame->Parents[1] : nullptr;
    // No line without a board or a usable first parent. A parent frame showing the same person, or
    // one whose Row is 0, is left out as well.
    if (!board || !p1 || !p1->Person || p1->Person == frame->Person || p1->Row == 0)
        return;
    const TChartSettings &t = Settings().Tafel;
    const double fw = g.scale * g.FW;
    const double tolerance = fw * t.ChartLinesUserDefinedValue;
    // Finds the x where the parents' line meets the sibling bar. A carrier above the bar gives its
    // own centre. Otherwise the middle is used: fw 100, lo 100 and hi 300 give 250, halfway
    // between the centres 150 and 350. If the carrier is further from it than the tolerance and
    // compact lines are off, the line joins at the outer child nearer to the carrier.
    auto span = [&](const TRahmenData *carrier, int lo, int hi, const TRahmenData *loFrame,
                    const TRahmenData *hiFrame) {
        if (carrier->X >= lo && carrier->X <= hi)
            return g.centre(carrier);
        const int mid = chartFrameDrawingCut((fw + lo + hi) * 0.5 + 0.5);
        if (std::abs(chartFrameDrawingCut(carrier->X - ((fw + lo + hi) * 0.5 + 0.5))) > tolerance && !t.ChartLinesCompact)
            return carrier->X < lo ? g.innerRight(loFrame) : g.innerLeft(hiFrame);
        return mid;
    };
    const int c = g.centre(frame);
    const int sibling = g.parentSide(PartnerTextFactor);
    const int couple = g.parentSide(1 - PartnerTextFactorTwoLines);
    QPoint at(c, sibling);
    if (p2) {
        // 1 is also the value of X for a frame not placed yet. The first common child replaces it
        // through the null test on loFrame, so the starting value never competes with real
        // positions.
        int lo = 1, hi = 1;
        const TRahmenData *loFrame = nullptr, *hiFrame = nullptr;
        for (const TRahmenData *child : p1->Children)
            if (child && p1->HasChild(child) && p2->HasChild(child)) {
                if (!loFrame || child->X < lo)
                    lo = child->X, loFrame = child;
                if (!hiFrame || child->X > hi)
                    hi = child->X, hiFrame = child;
            }
        const int a = chartFrameDrawingCut(fw * PartnerAttachOffset * 0.5 + std::min(p1->X, p2->X) + 0.5);
        const int b = chartFrameDrawingCut(std::max(p1->X, p2->X) - fw * PartnerAttachOffset * 0.5 + 0.5);
        // True when the couple's span a to b and the children's span lo to hi cross or one lies in
        // the other. The comparisons are strict, so spans that merely touch do not count.
        const bool overlap =
            (a < lo && lo < b) || (a < hi && hi < b) || (lo < a && a < hi) || (lo < b && b < hi);
        // With a single common child, or all at one x, there is no bar to join and the line starts
        // at this frame's own centre.
        if (lo != hi && loFrame && hiFrame) {
            int x;
            if (TRahmenData *carrier = CoupleLineFrame(p1, p2))
                x = span(carrier, lo, hi, loFrame, hiFrame);
            else if (overlap)
                x = chartFrameDrawingCut((fw + std::max(lo, a) + std::min(hi, b)) * 0.5 + 0.5);
            else if (t.ChartLinesCompact || b >= lo)
                x = !t.ChartLinesCompact && hi < a ? g.innerLeft(hiFrame) : chartFrameDrawingCut((fw + lo + hi) * 0.5 + 0.5);
            else
                x = g.innerRight(loFrame);
            at = QPoint(x, sibling);
        }
        const int i = board->IndexOfFrame(p1->Row, p2);
        const int j = board->IndexOfFrame(p1->Row, p1);
        // Other families stand between the parents, so their own line is a bridged one at frame
        // height with no bar to hang from. The children's line has to go up to one of the two
        // parents instead.
        if (std::abs(i - j) != 1 && somethingBetween(board, p1->Row, std::min(i, j), std::max(i, j))) {
            drawRiserToCarrier(canvas, g, board, frame, p1, p2);
            return;
        }
        int x;
        const int mn = std::min(p1->X, p2->X);
        const int mx = std::max(p1->X, p2->X);
        // Same formula as for the sibling bar, so when no carrier moves the lower end the line is
        // vertical. If the children lie wholly to one side, it starts near the parent on that
        // side; otherwise midway between the two.
        if (lo != 1 && hi != 1 && overlap)
            x = chartFrameDrawingCut((fw + std::max(lo, a) + std::min(hi, b)) * 0.5 + 0.5);
        else if (!t.ChartLinesCompact && hi < mn)
            x = chartFrameDrawingCut(fw * (2 * PartnerAttachOffset + 1) * 0.5 + mn + 0.5);
        else if (!t.ChartLinesCompact && mx < lo)
            x = chartFrameDrawingCut(fw * (1 - 2 * PartnerAttachOffset) * 0.5 + mx + 0.5);
        else
            x = chartFrameDrawingCut((fw + p1->X + p2->X) * 0.5 + 0.5);
        canvas.drawLine(at, QPoint(x, couple));
        return;
    }
    // One parent frame on the chart. The bar is shared only if the person has two known parents or
    // the parent has several children without a partner; otherwise the line starts at the frame's
    // own centre.
    if (frame->Person &&
        (frame->Person->CountParents() == 2 || p1->Person->CountOwnChildrenWithPartner(nullptr) > 1)) {
        int lo = 1, hi = 1;
        const TRahmenData *loFrame = nullptr, *hiFrame = nullptr;
        for (const TRahmenData *child : p1->Children)
            if (child && child->Parents.size() < 2) {
                if (!loFrame || child->X < lo)
                    lo = child->X, loFrame = child;
                if (!hiFrame || child->X > hi)
                    hi = child->X, hiFrame = child;
            }
        if (lo != hi && loFrame && hiFrame)
            at = QPoint(span(p1, lo, hi, loFrame, hiFrame), sibling);
    }
    const int pc = g.centre(p1);
    canvas.drawLine(at, QPoint(pc, couple));
    // With parents below, the line ends at the top of the parent's box, where its photo band would
    // be. If that band is empty, the end moves on by the band height scale * S to reach the frame.
    const bool without =
        !g.parentsBelow
            ? false
            : g.pictureBand && (!t.UseDefaultPic || !g.photoDrawn || !HasDefaultProfilePicture(p1->Person)) &&
                  !HasExistingPicture(p1->Person);
    const int near = without ? chartFrameDrawingCut(g.frameBottom + g.g * (1 - PartnerLineOffset) + g.scale * g.S + 0.5)
                             : g.parentSide(1 - PartnerLineOffset);
    canvas.drawLine(pc, couple, pc, near);
}

void TChartDrawing::drawRiserToCarrier(QPainter &canvas, const TFrameGeometry &g, const TArray *board,
                                       TRahmenData *frame, TRahmenData *p1, TRahmenData *p2) const
{
    // drawParentLines has checked the first parent only, so the same conditions are applied to the
    // second one here.
    if (!p2->Person || p2->Person == frame->Person || p2->Row == 0)
        return;
    // The parent frame that carries the couple's line; with other couples between the two a
    // parent of a single partner frame, else the parent nearer the middle of the siblings.
    TRahmenData *carrier = CoupleLineFrame(p2, p1);
    if (!carrier && board->HasPartnerBetween(p1, p2)) {
        const std::size_t n1 = p1->Partners.size(), n2 = p2->Partners.size();
        // A parent with one partner is the clearer end, since a line to it can mean no other
        // couple.
        if (n1 == 1 && n2 > 1)
            carrier = p1;
        else if (n2 == 1 && n1 > 1)
            carrier = p2;
        else {
            // With siblings from 100 to 500 the middle is 300; parents at 50 and 400 are 250 and
            // 100 away, so the second carries the line. A tie goes to p1.
            const int middle = (frame->SiblingsLeftX(0) + frame->SiblingsRightX(0)) / 2;
            carrier = std::abs(middle - p2->X) < std::abs(middle - p1->X) ? p2 : p1;
        }
    }
    // Nothing at all is drawn then, neither the bar section nor the riser.
    if (!carrier)
        return;
    const TRahmenData *other = carrier == p1 ? p2 : p1;
    const int sibling = g.parentSide(PartnerTextFactor);
    const int tc = g.centre(carrier);
    QPoint at(g.centre(frame), sibling);
    if (p2->Children.size() > 1) {
        int lo = 0, hi = 0;
        bool found = false;
        // The carrier may have children with other partners as well; only those of this couple may
        // stretch the bar, or the line would join in the wrong place.
        for (const TRahmenData *child : carrier->Children)
            if (child && carrier->ChildIndexWith(child, other) >= 0) {
                lo = found ? std::min(lo, child->X) : child->X;
                hi = found ? std::max(hi, child->X) : child->X;
                found = true;
            }
        if (found) {
            // A carrier above the bar gets a straight riser, any other starts from the middle.
            // With one child found lo equals hi, and the middle is that child's own centre.
            const QPoint along(lo < carrier->X && carrier->X < hi ? tc
                                                                  : chartFrameDrawingCut((g.scale * g.FW + lo + hi) * 0.5 + 0.5),
                               sibling);
            canvas.drawLine(at, along);
            at = along;
        }
    }
    const QPoint couple(tc, g.parentSide(1 - PartnerTextFactorTwoLines));
    canvas.drawLine(at, couple);
    canvas.drawLine(couple, QPoint(tc, g.parentSide(1 - PartnerLineOffset)));
}

void TChartDrawing::drawTexts(QPainter &canvas, const TFrameGeometry &g, TRahmenData *frame, int badge) const
{
    TPerson *person = frame->Person;
    const QList<int> &codes = State.DataFieldCodes;
    canvas.setPen(WinColorToQColor(State.FrameFontColor));
    int slot = 0;
    for (int i = 0; i < codes.size(); ++i) {
        int code = codes[i];
        if (code == 109 || code == 110)
            continue;
        // Codes outside this list take no slot, so the lines after them move up. A listed code
        // without text does keep its slot.
        const bool known = code == 172 || code == 102 || code == 101 || code == 105 || code == 115 ||
                           code == 201 || code == 103 || code == 104 || code == 113 || code == 114 ||
                           code == 202;
        if (!known)
            continue;
        int w = g.TW;
        if (badge > 0) {
            SetFont(canvas, Look.FrameFont, chartFrameDrawingCut(ChartFontSize * 0.75 + 0.5));
            // Must be the same radius formula as for the badge in DrawPersonFrame, or the
            // shortened lines would not match the circle.
            const int r = chartFrameDrawingCut(QFontMetricsF(canvas.font(), canvas.device()).height() * 0.75 + 0.5);
            if (g.TT + i * (g.TH / std::max<int>(1, codes.size())) < g.top + 2 * r &&
                2 * r > g.scale * State.BorderRight)
                w = chartFrameDrawingCut(g.scale * (g.FW - State.BorderLeft) - 2 * r);
        }
        // Exchanges the pair 102, 101 and no other order. The neighbours are read from the list,
        // which stays unchanged, so both halves of the exchange see the original codes.
        if (Look.GeburtsnameZuerst) {
            if (code == 102 && i + 1 < codes.size() && codes[i + 1] == 101)
                code = 101;
            else if (code == 101 && i > 0 && codes[i - 1] == 102)
                code = 102;
        }
        if (code == 202) {
            // -1 stands for no colour. The slot is counted all the same, so the lines below keep
            // their height. With a slot height of 20, slot 2 fills TT + 44 to TT + 55.
            if (person && person->ColourCode != -1) {
                const QPen pen = canvas.pen();
                canvas.setBrush(WinColorToQColor(TWinColor(person->ColourCode)));
                canvas.setPen(QPen(Qt::black, 1));
                const int h = g.TH / LineSlots();
                canvas.drawRect(QRect(QPoint(g.TL + 4, g.TT + h * slot + 4),
                                      QPoint(g.TL + w - 4, g.TT + h * (slot + 1) - 5)));
                canvas.setBrush(Qt::NoBrush);
                canvas.setPen(pen);
            }
            ++slot;
            continue;
        }
        QString text = person ? FrameLineText(code, person, false) : QString();
        const bool bold = code == 172 || code == 102 || code == 101;
        if (text.isEmpty() && (code == 101 || code == 102) && Look.UnbekanntesDatum)
            text = QStringLiteral("...");
        SetFont(canvas, Look.FrameFont, ChartFontSize, bold);
        if (!text.isEmpty()) {
            if (code == 102)
                DrawFittedNameLine(canvas, g.TL, g.TT, w, g.TH, slot, text);
            else
                DrawFittedTextLine(canvas, g.TL, g.TT, w, g.TH, slot, text, true);
        }
        ++slot;
    }
    SetFont(canvas, Look.FrameFont, ChartFontSize);
}

// frame must not be null, but its Person may be: the box is then drawn without photo, text and
// badge. With a null board the partner lines, parent lines and badge are left out, while the
// sibling line is still drawn.
void TChartDrawing::DrawPersonFrame(QPainter &canvas, int left, int top, qint64 ancestorNumber, TArray *board,
                                    bool parentsBelow, const TMyPicture &other, const TMyPicture &female,
                                    const TMyPicture &male, double scale, TRahmenData *frame)
{
    const TChartSettings &t = Settings().Tafel;
    TPerson *person = frame->Person;
    TFrameGeometry g;
    g.left = left;
    g.top = top;
    g.scale = scale;
    // Text area, gaps and line ends come from the male picture for every box, while
    // drawFramePicture scales each picture by its own size. The three pictures therefore need
    // equal dimensions for lines and borders to meet.
    g.FW = male.GetWidth();
    g.FH = male.GetHeight();
    g.S = g.FW - State.BorderLeft - State.BorderRight;
    g.g = scale * g.FW * t.PlatzZwischenRahmen;
    g.parentsBelow = parentsBelow;
    g.pictureBand = t.RahmenMitBilder && t.BilderAusserhalbRahmen;
    g.D = g.pictureBand ? chartFrameDrawingCut(scale * g.S) : 0;
    // A negative PictureOverlap switches the overlap off. Otherwise U is a small base plus a share
    // of the space above the photo: scale 0.5, BorderTop 400, S 360, overlap 1 and a base of 4
    // give 20 + 4 = 24.
    if (g.pictureBand && State.PictureOverlap >= 0) {
        g.U = chartFrameDrawingCut(scale * g.FW * PartnerLineOffset);
        g.U = chartFrameDrawingCut(scale * (State.BorderTop - g.S) * State.PictureOverlap + g.U);
    }
    g.frameBottom = chartFrameDrawingCut(top + scale * g.FH - g.U);
    g.TL = chartFrameDrawingCut(left + scale * State.BorderLeft);
    g.TT = chartFrameDrawingCut(top + scale * State.BorderTop - g.U);
    g.TW = chartFrameDrawingCut(scale * (g.FW - State.BorderLeft - State.BorderRight));
    g.TH = chartFrameDrawingCut(scale * (g.FH - State.BorderTop - State.BorderBottom));
    g.lineWidth = std::max(1, DecipointsToPixels(t.LinienDicke, Dpi));
    g.lineColor = t.LineColorLikeHeader ? WinColorToQColor(Look.HeaderColor) : WinColorToQColor(t.LineColor);

    SetFont(canvas, Look.FrameFont, ChartFontSize);
    // These two members are recomputed for every box and read by all the line methods, so they
    // must be set before the first line. The font has to be selected already, as its height is
    // measured next.
    PartnerTextFactor = 3 * PartnerLineOffset;
    const double h = QFontMetricsF(canvas.font(), canvas.device()).height();
    // Turns the text height into a share of the gap between rows: height 16 in a gap of 80 adds
    // 0.2. Without a gap only the offset is left, which avoids a division by zero.
    PartnerTextFactorTwoLines = g.g > 0 ? h / g.g + PartnerLineOffset : PartnerLineOffset;
    if (State.ShowsMarriageDate() && State.ShowsMarriagePlace())
        PartnerTextFactorTwoLines *= 2;

    const TMyPicture &picture = !person                         ? other
                                : person->GetSex() == SexMale   ? male
                                : person->GetSex() == SexFemale ? female
                                                                : other;
    canvas.setBrush(Qt::NoBrush);
    // Inside the frame the photo must lie on top of the frame picture, so that is drawn first. For
    // photos outside it is drawn after the photo, so the frame covers the part where the two
    // overlap.
    if (!t.BilderAusserhalbRahmen) {
        TFrameGeometry flat = g;
        flat.D = flat.U = 0;
        drawFramePicture(canvas, flat, picture);
    }
    if (t.RahmenMitBilder && person) {
        try {
            g.photoDrawn = drawPhoto(canvas, g, person);
        } catch (const std::exception &) {
            // A photo that fails must not end the chart; the box counts as having none, and the
            // lines are drawn to match.
            g.photoDrawn = false;
        }
    }
    if (t.BilderAusserhalbRahmen)
        drawFramePicture(canvas, g, picture);

    QPen pen(g.lineColor, g.lineWidth);
    // Flat ends stop exactly at the given points; Qt's default square cap would push thick lines
    // into the boxes.
    pen.setCapStyle(Qt::FlatCap);
    canvas.setPen(pen);
    drawSiblingLine(canvas, g, frame);
    if (board) {
        drawPartnerLines(canvas, g, board, frame);
        if (ancestorNumber == 0)
            frame->Group = 1;
    }
    int badge = 0;
    int direction = -1;
    if (board && person) {
        // The number is the person's position in the list plus 1, so all boxes of a person carry
        // the same one. A person enters the list at the first box drawn if Mark is above 1; the
        // third such person gets 3.
        badge = int(State.DrawnPersons.indexOf(person)) + 1;
        if (badge == 0 && person->Mark > 1) {
            State.DrawnPersons.append(person);
            badge = int(State.DrawnPersons.size());
        }
        // The arrow points from this box to another one of the same person; without one the
        // direction stays -1.
        if (badge > 0)
            if (const TRahmenData *twin = board->FindDuplicate(frame))
                direction =
                    GetLineAngleDegrees(frame->X, frame->Y, chartFrameDrawingCut(twin->X - scale * g.FW * 0.5), twin->Y);
    }
    drawTexts(canvas, g, frame, badge);
    if (badge > 0) {
        SetFont(canvas, Look.FrameFont, chartFrameDrawingCut(ChartFontSize * 0.75 + 0.5));
        const int r = chartFrameDrawingCut(QFontMetricsF(canvas.font(), canvas.device()).height() * 0.75 + 0.5);
        DrawNumberedArrowMarker(canvas, chartFrameDrawingCut(scale * g.FW + left - r), top + r, r, direction, badge,
                                std::max(1, g.lineWidth / 2));
        SetFont(canvas, Look.FrameFont, ChartFontSize);
    }
    // The texts changed the pen, and the parent lines need the line pen again.
    canvas.setPen(pen);
    drawParentLines(canvas, g, board, frame);
}
