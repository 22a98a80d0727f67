// The connecting lines of finished posters, read back from the chart recording as line
// segments: every child's sibling line reaches a frame of its parents, also where the parents'
// frames stand apart with other frames between them (a man with three wives, a wife or widow
// whose frame is reused two places from her later husband, beyond an earlier husband).
#include "ChartFixture.h"

#include <algorithm>
#include <cmath>

#include "charts/ChartState.h"
#include "charts/LineCharts.h"
#include "charts/Posters.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "platform/Metafile.h"
#include "platform/ReferenceDevice.h"

using namespace charttest;

namespace
{
struct TSegment {
    QPointF a, b;
};

/// The straight segments of the recording's polylines.
QList<TSegment> lineSegments(const TMetafile &chart)
{
    QList<TSegment> segments;
    for (const TEmfRecord &rec : chart.records) {
        if (rec.type != emr::Polyline)
            continue;
        TLeReader r(rec.data);
        r.skip(16);
        const quint32 n = r.u32();
        r.need(n, 8);
        QPointF last;
        for (quint32 i = 0; i < n; ++i) {
            const int x = r.i32();
            const QPointF p(x, r.i32());
            if (i > 0)
                segments.append({last, p});
            last = p;
        }
    }
    return segments;
}

double distanceToSegment(QPointF p, const TSegment &s)
{
    const QPointF d = s.b - s.a;
    const double len2 = QPointF::dotProduct(d, d);
    const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - s.a, d) / len2, 0.0, 1.0) : 0.0;
    const QPointF q = s.a + t * d - p;
    return std::hypot(q.x(), q.y());
}

bool touch(const TSegment &s, const TSegment &t)
{
    constexpr double near = 1.5;
    return distanceToSegment(s.a, t) <= near || distanceToSegment(s.b, t) <= near ||
           distanceToSegment(t.a, s) <= near || distanceToSegment(t.b, s) <= near;
}

/// The end points of every segment joined to a segment that leaves the top edge of the frame.
QList<QPointF> pointsReachedFrom(const QRect &frame, const QList<TSegment> &segments)
{
    const double cx = frame.left() + frame.width() / 2.0;
    QList<int> open;
    QList<bool> seen(segments.size(), false);
    for (int i = 0; i < segments.size(); ++i)
        for (QPointF p : {segments[i].a, segments[i].b})
            if (std::abs(p.x() - cx) <= 1.5 && p.y() < frame.top() && p.y() > frame.top() - frame.height() &&
                !seen[i])
                seen[i] = true, open.append(i);
    QList<QPointF> points;
    while (!open.isEmpty()) {
        const int i = open.takeLast();
        points << segments[i].a << segments[i].b;
        for (int j = 0; j < segments.size(); ++j)
            if (!seen[j] && touch(segments[i], segments[j]))
                seen[j] = true, open.append(j);
    }
    return points;
}

class ChartLinesTest : public ChartTest
{
protected:
    ChartLinesTest()
    {
        SetReferenceDevice(TReferenceDevice::Fixed());
        LoadLangConstants(QStringLiteral("English"));
        Settings().Ahnenposter = TAncestorPosterSettings();
        Settings().Stammposter = TDescendantPosterSettings();
        Settings().Stammposter.STPartner = true;
        Settings().Tafel.RahmenMitBilder = false;
    }
    ~ChartLinesTest() override
    {
        ClearLangConstants();
        ResetReferenceDevice();
    }

    /// True when the child's frame has no parents in the row above, or its lines reach a frame
    /// of one of them.
    static bool reachesParents(const TChartState &state, const QList<TSegment> &segments,
                               const TChartFramePlace &child)
    {
        TPerson *father = child.Person->GetFather();
        TPerson *mother = child.Person->GetMother();
        // The parents' frames in the nearest row above the child.
        int rowBottom = -1;
        for (const TChartFramePlace &p : state.FramePlaces)
            if ((p.Person == father || p.Person == mother) && p.Rect.bottom() < child.Rect.top())
                rowBottom = std::max(rowBottom, p.Rect.bottom());
        QList<QRect> parents;
        for (const TChartFramePlace &p : state.FramePlaces)
            if ((p.Person == father || p.Person == mother) && p.Rect.bottom() == rowBottom)
                parents.append(p.Rect);
        if (parents.size() < 2)
            return true;
        const int band = (child.Rect.top() - rowBottom) / 8;
        const QList<QPointF> reached = pointsReachedFrom(child.Rect, segments);
        return std::any_of(reached.begin(), reached.end(), [&](QPointF p) {
            return std::any_of(parents.begin(), parents.end(), [&](const QRect &r) {
                return p.x() >= r.left() && p.x() <= r.right() && p.y() >= r.bottom() - 2 &&
                       p.y() <= r.bottom() + band;
            });
        });
    }

    /// Names of the children with both parents on the chart none of whose frames has lines
    /// reaching a frame of its parents in the row above (a partner's second frame stands
    /// without them).
    static QStringList childrenWithoutRiser(const TChartState &state, const TMetafile &chart)
    {
        const QList<TSegment> segments = lineSegments(chart);
        QStringList lost, reached;
        for (const TChartFramePlace &child : state.FramePlaces) {
            if (!child.Person || !child.Person->GetFather() || !child.Person->GetMother())
                continue;
            const QString name = child.Person->GetGivenNames();
            if (reachesParents(state, segments, child))
                reached.append(name);
            else
                lost.append(name);
        }
        for (const QString &name : reached)
            lost.removeAll(name);
        return lost;
    }
};
} // namespace

TEST_F(ChartLinesTest, EveryChildRisesToAFrameOfItsParents)
{
    // Mann with three wives, two children each: his third wife stands beyond the second.
    TPerson *mann = person("Mann");
    TPerson *wives[3] = {person("Erste", "A", SexFemale), person("Zweite", "B", SexFemale),
                         person("Dritte", "C", SexFemale)};
    for (int w = 0; w < 3; ++w)
        couple(mann, wives[w],
               {person(qPrintable(QStringLiteral("Kind%1a").arg(w + 1))),
                person(qPrintable(QStringLiteral("Kind%1b").arg(w + 1)), "Muster", SexFemale)});
    // Cousins marry: Rosa stands under her parents and beside Paul.
    TPerson *ahn = person("Ahn"), *ahnin = person("Ahnin", "Alt", SexFemale);
    TPerson *karl = person("Karl"), *klara = person("Klara", "Muster", SexFemale);
    couple(ahn, ahnin, {karl, klara});
    TPerson *karlsFrau = person("Berta", "Ost", SexFemale), *klarasMann = person("Otto", "West");
    TPerson *paul = person("Paul"), *peter = person("Peter");
    TPerson *rosa = person("Rosa", "West", SexFemale), *rita = person("Rita", "West", SexFemale);
    couple(karl, karlsFrau, {paul, peter});
    couple(klarasMann, klara, {rosa, rita});
    couple(paul, rosa, {person("Enkel1"), person("Enkel2", "Muster", SexFemale)});

    // Wilma marries Anton, then Zeno, then Anton's brother Bernd: with the partners' partners
    // her frame stands beyond Zeno's when Bernd's children are placed, two places from Bernd.
    TPerson *vater = person("Vater"), *mutter = person("Mutter", "Alt", SexFemale);
    TPerson *anton = person("Anton"), *bernd = person("Bernd");
    couple(vater, mutter, {anton, person("Carl"), bernd});
    TPerson *wilma = person("Wilma", "Witt", SexFemale);
    TPerson *antons = person("Antons1");
    couple(anton, wilma, {antons, person("Antons2", "Muster", SexFemale)});
    couple(person("Zeno", "Zorn"), wilma, {person("Zenos1", "Zorn"), person("Zenos2", "Zorn", SexFemale)});
    couple(bernd, wilma, {person("Bernds1"), person("Bernds2", "Muster", SexFemale)});
    // Dieter's widow Vera, married to Xaver before, then marries his brother Emil after Yvonne.
    TPerson *opa = person("Opa", "Ost"), *oma = person("Oma", "Ost", SexFemale);
    TPerson *dieter = person("Dieter", "Ost"), *emil = person("Emil", "Ost");
    couple(opa, oma, {dieter, emil});
    TPerson *vera = person("Vera", "Vogt", SexFemale);
    couple(person("Xaver", "Xander"), vera, {person("Xavers1", "Xander"), person("Xavers2", "Xander")});
    couple(dieter, vera, {person("Dieters1", "Ost"), person("Dieters2", "Ost")});
    couple(emil, person("Yvonne", "Yach", SexFemale), {person("Emils1", "Ost")});
    couple(emil, vera, {person("Emils2", "Ost"), person("Emils3", "Ost", SexFemale)});

    struct TCase {
        const char *what;
        TPerson *start;
        int kind;
        bool partnersOfPartners = false; ///< also the partners' partners with their children
        bool relatives = false;          ///< partners, siblings and further descendants
    };
    const TCase cases[] = {
        {"descendant poster of a man with three wives", mann, PosterKind::Descendants},
        {"hourglass of a man with three wives", mann, PosterKind::Hourglass},
        {"descendant poster of a cousin marriage", ahn, PosterKind::Descendants},
        {"hourglass of a cousin marriage", ahn, PosterKind::Hourglass},
        {"hourglass, a wife reused beyond her second husband", vater, PosterKind::Hourglass, true, true},
        {"hourglass, a widow reused beyond her first husband", opa, PosterKind::Hourglass, true, true},
        {"ancestor poster with relatives, a wife reused beyond her second husband", antons, PosterKind::Ancestors,
         false, true},
        // The start person without parents stands on the board from the descendant half.
        {"hourglass with relatives of a man without parents", vater, PosterKind::Hourglass, false, true}};
    TScriptedMessageBoxes boxes;
    for (const TCase &c : cases) {
        TAncestorPosterSettings &at = Settings().Ahnenposter;
        at = TAncestorPosterSettings();
        at.ATPartner = at.ATGeschwister = at.ATMehrNachkommen = c.relatives;
        at.ATPartnerPartner = at.STMehrNachkommen = c.partnersOfPartners;
        Settings().Stammposter.STPartnerPartner = c.partnersOfPartners;
        TChartState state;
        TMetafile chart;
        TChartBuilder builder(state, chart, TChartLook{});
        TPosterOptions options;
        options.Kind = c.kind;
        options.StartPos = c.kind == PosterKind::Descendants ? 0 : 1; // parents above their children
        const int made = c.kind == PosterKind::Descendants
                             ? CreateDescendantPoster(builder, c.start, options, false)
                             : CreateAncestorPoster(builder, c.start, options, c.kind == PosterKind::Hourglass, false);
        ASSERT_EQ(made, 1) << c.what;
        ASSERT_FALSE(state.FramePlaces.isEmpty()) << c.what;
        EXPECT_EQ(childrenWithoutRiser(state, chart), QStringList()) << c.what;
    }
}

