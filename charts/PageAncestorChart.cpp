// The page-based ancestor chart: sizes from the page, then page by page the background,
// the heading, the frames generation by generation with the lines between the fixed
// places, and the references of the last generation to the pages that go on.
#include "charts/PageAncestorChart.h"
#include "mainwindow/ProgramFamily.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <vector>

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>

#include "charts/ChartDrawing.h"
#include "charts/ChartState.h"
#include "charts/LineCharts.h"
#include "foundation/TextUtils.h"
#include "foundation/ui/CanvasUtils.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "reports/PagePrinter.h"

namespace
{
int pageAncestorChartRounded(double v)
{
    return int(v + 0.5);
}

/// The smallest power of two above n.
std::int64_t PowerAbove(std::int64_t n)
{
    std::int64_t e = 1;
    while (e <= n)
        e *= 2;
    return e;
}

int TextHeight(const QPainter &canvas)
{
    const QFontMetricsF m(canvas.font(), canvas.device());
    return int(std::ceil(m.ascent() + m.descent()));
}

double CmToInches(const QString &text)
{
    return StrToFloatTolerant(text.toUtf8(), 0) * 0.39370078740157;
}
} // namespace

// ---- person work fields

void CountAncestorVisits(TPerson *person, int generations)
{
    std::vector<std::pair<TPerson *, int>> todo{{person, generations}};
    while (!todo.empty()) {
        auto [p, g] = todo.back();
        todo.pop_back();
        if (!p || p->WorkNumber >= 2 || g == 0)
            continue;
        if (p->WorkNumber++ != 0)
            continue;
        const int next = g < 0 ? g : g - 1;
        todo.emplace_back(p->GetMother(), next);
        todo.emplace_back(p->GetFather(), next); // the father's line first
    }
}

void MarkAncestorsWithin(TPerson *person, int generations)
{
    std::vector<std::pair<TPerson *, int>> todo{{person, generations}};
    while (!todo.empty()) {
        auto [p, g] = todo.back();
        todo.pop_back();
        if (!p || g == 0 || p->Mark == 1)
            continue;
        p->Mark = 1;
        const int next = g < 0 ? g : g - 1;
        todo.emplace_back(p->GetMother(), next);
        todo.emplace_back(p->GetFather(), next);
    }
}

// ---- geometry

int TPageFrameGeometry::Left(std::int64_t n) const
{
    const double d = double(std::int64_t(1) << (Generations - 1));
    if (n <= 1)
        return int((PageWidth - Scale * FrameWidth) * 0.5 - GutterLeft);
    const std::int64_t h = PowerAbove(n) / 2;
    const double f = std::trunc((d - double(h)) / 2);
    const double left =
        std::trunc((PageWidth - (FrameWidth * d + GapX * (d - 1)) * Scale) * 0.5 - GutterLeft);
    return int(std::trunc((FrameWidth + GapX) * (Scale * (double(n - h) + f)) + left));
}

int TPageFrameGeometry::TopOf(std::int64_t n) const
{
    const int G = Generations;
    double y = Top + std::trunc((PrintableHeight - (G * FrameHeight + GapY * (G - 1)) * Scale) * 0.5 + 0.5);
    for (std::int64_t e = 2; e <= n; e *= 2)
        y = std::trunc(Scale * (GapY + FrameHeight) + y);
    return int(y);
}

// ---- the run

namespace
{
class TPageChartRun
{
public:
    TPageChartRun(TPagePrinter &printer, TChartDrawing &drawing, const TPageChartOptions &options)
        : pp(printer), d(drawing), s(drawing.State), o(options), t(Settings().Tafel)
    {
    }

    QList<TPageChartPage> Run(TPerson *start);

private:
    void setUp(TPerson *start);
    void background(QPainter &canvas);
    void heading(QPainter &canvas, int pageNumber);
    void drawPage(QPainter &canvas, int pageNumber);
    void drawLines(QPainter &canvas, TRahmenData *frame, std::int64_t n, int x, int y);
    void drawCoupleTexts(QPainter &canvas, TRahmenData *father, int x, int top, int bottom);
    void drawReference(QPainter &canvas, int x, int y, int page);
    void drawPageNumber(QPainter &canvas, int page);
    int frameTop(std::int64_t n) const { return geo.TopOf(n) + s.HeadingHeight; }

    TPagePrinter &pp;
    TChartDrawing &d;
    TChartState &s;
    const TPageChartOptions &o;
    const TChartSettings &t;
    TMyPicture male, female, other;
    TPageFrameGeometry geo;
    int limit = -1;
    int nextPage = 2;
    std::deque<std::pair<TPerson *, int>> pages; ///< root person and its absolute generation
    std::vector<std::unique_ptr<TRahmenData>> drawn;
    QList<TPageChartPage> result;
};

void TPageChartRun::setUp(TPerson *start)
{
    const int L = d.LineSlots();
    limit = o.NotAllGenerations ? o.MaxGenerations : -1;
    male = TChartDrawing::LoadFramePicture(s.FrameFileMale);
    female = TChartDrawing::LoadFramePicture(s.FrameFileFemale);
    other = TChartDrawing::LoadFramePicture(s.FrameFileUnknown);
    d.LoadDefaultProfilePictures();
    QPainter &canvas = pp.GetCanvas();
    const double W = std::max(male.GetWidth(), 1);
    const double gx = pageAncestorChartRounded(W * 0.1), gy = pageAncestorChartRounded(W * t.PlatzZwischenRahmen);
    s.HeadingHeight = 0;
    if (t.TafelUeberschrift) {
        d.SetFont(canvas, d.Look.HeaderFont, 20);
        s.HeadingHeight = TextHeight(canvas);
    }
    // Scale: the widest generation across the page, all generations down the page.
    const double I = W - s.BorderLeft - s.BorderRight;
    const double H = std::max(male.GetHeight() - s.FileBorderTop - s.FileBorderBottom, 1);
    const double h = pageAncestorChartRounded(H * 0.25 * L) + (t.RahmenMitBilder ? I : 0);
    const double half = double(PowerOfTwo(o.GenerationsPerPage)) / 2;
    const double rw = W * half + (half - 1) * gx;
    const double printW = pp.MeasureUnitsToPixelsH(pp.GetPrintableWidth());
    const double printH = pp.MeasureUnitsToPixelsV(pp.GetPrintableHeight());
    const double ph = printH - 2.0 * s.HeadingHeight;
    const double th = (o.GenerationsPerPage - 1) * gy + o.GenerationsPerPage * h;
    double scale = std::min(printW / rw, ph / th);
    const int tw = int(I * scale);
    int lh = int(H / L * scale);
    ClearAllPersonMarks(CurrentFamily());
    MarkAncestorsWithin(start, limit);
    d.ChartFontSize = d.FitFrameFontSize(canvas, tw, lh);
    double v = L * lh / H;
    const auto frameHeight = [&] {
        return pageAncestorChartRounded((s.FileBorderTop + s.FileBorderBottom) * v / scale + L * lh / scale);
    };
    const double tt = (o.GenerationsPerPage - 1) * gy + o.GenerationsPerPage * double(frameHeight());
    if (ph < tt * scale) {
        const double m = ph / tt / scale;
        scale *= m;
        v *= m;
        lh = int(lh * m);
        d.ChartFontSize = std::max(1, pageAncestorChartRounded(d.ChartFontSize * m));
    }
    const int fh = frameHeight() + (t.RahmenMitBilder ? int(I) : 0);
    for (TMyPicture *p : {&male, &female, &other})
        p->SetHeight(std::max(fh, 1));
    s.BorderTop = pageAncestorChartRounded(s.FileBorderTop * v / scale) + (t.RahmenMitBilder ? int(I) : 0);
    s.BorderBottom = pageAncestorChartRounded(s.FileBorderBottom * v / scale);

    geo.Generations = o.GenerationsPerPage;
    geo.PageWidth = pp.MeasureUnitsToPixelsH(pp.GetPhysicalPageWidth());
    geo.GutterLeft = pp.MeasureUnitsToPixelsH(pp.GetGutterLeft());
    geo.Top = pp.MeasureUnitsToPixelsV(pp.GetMarginTop() - pp.GetGutterTop());
    geo.PrintableHeight = printH;
    geo.FrameWidth = W;
    geo.FrameHeight = male.GetHeight();
    geo.GapX = gx;
    geo.GapY = gy;
    geo.Scale = scale;

    s.ChartTitle = t.TafelUeberschriftEigene ? t.TafelUeberschriftText
                                             : GetLangText("AncestorSheet") + u' ' +
                                                   start->GetNameTextWithoutId(d.Look.NurErsterVorname);
}

void TPageChartRun::background(QPainter &canvas)
{
    const QRect page(-int(geo.GutterLeft), -pp.MeasureUnitsToPixelsV(pp.GetGutterTop()), int(geo.PageWidth),
                     pp.MeasureUnitsToPixelsV(pp.GetPhysicalPageHeight()));
    if (t.UseBackgroundPicture && !t.BackgroundPictureName.isEmpty()) {
        const QImage picture = LoadPictureImage(t.BackgroundPictureName);
        if (picture.isNull())
            return;
        QRect r = page;
        if (t.BackgroundPictureBehindChart)
            r = QRect(pp.StartingLeft(), frameTop(0), pp.MeasureUnitsToPixelsH(pp.GetPrintableWidth()),
                      int((o.GenerationsPerPage * geo.FrameHeight + (o.GenerationsPerPage - 1) * geo.GapY) *
                          geo.Scale));
        DrawPictureEx(canvas, r.left(), r.top(), r.right(), r.bottom(), picture,
                      t.BackgroundPictureProportional, false, t.BackgroundPictureCutOff);
    } else if (t.UseBackgroundColor) {
        const QColor c1 = WinColorToQColor(t.BackgroundColor1);
        if (t.BackgroundColorGradient)
            DrawBandGradient(canvas, page, c1, WinColorToQColor(t.BackgroundColor2));
        else
            canvas.fillRect(page, c1);
    }
}

void TPageChartRun::heading(QPainter &canvas, int pageNumber)
{
    if (!t.TafelUeberschrift || s.ChartTitle.isEmpty())
        return;
    QString text = s.ChartTitle;
    if (pageNumber > 1)
        text += QStringLiteral(" (%1 %2)").arg(GetLangText("Part")).arg(pageNumber);
    result.last().Heading = text;
    d.SetFont(canvas, d.Look.HeaderFont, 20);
    canvas.setPen(WinColorToQColor(d.Look.HeaderColor));
    canvas.setBackgroundMode(Qt::TransparentMode);
    const int x = int((geo.PageWidth - GetCanvasTextWidth(canvas, text)) / 2 - geo.GutterLeft);
    DrawCanvasText(canvas, x, geo.TopOf(0) - s.HeadingHeight, text);
}

void TPageChartRun::drawReference(QPainter &canvas, int x, int y, int page)
{
    result.last().References.append(page);
    d.SetFont(canvas, d.Look.FrameFont, d.ChartFontSize);
    const int h = TextHeight(canvas);
    canvas.setPen(WinColorToQColor(t.LineColorLikeHeader ? d.Look.HeaderColor : t.LineColor));
    const QString text = QStringLiteral("- %1 %2 -").arg(GetLangText("ChartPageWord")).arg(page);
    d.DrawFittedTextBand(canvas, x, int(y + male.GetHeight() * geo.Scale + 20),
                         pageAncestorChartRounded(geo.FrameWidth * geo.Scale), h, 0, text);
}

void TPageChartRun::drawPageNumber(QPainter &canvas, int page)
{
    d.SetFont(canvas, d.Look.FrameFont, 10);
    canvas.setPen(WinColorToQColor(d.Look.HeaderColor));
    canvas.setBackgroundMode(Qt::TransparentMode);
    const QString text = QStringLiteral("- %1 %2 -").arg(GetLangText("ChartPageWord")).arg(page);
    const int width = pp.MeasureUnitsToPixelsH(pp.GetPrintableWidth());
    const int bottom = pp.StartingTop() + pp.MeasureUnitsToPixelsV(pp.GetPrintableHeight());
    DrawCanvasText(canvas, pp.StartingLeft() + (width - GetCanvasTextWidth(canvas, text)) / 2, bottom, text);
}

// The marriage texts of father (at x) and mother, in the band above the couple line, from
// inside the father's frame to inside the mother's as on the posters.
void TPageChartRun::drawCoupleTexts(QPainter &canvas, TRahmenData *father, int x, int top, int bottom)
{
    const TChartDrawing::TCoupleTexts texts = d.CoupleTexts(father->Person, father->Partners.front()->Person);
    if (texts.First.isEmpty() || bottom <= top)
        return;
    const double scale = geo.Scale, FW = geo.FrameWidth;
    const double e = scale * FW * d.PartnerTextFactorTwoLines * t.PlatzZwischenRahmen;
    const int left = int(scale * FW * (1 - TChartDrawing::PartnerAttachOffset) * 0.5 + x + 0.5);
    const int right =
        int(scale * FW * (1 + TChartDrawing::PartnerAttachOffset) * 0.5 + x + scale * (FW + geo.GapX) + 0.5);
    canvas.setPen(WinColorToQColor(t.LineColorLikeHeader ? d.Look.HeaderColor : t.LineColor));
    d.DrawCoupleTexts(canvas, int(left + e * 0.1), top, int(right - left - e * 0.2), bottom - top, texts);
}

// The lines between the fixed places: a father (even n) draws the couple line to the mother at
// n + 1 and the riser from its middle to the child at n / 2; a lone parent its own riser.
void TPageChartRun::drawLines(QPainter &canvas, TRahmenData *frame, std::int64_t n, int x, int y)
{
    const double scale = geo.Scale, FW = geo.FrameWidth, FH = geo.FrameHeight;
    const double g = scale * FW * t.PlatzZwischenRahmen;
    const auto level = [&](double f) { return int(y - g * f + 0.5); };
    const int nearY = level(TChartDrawing::PartnerLineOffset);
    const int coupleY = level(d.PartnerTextFactorTwoLines);
    QPen pen(WinColorToQColor(t.LineColorLikeHeader ? d.Look.HeaderColor : t.LineColor));
    pen.setWidth(std::max(1, int(t.LinienDicke / 10.0 * d.Dpi / 72.0)));
    canvas.setPen(pen);
    const int xm = int(scale * FW * 0.5 + x);
    const bool partner = !frame->Partners.empty();
    const bool couple = n % 2 == 0 && partner;
    if (couple) {
        const int xr = int(scale * (FW + geo.GapX) + xm);
        drawCoupleTexts(canvas, frame, x, level(0.9 * d.PartnerTextFactorTwoLines), nearY);
        canvas.setPen(pen);
        canvas.drawLine(xm, nearY, xm, coupleY);
        canvas.drawLine(xm, coupleY, xr, coupleY);
        canvas.drawLine(xr, coupleY, xr, nearY);
    }
    frame->Partners.clear();
    if (n <= 1 || (partner && !couple))
        return;
    const std::int64_t child = n / 2;
    const int childX = int(scale * FW * 0.5 + geo.Left(child) + 0.5);
    const int childBottom = int(scale * (FW * t.PlatzZwischenRahmen * TChartDrawing::PartnerLineOffset + FH) +
                                frameTop(child) + 0.5);
    if (couple) {
        canvas.drawLine(int(scale * FW + x + scale * geo.GapX * 0.5 + 0.5), coupleY, childX, childBottom);
    } else {
        canvas.drawLine(xm, nearY, xm, coupleY);
        canvas.drawLine(xm, coupleY, childX, childBottom);
    }
}

void TPageChartRun::drawPage(QPainter &canvas, int pageNumber)
{
    background(canvas);
    heading(canvas, pageNumber);
    std::deque<TRahmenData *> queue;
    std::vector<std::unique_ptr<TRahmenData>> frames;
    const auto newFrame = [&](TPerson *p, std::int64_t number) {
        frames.push_back(std::make_unique<TRahmenData>(p));
        frames.back()->Group = number;
        queue.push_back(frames.back().get());
        return frames.back().get();
    };
    newFrame(pages.front().first, 1);
    int g = pages.front().second, r = 1;
    std::int64_t b = 2;
    while (!queue.empty()) {
        TRahmenData *T = queue.front();
        const std::int64_t n = T->Group;
        TPerson *Q = T->Person;
        if (n >= b) {
            ++r;
            ++g;
            if ((o.NotAllGenerations && g > o.MaxGenerations) || r > o.GenerationsPerPage)
                break;
            b *= 2;
        }
        queue.pop_front();
        const int x = geo.Left(n), y = frameTop(n);
        TPerson *father = Q->GetFather(), *mother = Q->GetMother();
        d.DrawPersonFrame(canvas, x, y, n, nullptr, true, other, female, male, geo.Scale, T);
        drawLines(canvas, T, n, x, y);
        if (r == o.GenerationsPerPage && !(o.NotAllGenerations && g == o.MaxGenerations)) {
            const bool parentsShown = (!father || father->Group != 0) && (!mother || mother->Group != 0);
            int reference = 0;
            if ((!father && !mother) || (parentsShown && Q->Group > 1)) {
                for (size_t i = 0; i < pages.size() && (father || mother); ++i)
                    if (pages[i].first == Q)
                        reference = int(i) + pageNumber;
            } else {
                reference = nextPage++;
                pages.emplace_back(Q, g);
                const bool once = Q->WorkNumber < 2;
                for (TPerson *p : {father, mother})
                    if (p && (!once || p->WorkNumber > 1))
                        p->Group = 1;
            }
            if (reference > 0)
                drawReference(canvas, x, y, reference);
        }
        TRahmenData *ff = nullptr;
        if (father && (Q->Group == 1 || father->Group == 0 || r == 1)) {
            ff = newFrame(father, 2 * n);
            father->Mark = 2 * n;
            ++father->Group;
        }
        if (mother && (Q->Group == 1 || mother->Group == 0 || r == 1)) {
            TRahmenData *mf = newFrame(mother, 2 * n + 1);
            mother->Mark = 2 * n + 1;
            ++mother->Group;
            if (ff) {
                ff->AddPartner(mf);
                mf->AddPartner(ff);
            }
        }
    }
}

QList<TPageChartPage> TPageChartRun::Run(TPerson *start)
{
    const TMarginSettings &margins = Settings().Raender;
    pp.SetMeasureUnit(muInches);
    pp.SetMarginLeft(CmToInches(margins.links));
    pp.SetMarginRight(CmToInches(margins.rechts));
    pp.SetMarginTop(CmToInches(margins.oben));
    pp.SetMarginBottom(CmToInches(margins.unten));
    pp.SetFriendlyFooter(QByteArray());
    pp.SetHeader(QString());
    pp.SetFooter(QString());
    pp.BeginDoc();
    setUp(start);
    pp.SetTitle(s.ChartTitle);
    ResetPersonWorkFields(CurrentFamily());
    CountAncestorVisits(start, limit);
    start->Mark = 1;
    pages.emplace_back(start, 1);
    for (int page = 1; !pages.empty(); ++page) {
        result.append(TPageChartPage());
        QPainter &canvas = pp.GetCanvas();
        drawPage(canvas, page);
        pages.pop_front();
        drawPageNumber(canvas, page);
        if (!pages.empty())
            pp.NewPage();
    }
    pp.EndDoc();
    return result;
}
} // namespace

QList<TPageChartPage> CreateAncestorPages(TPagePrinter &printer, TChartDrawing &drawing, TPerson *start,
                                          const TPageChartOptions &options)
{
    if (!start)
        return {};
    TPageChartRun run(printer, drawing, options);
    return run.Run(start);
}
