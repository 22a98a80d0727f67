/*
 * Works out what a navigator box shows and where its parts lie, and draws the stock pictures that
 * go with it. A fill takes geometry, person and options, reserves room for swatch and picture
 * first, and fits the name into the width that is left. Texts and pictures come from the render
 * cache when an entry holds them and are computed otherwise; a filled box can in turn be made into
 * a new entry. Options are read from the settings separately and passed in, so one set can serve
 * many boxes.
 */
#include "mainwindow/NaviBoxes.h"

#include "foundation/MediaThumbnails.h"
#include "foundation/TextUtils.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "mainwindow/NaviModel.h"
#include "mainwindow/NaviRenderCache.h"
#include "model/NameFormat.h"
#include "model/Person.h"
#include "model/PersonDisplayTexts.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

TNaviFillOptions CurrentNaviFillOptions()
{
    const TGeneralSettings &s = Settings().Allgemein;
    TNaviFillOptions o;
    o.miniPics = s.NaviShowMiniPics;
    o.givenNamesFirst = s.VornamenZuerstImNavigator;
    o.callNamesOnly = s.NurRufnamenImNavigator;
    return o;
}

bool IsNaviBoxShown(const TNaviModel &model, int tag, bool child)
{
    // The tag is checked first because the slots are read by index below.
    if (tag < 0 || tag >= model.NaviPersons.size())
        return false;
    if (model.NaviPersons.at(tag))
        return true;
    if (child)
        return false;
    if (tag == 0)
        return true;
    if (tag == 1)
        return false;
    // An ancestor placeholder needs a person in the slot it descends to. Tag 5 is shown when slot
    // 2 is filled; tags 2 and 3 both depend on slot 1, the centre.
    return model.NaviPersons.at(tag / 2) != nullptr;
}

namespace
{
constexpr int kColWidth = 10;

QFont boxFont(int pt, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    // QFont accepts only point sizes above zero, so a size scaled down to nothing becomes 1.
    font.setPointSize(std::max(1, pt));
    font.setBold(bold);
    return font;
}

QImage loadMiniPicture(const TPerson *person, const QSize &size)
{
    // Each failure on the way, be it no picture, no room, no path or an unreadable file, ends at
    // the silhouette, so a person's box gets an image in every case.
    const int index = person->GetPrimaryPictureIndex();
    if (index >= 0 && !size.isEmpty()) {
        const QString path = person->GetMediaFilePath(index);
        if (!path.isEmpty()) {
            QImage picture;
            if (LoadMediaThumbnailImage(picture, path, size.width(), size.height(), true, Qt::white, true) &&
                !picture.isNull())
                return picture.convertToFormat(QImage::Format_RGB32);
        }
    }
    return NaviSilhouette(person->GetSex());
}
} // namespace

void FillNaviBox(TNaviBox &box, const TNaviBoxGeometry &g, TPerson *person, TPerson *partner,
                 const TNaviModel &model, const TNaviFillOptions &options, const TNaviRenderCache *cache)
{
    // Starts from a blank box, so that no text, picture or flag of the person shown before
    // survives in a reused one.
    box = TNaviBox();
    box.rect = g.rect;
    box.namePt = g.namePt;
    box.lifePt = g.lifePt;
    box.bold = g.bold;
    box.child = g.child;
    box.tag = g.tag;
    box.person = person;
    const QRect r = g.rect;
    const int h = r.height();
    const QRect content = r.adjusted(3, 3, -3, -3);

    // Below 8 points the life-span line is dropped, and the mini picture with it.
    box.subVisible = g.lifePt >= 8;
    box.picVisible = options.miniPics && box.subVisible && person;
    const TNaviSave *entry = (person && cache) ? cache->FindNaviSave(person) : nullptr;

    // Swatch of the colour coding at the right edge.
    box.colVisible = person && person->ColourCode != -1;
    box.colourCode = person ? TWinColor(person->ColourCode) : 0;
    // QRect::right() is the last pixel inside, hence the + 1. In a box from 0 to 99 the content
    // ends at 96 and the swatch covers 87 to 96.
    if (box.colVisible)
        box.colRect = QRect(content.right() + 1 - kColWidth, content.top(), kColWidth, content.height());

    // Mini picture at the left edge, two thirds of the box height wide.
    int textLeft = r.left() + 3;
    if (box.picVisible) {
        // Rounds to the nearest pixel: a height of 50 gives 33, one of 40 gives 27. The width is
        // then capped at half the content, which leaves room for the name in narrow boxes.
        const int picWidth = int(std::floor(2.0 / 3.0 * h + 0.5));
        box.picRect =
            QRect(content.left(), content.top(), std::min(picWidth, content.width() / 2), content.height());
        textLeft = box.picRect.right() + 1 + 3;
    }
    const int textRight = (box.colVisible ? box.colRect.left() - 4 : r.right() - 3);
    const int textWidth = std::max(0, textRight - textLeft + 1);
    box.mainRect = QRect(textLeft, r.top() + 1, textWidth, h - 2);
    if (box.subVisible) {
        const QFontMetrics lifeMetrics(boxFont(g.lifePt, false));
        const int subHeight = lifeMetrics.height();
        // The last row of this line lies two pixels above the bottom row of the box; the name area
        // is then cut to end where it begins.
        box.subRect = QRect(textLeft, r.bottom() - 2 - subHeight + 1, textWidth, subHeight);
        box.mainRect.setHeight(std::max(0, box.subRect.top() - box.mainRect.top()));
        if (person)
            box.sub = (entry && !entry->SecondCaption.isEmpty()) ? entry->SecondCaption
                                                                 : person->GetLifeSpanText(true);
    }

    if (person) {
        box.shown = true;
        // Child boxes and relative boxes keep separate hints in the cache, so one kind never shows
        // the other's text.
        const QString &cachedHint =
            entry ? (g.child ? entry->ChildBoxHint : entry->RelativeBoxHint) : QString();
        if (!cachedHint.isEmpty()) {
            box.hint = cachedHint;
        } else {
            TMyData *family = person->GetFamily(person->GetFamilyIndexOfPartner(partner));
            // A hint shows its lines unwrapped: what is past the screen's width is not laid out.
            box.hint = CutLongLines(BuildPersonInfoText(person, options.givenNamesFirst, family));
        }
        box.colour = GetNaviBoxColour(person);
        // The silhouette is also a valid cached picture, so a person without a photo needn't be
        // looked up on disk again.
        if (box.picVisible) {
            if (entry && !entry->Picture.isNull())
                box.pic = entry->Picture;
            else
                box.pic = loadMiniPicture(person, box.picRect.size());
        }
        box.hand = true;
    } else if (!g.child && IsNaviBoxShown(model, g.tag, false)) {
        box.shown = true;
        box.hand = true;
        box.hint = model.EmptySlotHint(g.tag);
        box.colour = model.EmptySlotColour(g.tag);
    } else {
        box.colour = g.child ? NaviEmptyBoxColour() : model.EmptySlotColour(g.tag);
        // Empty ancestor boxes of shown columns stay as faint frames; the first empty child
        // box invites a new child.
        box.shown = !g.child || g.tag == 0;
        box.hand = g.child && g.tag == 0 && model.Centre();
        if (g.child && g.tag == 0)
            box.hint = GetLangText("NaviAddChild");
    }

    // The name, fitted to the label after every width change above.
    if (person) {
        const QFont font = boxFont(g.namePt, g.bold);
        // The key joins width, size and weight, such as "120/9/1" for a bold 9 point name in 120
        // pixels. The display options aren't part of it, so a command that changes the name order
        // or the call-name option must drop the cached captions itself.
        box.fitKey = QStringLiteral("%1/%2/%3").arg(textWidth).arg(g.namePt).arg(g.bold ? 1 : 0);
        if (entry && !entry->MainCaption.isEmpty() && entry->MainCaptionFit == box.fitKey) {
            box.main = entry->MainCaption;
        } else {
            const TNameFitTarget target = TNameFitTarget::ForFont(font, textWidth);
            box.main = options.givenNamesFirst
                           ? person->GetNameTextFitted(target, options.callNamesOnly)
                           : person->GetNameTextSurnameFirstFitted(target, options.callNamesOnly);
        }
    }
}

std::unique_ptr<TNaviSave> MakeNaviSave(const TNaviBox &box)
{
    if (!box.person)
        return nullptr;
    // The hint goes into the field for this kind of box and the other stays empty, which
    // FillNaviBox reads as not cached yet.
    auto entry = std::make_unique<TNaviSave>(
        box.person, box.main, box.subVisible ? box.sub : QString(), box.child ? QString() : box.hint,
        box.child ? box.hint : QString(), box.picVisible ? &box.pic : nullptr);
    entry->MainCaptionFit = box.fitKey;
    entry->Relatives = TNaviRenderCache::DirectRelatives(box.person);
    return entry;
}

QImage NaviSilhouette(int sexCode)
{
    // Folds unknown codes into one, so the table below holds at most three images.
    if (sexCode != SexMale && sexCode != SexFemale)
        sexCode = SexOther;
    static QHash<int, QImage> made;
    const auto it = made.constFind(sexCode);
    if (it != made.cend())
        return *it;
    const TGeneralSettings &s = Settings().Allgemein;
    const TWinColor tone = sexCode == SexMale     ? s.NavigatorMaleColor
                           : sexCode == SexFemale ? s.NavigatorFemaleColor
                                                  : s.NavigatorUnknownColor;
    QImage image(40, 60, QImage::Format_RGB32);
    image.fill(QColor(250, 250, 250));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor figure = WinColorToQColor(tone).darker(150);
    p.setPen(Qt::NoPen);
    p.setBrush(figure);
    p.drawEllipse(QRectF(11, 10, 18, 20));
    QPainterPath shoulders;
    shoulders.moveTo(2, 60);
    shoulders.cubicTo(2, 38, 38, 38, 38, 60);
    shoulders.closeSubpath();
    p.drawPath(shoulders);
    if (sexCode == SexFemale) {
        // Longer hair around the head.
        p.setBrush(figure.darker(120));
        QPainterPath hair;
        hair.addEllipse(QRectF(9, 7, 22, 18));
        hair.addRect(QRectF(9, 16, 4, 16));
        hair.addRect(QRectF(27, 16, 4, 16));
        // Cutting the face out of the hair shape leaves a frame around the head instead of
        // covering it.
        p.drawPath(hair.subtracted([] {
            QPainterPath face;
            face.addEllipse(QRectF(13, 14, 14, 16));
            return face;
        }()));
    }
    p.end();
    made.insert(sexCode, image);
    return image;
}

QImage DrawPictureStackFrame(const QSize &size, const QRect &panel, const QColor &frame,
                             const QColor &panelColour, const QColor &background)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    // An image without area can't be painted on, so it is returned before a painter is opened.
    if (size.isEmpty())
        return image;
    const double w = size.width();
    const double h = size.height();
    const double dx = panel.left();
    const double dy = panel.top();
    // The smaller margin sets the tilt, which keeps the corners inside the image when both margins
    // match on opposite sides. For an image of 100 by 80 with the panel at 10, 10 the corners are
    // (20, 0), (99, 20), (79, 79) and (0, 59).
    const double a = std::min(dx, dy);
    QPainterPath outline;
    outline.moveTo(dx + a, dy - a);
    outline.lineTo(w + a - dx - 1, dy + a);
    outline.lineTo(w - dx - a - 1, h + a - dy - 1);
    outline.lineTo(dx - a, h - dy - a - 1);
    outline.closeSubpath();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QColor inside = panelColour;
    inside.setRgb(std::max(0, inside.red() - 4), std::max(0, inside.green() - 4),
                  std::max(0, inside.blue() - 4));
    p.setBrush(inside);
    p.setPen(QPen(frame, 1));
    p.drawPath(outline);
    p.end();
    return image;
}
