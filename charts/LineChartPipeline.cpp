// The steps every line chart runs after its walk: frame and font sizes, layout, title,
// background, frames and lines on the recording, then the status texts.
#include "charts/LineCharts.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

#include "charts/ChartBoard.h"
#include "charts/ChartLayout.h"
#include "charts/ChartState.h"
#include "foundation/MessageBox.h"
#include "foundation/TextFormat.h"
#include "foundation/WaitCursor.h"
#include "foundation/ui/CanvasUtils.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/ui/MsgBoxForm.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PersonPictures.h"
#include "platform/EmfPaintDevice.h"
#include "platform/Metafile.h"
#include "platform/ReferenceDevice.h"

namespace
{
// Turns a finished board into a recorded metafile. The two Create methods reset the run, build the
// board and title and pass both to finishLine, which translates the options for FinishChart. There
// each step feeds the next: the frame width gives the scale, the scale the font, the font the
// frame heights, and these the layout and the recording. Results go to the chart state, Status and
// m_chart. The return value is 1 for a drawn chart and 0 if no ancestor was chosen or the layout
// gave a negative width.
constexpr double LineBaseOffset = 0.05;

// Rounds half up for sizes from 0 on: 2.5 becomes 3.
int lineChartPipelineRounded(double v)
{
    return int(v + 0.5);
}

// Height of one line in the canvas's current font, the same for any text, so the font must be set
// before the call.
double lineChartPipelineTextHeight(const QPainter &canvas, const QString &text = QStringLiteral("pXq"))
{
    const QFontMetricsF m(canvas.font(), canvas.device());
    Q_UNUSED(text);
    return std::ceil(m.ascent() + m.descent());
}

} // namespace

TChartBuilder::TChartBuilder(TChartState &state, TMetafile &chart, const TChartLook &look,
                             TChartWindowLink link)
    : Drawing(state, look, GetReferenceDevice().dpiY), m_state(state), m_chart(chart), m_link(std::move(link))
{
}

int TChartBuilder::CreateMainLineChart(TPerson *startPerson, bool maleLine, const TLineChartOptions &options,
                                       bool showMessages)
{
    // A global counter that the walks check against their frame limit; frames of an earlier chart
    // must not count toward this one.
    LiveFrameCount = 0;
    m_state.StartRun();
    auto board = BuildMainLineBoard(startPerson, maleLine, options.AllSiblings, options.BothParents);
    const QString title = Drawing.BuildChartTitle(GetLangText(maleLine ? "MainLine" : "MothersMain"),
                                                  startPerson, options.AllSiblings, false);
    return finishLine(std::move(board), options, title, showMessages);
}

int TChartBuilder::CreateOldestAncestorChart(TPerson *startPerson, const TLineChartOptions &options,
                                             bool showMessages)
{
    LiveFrameCount = 0;
    m_state.StartRun();
    const QList<TPerson *> candidates = FindOldestAncestors(startPerson);
    // Without any candidate the start person is its own oldest ancestor.
    TPerson *oldest = candidates.isEmpty() ? startPerson : candidates.last();
    // Two candidates who are partners need no choice if both parents are shown; the last of them
    // then leads the chart.
    const bool couple = candidates.size() == 2 && options.BothParents &&
                        candidates[0]->GetFamilyIndexOfPartner(candidates[1]) >= 0;
    if (candidates.size() > 1 && !couple) {
        // A redraw keeps the ancestor chosen before while it is still a candidate.
        if (showMessages || !candidates.contains(ChosenAncestor)) {
            // Without a chooser the last candidate is taken.
            TPerson *chosen = m_link.ChoosePerson ? m_link.ChoosePerson(candidates) : candidates.last();
            if (!chosen) {
                // No choice made: the marks are cleared and m_chart stays as it was.
                ClearAllPersonMarks(CurrentFamily());
                return 0;
            }
            ChosenAncestor = chosen;
        }
        oldest = ChosenAncestor;
    }
    auto board = BuildOldestAncestorBoard(oldest, options.AllSiblings, options.BothParents);
    const QString title =
        Drawing.BuildChartTitle(GetLangText("OldestAncestor"), startPerson, options.AllSiblings, false);
    return finishLine(std::move(board), options, title, showMessages);
}

int TChartBuilder::finishLine(std::unique_ptr<TArray> board, const TLineChartOptions &options,
                              const QString &title, bool showMessages, bool ancestorRowFirst)
{
    TChartFinish finish;
    finish.StartPos = options.StartPos;
    finish.FrameWidthMm = options.FrameWidthMm;
    // The layout expects parents in the row after their children: a board with the oldest
    // generation in row 1 is turned round for it.
    finish.ReverseAroundLayout = ancestorRowFirst;
    // Row 1 is drawn at the top for StartPos 0. If it holds the youngest generation, the parents
    // follow below it; if it holds the ancestors, they stand above their children. StartPos other
    // than 0 swaps both cases.
    finish.ParentsBelow = (options.StartPos == 0) != ancestorRowFirst;
    if (ancestorRowFirst) {
        // The two-person charts are drawn from the ancestor's row on and keep room for the
        // sibling lines over row 1 and the partner lines and texts of a couple in the last row.
        finish.DrawRowsForward = true;
        finish.SiblingScanRow = 1;
        // In these fields 0 means no row and a negative value the last row.
        finish.PartnerScanRow = -1;
        finish.Row1ExtraFromPartner = false;
    }
    return FinishChart(std::move(board), finish, title, showMessages);
}

// Two units run through this method: picture pixels of the frame picture (W, H, the borders) and
// pixels of the reference device. A picture length times scale gives a device length. The method
// owns the board and frees it before it returns.
int TChartBuilder::FinishChart(std::unique_ptr<TArray> board, const TChartFinish &options,
                               const QString &ownTitle, bool showMessages)
{
    TChartSettings &t = Settings().Tafel;
    TChartState &s = m_state;
    TWaitCursor wait;
    if (m_link.HidePreview)
        m_link.HidePreview();
    const TReferenceDevice device = GetReferenceDevice();
    const int lines = Drawing.LineSlots();

    // Frame pictures and default profile pictures.
    TMyPicture male = TChartDrawing::LoadFramePicture(s.FrameFileMale);
    TMyPicture female = TChartDrawing::LoadFramePicture(s.FrameFileFemale);
    TMyPicture other = TChartDrawing::LoadFramePicture(s.FrameFileUnknown);
    Drawing.LoadDefaultProfilePictures();
    // 25.4 mm make an inch, so 50 mm at 254 dpi are 500 device pixels; with a picture 250 wide the
    // scale is 2.
    const double frameWidthPx = options.FrameWidthMm * device.dpiX / 25.4;
    // The male picture sets the measure for all three. At least 1, since a picture without width
    // would make the scale a division by zero.
    const int W = std::max(male.GetWidth(), 1);
    const double scale = frameWidthPx / W;

    // Pictures check: without any photo and default pictures the user may switch them off.
    if (t.RahmenMitBilder && !t.UseDefaultPic && showMessages) {
        bool any = false;
        for (int r = 1; r <= board->RowCount() && !any; ++r)
            for (const TRahmenData *f : board->RowFrames(r))
                any = any || (f->Person && HasExistingPicture(f->Person));
        // The answer goes into the setting itself, so later charts follow it too.
        if (!any)
            t.RahmenMitBilder =
                ShowAppMessageBox(GetLangText("NoPicturesFound"), MB_YESNO | MB_ICONQUESTION) == IDYES;
    }

    // Font and line height from the inner width of a frame.
    const int H0 = male.GetHeight();
    // Read from the style's own values, because BorderTop and BorderBottom are overwritten below
    // with stretched ones and would grow with each redraw.
    const int mt = s.FileBorderTop, mb = s.FileBorderBottom;
    const int innerWidth = int((W - s.BorderLeft - s.BorderRight) * scale);
    // The picture's inner height shared out among the text lines: 120 picture pixels, 6 lines and
    // scale 2 give 40.
    int lineHeight = int(double(H0 - mt - mb) / lines * scale);
    {
        // A small throwaway device is enough for measuring text. The block ends the painter before
        // its device goes.
        TEmfPaintDevice scratch(QSize(16, 16), device);
        QPainter canvas(&scratch);
        Drawing.ChartFontSize = Drawing.FitFrameFontSize(canvas, innerWidth, lineHeight);
    }

    // Frame heights stretched to the text lines (and the photo band).
    const int innerH = std::max(H0 - mt - mb, 1);
    // Vertical stretch in device pixels per picture pixel: 6 lines of 50 in an inner height of 120
    // give 2.5.
    float O = float(double(lineHeight) * lines / innerH);
    // Gives all three pictures the same new height in picture pixels. With borders of 20 in sum, O
    // 2.5, scale 2 and 6 lines of 50 that is 25 + 150 = 175, plus extra.
    const auto stretch = [&](double extra) {
        const int h = lineChartPipelineRounded((mt + mb) * O / scale + double(lineHeight) * lines / scale + extra);
        for (TMyPicture *p : {&male, &female, &other})
            p->SetHeight(std::max(h, 1));
    };
    stretch(0);
    // Taken before the photo band is added, so the title size below does not depend on photos.
    const int H1 = male.GetHeight();
    // The inner width, which is also the height of the photo band.
    const int P = W - s.BorderLeft - s.BorderRight;
    if (t.RahmenMitBilder) {
        // Outside the frame the photos just add their band to the height. Inside, the vertical
        // stretch is worked out again for text and photo together, so the borders grow with it.
        if (t.BilderAusserhalbRahmen) {
            for (TMyPicture *p : {&male, &female, &other})
                p->SetHeight(p->GetHeight() + P);
        } else {
            O = float((double(lineHeight) * lines + P * scale) / std::max(male.GetHeight() - mt - mb, 1));
            stretch(P);
        }
    }
    // The photo band counts as part of the top border, which keeps the text below it.
    s.BorderTop = lineChartPipelineRounded(mt * O / scale) + (t.RahmenMitBilder ? P : 0);
    s.BorderBottom = lineChartPipelineRounded(mb * O / scale);
    const int H = male.GetHeight();

    // Size before the layout.
    const double gap = t.PlatzZwischenRahmen;
    const int rows = board->RowCount();
    // A first estimate for the layout: the longest row with gaps of a tenth of a frame, so 3
    // frames take 3.2 widths.
    int content = lineChartPipelineRounded(W * (board->MaxRowLength() * 1.1 - 0.1) * scale);
    int total = s.TotalWidthFor(content);
    int overlap = 0;
    // BorderTop holds the photo band, so the sum in brackets leaves just the stretched top border.
    // With W 200, side borders of 20, BorderTop 185 and PictureOverlap 0.5 that is 25 * 0.5 + 10,
    // cut to 22.
    if (t.RahmenMitBilder && t.BilderAusserhalbRahmen && s.PictureOverlap >= 0)
        overlap = int((s.BorderTop + s.BorderLeft + s.BorderRight - W) * s.PictureOverlap + int(W * 0.05));
    // The gap between rows is a multiple of the frame width: 3 rows of height 175, W 200 and gap
    // 0.5 make 525 + 200 = 725 picture pixels.
    int contentHeight = lineChartPipelineRounded((W * (rows - 1) * gap + rows * (H - overlap)) * scale);
    int totalHeight = s.TotalHeightFor(contentHeight);

    if (options.ReverseAroundLayout)
        board->ReverseRows();
    content = options.LayoutPerson
                  ? LayoutBoardAround(board.get(), W, options.AncestorSide, options.LayoutPerson, content,
                                      total, scale, &s)
                  : LayoutBoard(board.get(), W, options.AncestorSide, content, total, scale, &s);
    // The layout gave up; the recorded chart and its sizes stay untouched.
    if (content < 0)
        return 0;
    // Turned back, because the drawing below counts rows from the board's original row 1.
    if (options.ReverseAroundLayout)
        board->ReverseRows();
    // The layout returns the width really used, so the total is worked out again.
    total = s.TotalWidthFor(content);

    // Footer room and title band, measured on the reference device.
    TEmfPaintDevice measuring(QSize(16, 16), device);
    QPainter probe(&measuring);
    int footer = 0;
    if (t.Footer) {
        Drawing.SetFont(probe, Drawing.Look.FrameFont, Drawing.ChartFontSize);
        // Room for two lines in the frame font.
        footer = int(2 * lineChartPipelineTextHeight(probe));
    }
    s.ChartTitle = t.TafelUeberschriftEigene ? t.TafelUeberschriftText : ownTitle;
    int titleBand = 0;
    int titleSize = 100;
    if (t.TafelUeberschrift && !s.ChartTitle.isEmpty()) {
        // Measured at size 100 first and then scaled in proportion: a frame of 350 device pixels,
        // a height of 140 at size 100 and a factor of 0.2 give size 50.
        Drawing.SetFont(probe, Drawing.Look.HeaderFont, 100);
        const double h100 = std::max(lineChartPipelineTextHeight(probe), 1.0);
        titleSize = std::max(1, int(H1 * 100 * scale / h100 * t.GroesseUeberschrift));
        Drawing.SetFont(probe, Drawing.Look.HeaderFont, titleSize);
        const int width = GetCanvasTextWidth(probe, s.ChartTitle);
        if (width > content && width > 0) {
            const int fullSize = titleSize;
            // Size 50 with a width of 3000 on a chart of 1500 becomes 25.
            titleSize = std::max(1, int(double(titleSize) * content / width));
            // A narrow chart (one column of frames) would shrink a long title below the frame
            // texts: the title keeps one and a half times their size and the chart grows to it.
            const int least = std::min(fullSize, Drawing.ChartFontSize * 3 / 2);
            if (titleSize < least) {
                titleSize = least;
                Drawing.SetFont(probe, Drawing.Look.HeaderFont, titleSize);
                const int wider = GetCanvasTextWidth(probe, s.ChartTitle);
                if (wider > content) {
                    total = s.TotalWidthFor(wider);
                    // Moves the laid-out frames into the wider page. It needs the old content
                    // width, so content changes afterwards.
                    board->CenterInWidth(total, content);
                    content = wider;
                }
            }
            Drawing.SetFont(probe, Drawing.Look.HeaderFont, titleSize);
        }
        // The title's line plus a fifth of a frame height as space below it.
        titleBand = int(H * 0.2 * scale + lineChartPipelineTextHeight(probe));
    }
    // Room for the sibling and partner lines of the scanned rows.
    const auto lineRoom = [&](int row, bool partners) {
        if (row == 0)
            return 0;
        // A negative row number stands for the last row.
        const TFrameList &frames = board->RowFrames(row < 0 ? rows : row);
        const bool any = std::any_of(frames.begin(), frames.end(), [&](const TRahmenData *f) {
            return !(partners ? f->Partners : f->Siblings).empty();
        });
        if (!any)
            return 0;
        Drawing.SetFont(probe, Drawing.Look.FrameFont, Drawing.ChartFontSize);
        const double g = W * scale * gap;
        // Offsets are fractions of the row gap g. With g 200 and a text height of 40 the offset is
        // 44 / 200 + 0.05 = 0.27, which makes a room of 64; marriage date and place together
        // double the offset to 0.54 and give 118.
        double offset = 1.1 * lineChartPipelineTextHeight(probe) / g + LineBaseOffset;
        if (partners && s.ShowsMarriageDate() && s.ShowsMarriagePlace())
            offset *= 2;
        return lineChartPipelineRounded(g * (LineBaseOffset + offset));
    };
    const int siblingRoom = lineRoom(options.SiblingScanRow, false);
    const int partnerRoom = lineRoom(options.PartnerScanRow, true);
    const int row1Room = options.Row1ExtraFromPartner ? partnerRoom : siblingRoom;
    probe.end();
    contentHeight += titleBand + siblingRoom + partnerRoom;
    // A requested height stays fixed: the bands then use up margin instead of enlarging the page.
    if (s.RequestedTotalHeight < 1)
        totalHeight += titleBand + footer + siblingRoom + partnerRoom;
    s.ChartWidth = content;
    s.ChartHeight = contentHeight;
    s.MetafileWidth = total;
    s.MetafileHeight = totalHeight;

    // The recording.
    TEmfPaintDevice recording(QSize(total, totalHeight), device);
    QPainter canvas(&recording);
    canvas.fillRect(QRect(0, 0, total, totalHeight), Qt::white);
    // Content and footer are centred together: a total of 1000, content 800 and footer 40 leave 80
    // above.
    const int top0 = (totalHeight - contentHeight - footer) / 2;
    if (t.UseBackgroundPicture && !t.BackgroundPictureName.isEmpty()) {
        const QImage picture = LoadPictureImage(t.BackgroundPictureName);
        // A chosen picture that cannot be loaded leaves the white ground; the colour is used just
        // when no picture is in use.
        if (!picture.isNull()) {
            QRect r(0, 0, total, totalHeight);
            if (t.BackgroundPictureBehindChart)
                r = QRect(QPoint((total - content) / 2, top0 + titleBand),
                          QPoint((total - content) / 2 + content, top0 + contentHeight));
            DrawPictureEx(canvas, r.left(), r.top(), r.right(), r.bottom(), picture,
                          t.BackgroundPictureProportional, false, t.BackgroundPictureCutOff);
        }
    } else if (t.UseBackgroundColor) {
        const QColor c1 = WinColorToQColor(t.BackgroundColor1);
        if (t.BackgroundColorGradient)
            DrawBandGradient(canvas, QRect(0, 0, total, totalHeight), c1,
                             WinColorToQColor(t.BackgroundColor2));
        else
            canvas.fillRect(QRect(0, 0, total, totalHeight), c1);
    }
    if (t.TafelUeberschrift && !s.ChartTitle.isEmpty()) {
        Drawing.SetFont(canvas, Drawing.Look.HeaderFont, titleSize);
        canvas.setPen(WinColorToQColor(Drawing.Look.HeaderColor));
        canvas.setBackgroundMode(Qt::TransparentMode);
        DrawCanvasText(canvas, (total - GetCanvasTextWidth(canvas, s.ChartTitle)) / 2, top0, s.ChartTitle);
    }

    // Frames: rows from the last down to the first, in a row from the last frame to the first.
    board->CountPersonFrames();
    s.DrawnPersons.clear();
    const bool top = options.StartPos == 0;
    // The lower edge of the same centred block, less the room for row 1: with the numbers above
    // 1000 - 120 = 880, which is top0 plus the content height.
    const int bottom = totalHeight - (totalHeight - contentHeight + footer) / 2 - row1Room;
    // Every frame gets its Y before the first is drawn, because DrawPersonFrame receives the whole
    // board. Row 1 is at the top for StartPos 0, else at the bottom, where m + 1 heights are taken
    // off since Y is a frame's upper edge.
    for (int r = 1; r <= rows; ++r) {
        const int m = r - 1;
        const int y = top ? int(((H - overlap) * m + W * m * gap) * scale + 0.5 + titleBand + row1Room + top0)
                          : int(bottom - ((H - overlap) * (m + 1) + W * m * gap) * scale - 0.5);
        for (TRahmenData *f : board->RowFrames(r))
            f->Y = y;
    }
    s.StartFrameRect = QRect();
    // Stays an empty rectangle if no start person is given or it has no frame.
    if (const TRahmenData *f = options.StartPerson ? board->FindFrame(options.StartPerson) : nullptr)
        s.StartFrameRect = QRect(f->X, f->Y, lineChartPipelineRounded(W * scale), lineChartPipelineRounded(H * scale));
    s.FramePlaces.clear();
    for (int k = 0; k < rows; ++k) {
        // Frames drawn later cover earlier ones. DrawRowsForward turns the order of the rows;
        // within a row it still runs from the last frame to the first.
        const TFrameList &row = board->RowFrames(options.DrawRowsForward ? k + 1 : rows - k);
        for (auto it = row.rbegin(); it != row.rend(); ++it) {
            Drawing.DrawPersonFrame(canvas, (*it)->X, (*it)->Y, 0, board.get(), options.ParentsBelow, other,
                                    female, male, scale, *it);
            // The height leaves out the overlap, so that strip is not counted to the place of this
            // frame.
            s.FramePlaces.append({(*it)->Person, QRect((*it)->X, (*it)->Y, lineChartPipelineRounded(W * scale),
                                                       lineChartPipelineRounded((H - overlap) * scale))});
        }
    }

    // Status texts, counts and footer.
    s.MetafileWidth = total;
    s.MetafileHeight = totalHeight;
    const int c = s.GetPageColumns(), p = s.GetPageRows();
    Status.Pages = QStringLiteral("%1: %2 [%3x%4]").arg(GetLangText("Pages")).arg(c * p).arg(c).arg(p);
    int frames = 0, persons = 0;
    for (int r = 1; r <= rows; ++r)
        for (TRahmenData *f : board->RowFrames(r)) {
            ++frames;
            // Negating the mark counts a person once: someone with two frames is counted at the
            // first and skipped at the second, giving 2 frames and 1 person. The marks are left
            // negative.
            if (f->Person && f->Person->Mark > 0) {
                ++persons;
                f->Person->Mark = -f->Person->Mark;
            }
        }
    Status.PersonCount = persons;
    Status.FrameCount = frames;
    Status.Persons = FormatLangTextOneOrMany("XPersonInBoard", "XPersonsInBoard", persons);
    if (frames != persons)
        Status.Persons += QStringLiteral(" [%1 %2]").arg(frames).arg(GetLangText("Frames"));
    // In the shown language's digit grouping ("37.447 mm" in German).
    const QLocale locale = TextNumberLocale();
    Status.Size = QStringLiteral("%1 mm x %2 mm")
                      .arg(locale.toString(s.GetChartWidthMm()), locale.toString(s.GetChartHeightMm()));
    // Drawn last because it shows the counts found just above.
    Drawing.DrawChartFooter(canvas, persons, rows, frames);
    // The painter has to finish before the recording is taken from the device.
    canvas.end();
    m_chart = recording.metafile();
    // The rest needs just the counts, so the frames are freed before the box waits for the user.
    board.reset();
    // The number reported is that of surplus frames: one person in three frames counts as 2. The
    // box's option decides whether later charts report it again.
    if (frames != persons && showMessages && Settings().Allgemein.ShowDuplicatePersonsInChart) {
        TMsgBoxForm box(QApplication::activeWindow());
        box.PrepareButtons(
            true, 1,
            FormatLangTextOneOrMany("DuplicatePersonInChart", "DuplicatePersonsInChart", frames - persons),
            false);
        box.Execute();
        Settings().Allgemein.ShowDuplicatePersonsInChart = box.IsOptionChecked();
    }
    return 1;
}
