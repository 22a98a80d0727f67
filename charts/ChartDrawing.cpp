// Person frames, text fitting, title and footer of a chart.
#include "charts/ChartDrawing.h"

#include <algorithm>
#include <cmath>

#include <QDate>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QTime>

#include "charts/ChartBoard.h"
#include "charts/ChartState.h"
#include "foundation/AppFolders.h"
#include "foundation/DateFormat.h"
#include "foundation/ImageUtils.h"
#include "foundation/PictureFiles.h"
#include "foundation/PictureGeometry.h"
#include "foundation/PlaceTexts.h"
#include "foundation/ProgramHelpers.h"
#include "foundation/TextUtils.h"
#include "foundation/ui/CanvasUtils.h"
#include "localisation/LangDateContext.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/AllData.h"
#include "model/ShownDates.h"
#include "model/MyData.h"
#include "model/NameShortening.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "platform/EmfPaintDevice.h"

namespace
{
// Truncates toward zero, so 7.9 becomes 7. Callers that want rounding add 0.5 first.
int cut(double v)
{
    return int(v);
}

// Uses the font currently set on the canvas, so SetFont has to run before any measurement. Passing
// the device makes the metrics match the surface that is drawn on. The height is ascent plus
// descent and therefore the same for every text in one font.
QSizeF measure(const QPainter &canvas, const QString &text)
{
    const QFontMetricsF m(canvas.font(), canvas.device());
    return {m.horizontalAdvance(text), m.ascent() + m.descent()};
}

int textWidth(const QPainter &canvas, const QString &text)
{
    return int(std::ceil(measure(canvas, text).width()));
}

int textHeight(const QPainter &canvas, const QString &text)
{
    return int(std::ceil(measure(canvas, text).height()));
}

// drawText expects the baseline when given a point. Adding the ascent lets callers pass the top
// edge of the line as y.
void textOut(QPainter &canvas, int x, int y, const QString &text)
{
    const QFontMetricsF m(canvas.font(), canvas.device());
    canvas.drawText(QPointF(x, y + m.ascent()), text);
}

QString yearOnly(const QString &date)
{
    return GetDateYearText(CurrentDateContext(), date);
}

} // namespace

// A zero or negative dpi falls back to 600, because SetFont scales every font size by this value.
TChartDrawing::TChartDrawing(TChartState &state, const TChartLook &look, int dpi)
    : State(state), Look(look), Dpi(dpi > 0 ? dpi : 600)
{
}

// Converts points to pixels with Dpi, so text size does not depend on the resolution the paint
// device reports: 10 points at 600 dpi give 83 pixels. Both lower limits keep the pixel size at 1
// or more, as Qt requires. The whole canvas font is replaced, so a caller that wants to keep bold
// or underline must read them beforehand.
void TChartDrawing::SetFont(QPainter &canvas, const QString &family, int points, bool bold,
                            bool underline) const
{
    QFont font(family);
    font.setBold(bold);
    font.setUnderline(underline);
    font.setPixelSize(std::max(1, int(std::lround(std::max(points, 1) * double(Dpi) / 72.0))));
    canvas.setFont(font);
}

// Codes 109 and 110 take up no text line in the frame: five codes including both leave three
// slots. The minimum of 1 lets the drawing methods divide by the result.
int TChartDrawing::LineSlots() const
{
    const QList<int> &codes = State.DataFieldCodes;
    const int n = int(codes.size()) - (codes.contains(109) ? 1 : 0) - (codes.contains(110) ? 1 : 0);
    return std::max(n, 1);
}

// ---------------------------------------------------------------- text fitting

void TChartDrawing::DrawFittedTextLine(QPainter &canvas, int left, int top, int width, int height, int index,
                                       const QString &text, bool inSlots) const
{
    // Only bold and underline are taken over from the caller's font; family and size come from
    // Look and ChartFontSize. The old font is not restored, so the canvas keeps the fitted one
    // afterwards.
    const QFont before = canvas.font();
    canvas.setBackgroundMode(Qt::TransparentMode);
    // A negative width means that left is the right edge. Left 100 with width -40 becomes left 60
    // with width 40.
    if (width < 0) {
        left += width;
        width = -width;
    }
    int size = ChartFontSize;
    QString shown = text;
    SetFont(canvas, Look.FrameFont, size, before.bold(), before.underline());
    QSizeF t = measure(canvas, shown);
    // Height is fitted before width, because a font reduced for height also gets narrower and may
    // then need no second reduction. The text has to be measured again after each change of size.
    if (t.width() > width || t.height() > height) {
        if (t.height() > height && t.height() > 0) {
            size = std::max(1, cut(size * std::max(height, 0) / t.height()));
            SetFont(canvas, Look.FrameFont, size, before.bold(), before.underline());
            t = measure(canvas, shown);
        }
        if (t.width() > width && t.width() > 0) {
            size = cut(size * width / t.width());
            // Below size 2 the text is shortened instead of being reduced further. With size 8,
            // width 30 and a text 150 wide, the result is 1.6, cut to 1, so size 2 is used. The
            // font must be set before shortening, since the callback measures with the canvas
            // font.
            if (size < 2) {
                size = std::max(1, std::min(2, ChartFontSize));
                SetFont(canvas, Look.FrameFont, size, before.bold(), before.underline());
                shown =
                    ShortenTextToWidth([&](const QString &s) { return textWidth(canvas, s); }, shown, width);
            }
            SetFont(canvas, Look.FrameFont, size, before.bold(), before.underline());
            t = measure(canvas, shown);
        }
        if (size > ChartFontSize) {
            size = ChartFontSize;
            SetFont(canvas, Look.FrameFont, size, before.bold(), before.underline());
            t = measure(canvas, shown);
        }
    }
    const int tw = int(std::ceil(t.width()));
    const int th = int(std::ceil(t.height()));
    const int x = left + (width - tw) / 2;
    // With inSlots, height is that of the whole block and index picks one of its LineSlots parts:
    // height 300 with 3 slots puts index 2 at top + 200. Otherwise height belongs to a single
    // line, and the text is centred vertically in it: height 40, text height 30 and index 2 give
    // top + 85.
    const int y =
        inSlots ? top + (height / LineSlots()) * index : cut(top + index * height + (height - th) / 2 + 0.5);
    textOut(canvas, x, y, shown);
}

void TChartDrawing::DrawFittedNameLine(QPainter &canvas, int left, int top, int width, int height, int index,
                                       const QString &text) const
{
    // Only bold is taken from the caller's font. Underlining is decided here by the underscores in
    // the text, which givenNamesText sets around the call name.
    const bool bold = canvas.font().bold();
    canvas.setBackgroundMode(Qt::TransparentMode);
    if (width < 0) {
        left += width;
        width = -width;
    }
    // The underscores are marks and are not drawn, so the width must be measured without them.
    const QString plain = RemoveUnderscores(text);
    int size = ChartFontSize;
    SetFont(canvas, Look.FrameFont, size, bold);
    int tw = textWidth(canvas, plain);
    if (tw > width && tw > 0) {
        // Reduces the font in proportion to the excess width: size 12 with 400 measured and 300
        // available gives 9.
        size = std::max(1, cut(double(ChartFontSize) * width / tw));
        SetFont(canvas, Look.FrameFont, size, bold);
        // A reduced line is lower than its slot, so it moves down by half the remaining space,
        // measured with the new font. A slot of 100 and a text height of 60 give 20. Lines at full
        // size stay at the top of their slot.
        top += cut((height / LineSlots() - textHeight(canvas, plain)) * 0.5);
    }
    tw = textWidth(canvas, plain);
    const int y = top + (height / LineSlots()) * index;
    int x = left + (width - tw) / 2;
    // Splits at the first and last underscore: "Anna _Maria_ Berta" gives "Anna ", "Maria" and "
    // Berta". Without an underscore the whole text is in the first part. With a single one the
    // length would be -1, which QString::mid takes as "up to the end", so the limit of 0 prevents
    // the rest from being drawn twice.
    const int first = text.indexOf(u'_');
    const int last = text.lastIndexOf(u'_');
    const QString a = first < 0 ? text : text.left(first);
    const QString b = first < 0 ? QString() : text.mid(first + 1, std::max(0, last - first - 1));
    const QString c = first < 0 ? QString() : text.mid(last + 1);
    textOut(canvas, x, y, a);
    // Each part is measured while its own font is still set, then x moves on. The font may only be
    // switched after that.
    x += textWidth(canvas, a);
    SetFont(canvas, Look.FrameFont, size, bold, true);
    textOut(canvas, x, y, b);
    x += textWidth(canvas, b);
    SetFont(canvas, Look.FrameFont, size, bold, false);
    textOut(canvas, x, y, c);
}

// Finds one font size for the data lines of all marked persons. All texts are measured at 100
// points in bold, and the decisive width is then scaled to innerWidth. On return the canvas has
// the chosen size without bold, and lineHeight holds the height of a bold line.
int TChartDrawing::FitFrameFontSize(QPainter &canvas, int innerWidth, int &lineHeight) const
{
    SetFont(canvas, Look.FrameFont, 100, true);
    const QList<int> &codes = State.DataFieldCodes;
    QList<int> widths;
    QList<TPerson *> persons;
    for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext())
        if (p->Mark != 0)
            persons.append(p);
    // dateLine asks IsLivingCached for code 113, so the caches are reset before the measuring loop
    // starts.
    if (codes.contains(113))
        for (TPerson *p : persons)
            p->ResetLivingCache();
    for (TPerson *p : persons)
        for (int code : codes) {
            // Empty lines are left out, as their zero widths would shift the share calculated
            // below toward narrow texts.
            const QString text = FrameLineText(code, p, true).trimmed();
            if (!text.isEmpty())
                widths.append(textWidth(canvas, text));
        }
    std::sort(widths.begin(), widths.end());
    const int c = int(widths.size());
    // From ten texts on, the widest share given by TextVerkleinerAnteil is disregarded, so that a
    // few long names don't make the whole chart small. With 50 texts and a share of 0.1, the 45th
    // width decides. With fewer than ten, the widest one does.
    const int m = c >= 10 ? cut((1 - Settings().Tafel.TextVerkleinerAnteil) * c + 0.5) : c;
    int w = 0;
    // If no width is left to go by, a sample word supplies one.
    if (m < 1)
        w = textWidth(canvas, QStringLiteral("Wurzelhain"));
    else
        w = std::min(cut(widths[m - 1] * 1.1 + 0.5), widths.last());
    // An inner width of 3000 and a text width of 5000 at 100 points give size 60. Sizes below 5
    // are not returned.
    const int size = std::max(w > 0 ? cut(double(innerWidth) * 100 / w) : 5, 5);
    SetFont(canvas, Look.FrameFont, size, true);
    lineHeight = textHeight(canvas, QStringLiteral("pXq"));
    SetFont(canvas, Look.FrameFont, size, false);
    return size;
}

// ---------------------------------------------------------------- texts

QString TChartDrawing::surnameText(TPerson *p, bool withNumber) const
{
    const TTextBlockSettings &t = Settings().Textbausteine;
    auto birthSurname = [p] {
        return (p->GetValueAt("NAME.SPFX") + u' ' + p->GetSurname() + u' ' + p->GetValueAt("NAME.NSFX"))
            .trimmed();
    };
    const QString married = p->GetValueAt("NAME._MARNM");
    // Mode 0 always takes the birth surname. Other modes prefer the married name and fall back to
    // the birth surname if there is none.
    QString text = t.FamilyNameMode != 0 && !married.isEmpty() ? married : birthSurname();
    // Mode 2 also appends the birth surname with its label, unless both names differ only in upper
    // and lower case.
    if (t.FamilyNameMode == 2 && !married.isEmpty()) {
        const QString birth = birthSurname();
        if (!birth.isEmpty() && birth.compare(text, Qt::CaseInsensitive) != 0)
            text = (text + u' ' + t.Geburtsname + u' ' + birth).trimmed();
    }
    // FrameLineText switches the number off when measuring, so it has no influence on the common
    // font size.
    if (withNumber && t.NumInOutputs) {
        QString number;
        if (t.NoAfterName == 1) {
            number = p->GetValueAt("RIN");
            // Drops everything up to the first colon, so "X:12" becomes "12".
            if (t.ShortenRINs && number.contains(u':'))
                number = number.mid(number.indexOf(u':') + 1);
        } else if (t.NoAfterName == 2) {
            number = p->GetValueAt("REFN");
        }
        if (!number.isEmpty())
            text = JoinWithBlank(text, u'[' + number + u']');
    }
    return text.simplified().trimmed();
}

QString TChartDrawing::givenNamesText(TPerson *p, bool marked) const
{
    QString text;
    if (Look.TitelInklusive && !p->GetValueAt("NAME.NPFX").isEmpty())
        text = p->GetValueAt("NAME.NPFX") + u' ';
    // The shortened form takes precedence and contains no marks. Underscores are added only for
    // drawing, where DrawFittedNameLine turns them into underlining; in a measurement they would
    // count as width.
    if (Look.NurErsterVorname)
        text += p->GetCallNameOrFirstGiven();
    else if (marked)
        text += MarkWithUnderscores(p->GetGivenNames(), p->GetValueAt("NAME._RUFNAME"));
    else
        text += p->GetGivenNames();
    return text.trimmed();
}

QString TChartDrawing::dateLine(TPerson *p, bool death, bool measuring) const
{
    const TTextBlockSettings &t = Settings().Textbausteine;
    const QString main = death ? ShownDeathDate(p) : ShownBirthDate(p);
    const QString church = death ? ShownBurialDate(p) : ShownChristeningDate(p);
    QString symbol = death ? t.gestorben : t.geboren;
    QString date = main;
    // The church date steps in only when the main date is missing, and the symbol changes with it
    // so that the line names the right event.
    if (Look.AlternativKirchdatum && main.isEmpty() && !church.isEmpty()) {
        symbol = death ? t.begraben : t.getauft;
        date = church;
    }
    // A missing death date yields no line for a living person. Otherwise either dots or the bare
    // symbol appear; the bare symbol counts as empty when measuring.
    if (date.isEmpty()) {
        if (death && p->IsLivingCached())
            return {};
        if (!Look.UnbekanntesDatum)
            return measuring ? QString() : symbol;
        date = QStringLiteral("...");
    } else if (Look.NurJahreszahlen) {
        date = yearOnly(date);
    }
    return JoinWithBlank(symbol, date);
}

QString TChartDrawing::placeLine(TPerson *p, bool death) const
{
    const QList<int> &codes = State.DataFieldCodes;
    const bool dateChosen = codes.contains(death ? 113 : 103);
    const QString mainDate = death ? ShownDeathDate(p) : ShownBirthDate(p);
    const QString churchDate = death ? ShownBurialDate(p) : ShownChristeningDate(p);
    const QString mainPlace = death ? p->GetDeathPlace() : p->GetBirthPlace();
    const QString churchPlace = death ? p->GetBurialPlace() : p->GetChristeningPlace();
    // If the matching date is among the chosen fields, the place follows the event whose date
    // dateLine shows, even when a birth or death place is known. Without the date field, the
    // church place is used only if the main place is missing.
    const bool useChurch =
        Look.AlternativKirchdatum && (dateChosen ? mainDate.isEmpty() && !churchDate.isEmpty()
                                                 : mainPlace.isEmpty() && !churchPlace.isEmpty());
    QString place = CleanPlaceText(useChurch ? churchPlace : mainPlace);
    if (!place.isEmpty() && Look.OrtstexteKuerzen)
        place = GetShortPlaceName(place);
    return place.trimmed();
}

QString TChartDrawing::FrameLineText(int code, TPerson *p, bool measuring) const
{
    switch (code) {
    case 172:
        return TPerson::BuildNameText(p, nullptr, Look.NurErsterVorname, Look.TitelInklusive, true);
    case 102:
        return givenNamesText(p, !measuring);
    case 101:
        return surnameText(p, !measuring);
    case 105:
        return p->GetOccupation();
    case 115:
        return p->GetReligion();
    // For measuring, the life span is put together here: church dates stand in parentheses, and
    // the dash is added only if there is a death part. The drawn text comes from
    // GetChartLifeSpanText.
    case 201:
        if (measuring) {
            auto part = [&](const QString &date, const QString &church, bool death) {
                QString text = !date.isEmpty() ? date : !church.isEmpty() ? u'(' + church + u')' : QString();
                if (text.isEmpty() && !(death && p->IsLiving()) && Look.UnbekanntesDatum)
                    text = QStringLiteral("...");
                return Look.NurJahreszahlen ? yearOnly(text) : text;
            };
            const QString death = part(ShownDeathDate(p), ShownBurialDate(p), true);
            return JoinWithBlank(part(ShownBirthDate(p), ShownChristeningDate(p), false),
                                 death.isEmpty() ? QString() : QStringLiteral("- ") + death);
        }
        return p->GetChartLifeSpanText(Look.NurJahreszahlen);
    case 103:
        return dateLine(p, false, measuring);
    case 113:
        return dateLine(p, true, measuring);
    case 104:
        return placeLine(p, false);
    case 114:
        return placeLine(p, true);
    // Codes without a text line, such as 109 and 110, end here. FitFrameFontSize skips the empty
    // result.
    default:
        return {};
    }
}

QString TChartDrawing::BuildMarriageText(const QString &date, const QString &place) const
{
    QString text = Settings().Textbausteine.geheiratet;
    // Avoids a leading blank when the marriage symbol is empty.
    auto add = [&text](const QString &part) { text = text.isEmpty() ? part : text + u' ' + part; };
    // The date has priority: if both date and place are switched on, only the date appears.
    if (State.ShowsMarriageDate()) {
        if (date.isEmpty()) {
            if (Look.UnbekanntesDatum)
                add(QStringLiteral("..."));
        } else {
            add(Look.NurJahreszahlen ? yearOnly(date) : date);
        }
    } else if (State.ShowsMarriagePlace()) {
        QString cleaned = CleanPlaceText(place);
        if (Look.OrtstexteKuerzen)
            cleaned = GetShortPlaceName(cleaned);
        cleaned = cleaned.trimmed();
        if (!cleaned.isEmpty())
            add(cleaned);
    }
    return text;
}

QString TChartDrawing::BuildChartTitle(const QString &text, TPerson *person, bool withSiblings,
                                       bool withPartner) const
{
    const QString name = person->GetNameTextWithoutId(Look.NurErsterVorname);
    // The partner form takes precedence over the sibling form. A partner is named only if there is
    // exactly one family; with several, the title contains just the person.
    if (withPartner && person->GetFamilyCount() > 0) {
        QString title = text + u' ' + name;
        if (person->GetFamilyCount() == 1)
            if (TPerson *partner = person->GetPartner(0))
                title +=
                    u' ' + GetLangText("And") + u' ' + partner->GetNameTextWithoutId(Look.NurErsterVorname);
        return title;
    }
    if (!withSiblings)
        return text + u' ' + name;
    TPerson *father = person->GetFather();
    TPerson *mother = person->GetMother();
    // If only the mother is known, she takes the first position, and her children are then looked
    // up with a null partner.
    if (!father) {
        father = mother;
        mother = nullptr;
    }
    // Supplies only what precedes the blank before each name. Three children give " A", ", B" and
    // " and C" in turn.
    auto separator = [](int i, int k) {
        return i == 0 ? QString() : i + 1 == k ? u' ' + GetLangText("And") : QStringLiteral(",");
    };
    QString title = text;
    if (father) {
        const int k = father->CountOwnChildrenWithPartner(mother);
        for (int i = 0; i < k; ++i) {
            title += separator(i, k);
            if (TPerson *child = father->GetOwnChildWithPartner(i, mother))
                title += u' ' + child->GetCallNameOrFirstGiven();
        }
    } else {
        title += u' ' + person->GetCallNameOrFirstGiven();
        const int k = person->GetSiblingCount();
        for (int i = 0; i < k; ++i) {
            title += separator(i, k);
            if (TPerson *sibling = person->GetSibling(i))
                title += u' ' + sibling->GetCallNameOrFirstGiven();
        }
    }
    // The surname appears once at the end and is that of the person, whatever surnames the
    // siblings have.
    return title + u' ' + person->GetSurnameWithPrefix();
}

QString TChartDrawing::FooterText(int personCount, int generationCount, int frameCount) const
{
    const TChartSettings &t = Settings().Tafel;
    const QString separator = QStringLiteral(" / ");
    QString text;
    if (t.FooterDate)
        text = ShownDayText(QDate::currentDate());
    if (t.FooterTime) {
        const QString time = ShownTimeText(QTime::currentTime());
        text = text.isEmpty() ? time : text + QStringLiteral(", ") + time;
    }
    if (t.FooterPersons) {
        QString part =
            personCount == 1 ? GetLangText("1Person") : FormatLangTextCount("xPersonen", personCount);
        // The number of frames is added only if it differs from the number of persons, for example
        // 12 persons in 14 frames.
        if (frameCount != personCount)
            part += QStringLiteral(" [%1 %2]").arg(frameCount).arg(GetLangText("Frames"));
        text = JoinNonEmpty(text, part, separator);
    }
    if (t.FooterGenerations)
        text = JoinNonEmpty(text, FormatLangTextInt("XGenerationen", generationCount), separator);
    // Passes over the author if the database returns no submitter record.
    if (t.FooterAuthor)
        if (const TMyData *submitter = CurrentFamily().Database->GetSubmitterRecord(false))
            text = JoinNonEmpty(text, submitter->GetValueAt("NAME"), separator);
    if (t.FooterFile)
        text = JoinNonEmpty(text, QFileInfo(Settings().Allgemein.LastFileName).fileName(), separator);
    if (t.FooterProgram)
        text = JoinNonEmpty(text, GetProgramTitle(), separator);
    return text;
}

void TChartDrawing::DrawChartFooter(QPainter &canvas, int personCount, int generationCount,
                                    int frameCount) const
{
    if (!Settings().Tafel.Footer)
        return;
    const QString text = FooterText(personCount, generationCount, frameCount);
    // The font must be set before measuring, since the position and any reduction are based on the
    // width and height at ChartFontSize.
    SetFont(canvas, Look.FrameFont, ChartFontSize);
    canvas.setPen(WinColorToQColor(Look.HeaderColor));
    const int tw = textWidth(canvas, text);
    const int th = textHeight(canvas, text);
    const int x = (State.MetafileWidth - State.ChartWidth) / 2;
    // With a total height of 1000, a chart height of 800 and a text height of 40, y is 900. The
    // upper limit keeps the line inside the picture: a text height of 150 would also give 900, but
    // is limited to 850.
    const int y = std::min((State.MetafileHeight - State.ChartHeight - 2 * th) / 2 + State.ChartHeight + th,
                           State.MetafileHeight - th);
    // A footer wider than the chart is reduced to the chart's width: 1000 measured against 800
    // turns size 10 into 8.
    if (State.ChartWidth < tw && tw > 0)
        SetFont(canvas, Look.FrameFont, std::max(1, cut(double(State.ChartWidth) / tw * ChartFontSize)));
    canvas.setBackgroundMode(Qt::TransparentMode);
    textOut(canvas, x, y, text);
    // Puts the normal size back, so that later drawing does not inherit the reduced footer font.
    SetFont(canvas, Look.FrameFont, ChartFontSize);
}

namespace
{
void loadProfile(TMyPicture &picture, bool &loaded, const QString &name)
{
    const QString file = ExistingProfileFile(name);
    // Picture and flag are cleared first, so a missing file leaves no earlier picture behind. The
    // flag becomes true only after loading has succeeded.
    picture = TMyPicture();
    loaded = false;
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    try {
        picture.LoadFromFile(file);
        loaded = true;
    } catch (const EInvalidGraphic &) {
        // A failed load may leave the picture half filled, so it is replaced by an empty one.
        // Other exceptions pass on to the caller.
        picture = TMyPicture();
    }
}
} // namespace

// Keeps each picture in step with its flag in State, so code that draws can test the flag first.
// It can be called again after the profile files change, because loadProfile starts afresh each
// time.
void TChartDrawing::LoadDefaultProfilePictures()
{
    loadProfile(MaleProfilePicture, State.HasDefaultPictureMale, ProfileFileOf(SexMale));
    loadProfile(FemaleProfilePicture, State.HasDefaultPictureFemale, ProfileFileOf(SexFemale));
    loadProfile(OtherProfilePicture, State.HasDefaultPictureUnknown, ProfileFileOf(SexNone));
}
