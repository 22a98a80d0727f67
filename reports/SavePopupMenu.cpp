/*
 * Offers the save formats that fit what the main window shows and passes the chosen one to the
 * chart or the list preview. The menu is built once per form with every entry hidden; each time it
 * opens, a context is gathered from the hooks and the list preview, and SaveMenuEntryShown decides
 * entry by entry. A click asks again whether a chart is showing, so it does not rely on the
 * context of the opening. The remaining functions serve the saving itself: asking for a file name,
 * guarding the open family file and writing preview pages as a PDF with its metadata.
 */
#include "reports/SavePopupMenu.h"

#include "fileformats/WzhWriter.h"
#include "foundation/AppFolders.h"
#include "foundation/MessageBox.h"
#include "foundation/ProgramHelpers.h"
#include "localisation/LangTexts.h"
#include "mainwindow/FileDialogRows.h"
#include "mainwindow/MainForm.h"
#include "model/AllData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "platform/MetafilePlayer.h"
#include "platform/ReferenceDevice.h"
#include "platform/SaveFiles.h"
#include "reports/ListPreview.h"
#include "reports/PagePrinter.h"

#include <QAction>
#include <QDateTime>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace
{
// The format travels in the action's data, where ShowSaveMenuEntries reads it back; the name
// becomes the action's object name and the caption its visible text.
struct TEntry {
    int format;
    const char *name;
    const char *caption;
};
// The menu shows its entries in this order. A format added here stays hidden until
// SaveMenuEntryShown has a case for it.
const TEntry kEntries[] = {
    {SaveAmiPro, "FileFormat2", "AmiPro"},
    {SaveText, "FileFormat3", "Textdatei"},
    {SaveHtml, "FileFormat4", "HTML"},
    {SaveTex, "FileFormat6", "TeX/LaTeX"},
    {SaveWord, "FileFormat7", "Microsoft Word"},
    {SaveRtf, "FileFormat8", "Rich Text Format"},
    {SaveBirthdays, "FileFormat10", "Geburtstagsmerker"},
    {SaveEmf, "FileFormat11", "Enhanced MetaFile"},
    {SaveWmf, "FileFormat12", "Windows MetaFile"},
    {SaveBmp, "BitmapItem", "Bitmap"},
    {SaveGif, "GIFItem", "GIF Image"},
    {SaveJpeg, "JPEGItem", "JPEG-Grafikdatei"},
    {SavePng, "PNGItem", "Portable Network Graphic"},
    {SaveTiff, "TIFFItem", "TIFF-Grafikdatei"},
    {SavePdf, "PDFItem", "PDF-Datei"},
    {SaveSvg, "SVGItem", "SVG-Datei"},
    {SaveWzh, "WzhItem", "Wurzelbuch"},
};

/// The text as XML character data: markup characters escaped, characters XML forbids dropped.
QByteArray xmlText(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    // Going by whole code points keeps characters above U+FFFF in one piece; as UTF-16 halves they
    // would fall into the gap between D7FF and E000 and be dropped. A tab or line feed stays, a
    // character such as U+0001 goes.
    for (const char32_t c : text.toUcs4()) {
        const bool allowed = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
                             (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
        if (allowed)
            kept += QString::fromUcs4(&c, 1);
    }
    return kept.toHtmlEscaped().toUtf8();
}

void entryClicked(TMainForm &form, int format)
{
    const TSaveMenuHooks &hooks = SaveMenuHooks();
    // A showing chart takes precedence: without a saveChart hook the click does nothing and does
    // not fall through to the list. The hooks are tested first because calling an empty
    // std::function throws.
    if (hooks.chartShowing && hooks.chartShowing(form)) {
        if (hooks.saveChart)
            hooks.saveChart(form, format);
    } else if (TListPreview *preview = ListPreviewOf(form)) {
        preview->FileFormatClick(format);
    }
}
} // namespace

bool SaveMenuEntryShown(int format, const TSaveMenuContext &context)
{
    // True only for a list shown as text pages, neither a chart nor a list preview with chart
    // pages (mode 1). A list of kind 5 in mode 0 thus offers text, TeX, Word, RTF and PDF, but
    // neither HTML nor the Wurzelbuch format.
    const bool listPages = !context.chartPreview && context.listPreviewMode == 0;
    switch (format) {
    case SaveText:
    case SaveTex:
    case SaveWord:
    case SaveRtf:
        return listPages;
    case SaveHtml:
        return listPages && context.listKind != 5 && context.listKind != 6 && context.listKind != 7;
    case SaveEmf:
    case SaveWmf:
    case SaveBmp:
    case SaveGif:
    case SaveJpeg:
    case SavePng:
    case SaveTiff:
    case SaveSvg:
        return context.chartPreview;
    case SavePdf:
        return true;
    case SaveWzh:
        // Any chart pages will do, whether from the chart preview or a list preview; text lists
        // qualify by their kind alone.
        return context.chartPreview || context.listPreviewMode == 1 || context.listKind == 0 ||
               context.listKind == 1 || context.listKind == 2 || context.listKind == 4;
    default:
        return false;
    }
}

// The hooks are looked up when the menu opens or is clicked, so they may be set after the menu was
// built.
TSaveMenuHooks &SaveMenuHooks()
{
    static TSaveMenuHooks hooks;
    return hooks;
}

QMenu *SavePopupMenuOf(TMainForm &form)
{
    // The object name is what finds the menu again. Changing it would build a second menu on every
    // call.
    if (auto *menu = form.findChild<QMenu *>(QStringLiteral("SavePopupMenu"), Qt::FindDirectChildrenOnly))
        return menu;
    auto *menu = new QMenu(&form);
    menu->setObjectName(QStringLiteral("SavePopupMenu"));
    for (const TEntry &entry : kEntries) {
        QAction *action = menu->addAction(QString::fromUtf8(entry.caption));
        action->setObjectName(QString::fromLatin1(entry.name));
        action->setData(entry.format);
        action->setVisible(false);
        const int format = entry.format;
        // The form is both the receiver and the captured reference, so the connection ends with it
        // and the lambda cannot run on a deleted form.
        QObject::connect(action, &QAction::triggered, &form, [&form, format] { entryClicked(form, format); });
    }
    // The context is gathered at each opening, since the window may have switched between chart
    // and list since the last one.
    QObject::connect(menu, &QMenu::aboutToShow, &form, [&form, menu] {
        TSaveMenuContext context;
        const TSaveMenuHooks &hooks = SaveMenuHooks();
        context.chartPreview = hooks.chartShowing && hooks.chartShowing(form);
        if (const TListPreview *preview = ListPreviewOf(form)) {
            context.listKind = preview->ShownListKind();
            context.listPreviewMode = preview->ShowsChartPages() ? 1 : 0;
        }
        ShowSaveMenuEntries(menu, context);
    });
    return menu;
}

void ShowSaveMenuEntries(QMenu *menu, const TSaveMenuContext &context)
{
    for (QAction *action : menu->actions())
        action->setVisible(SaveMenuEntryShown(action->data().toInt(), context));
}

// Returns true with the path left in FileDialogState().chosenFileName, where the caller reads it.
// Declining to overwrite reopens the file dialog; only cancelling that dialog gives false.
bool AskSaveFileName(QWidget *owner, int dialogKind, const QString &documentName)
{
    for (;;) {
        // Cleared on each round so that a name refused before is not carried into the next one.
        FileDialogState().chosenFileName.clear();
        if (!ShowFileDialog(owner, dialogKind, GetOutputFolder(), documentName))
            return false;
        const QString path = FileDialogState().chosenFileName;
        if (!QFileInfo::exists(path) ||
            ShowAppMessageBox(FormatLangTextStr("OverwriteFile", path),
                              MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES)
            return true;
    }
}

void ShowSavingError()
{
    ShowAppMessageBox(GetLangText("ErrorWhileSaving"), MB_OK | MB_ICONSTOP);
}

bool SaveMarkedPersonsAsFamilyFile(const QString &path)
{
    const QString own = CurrentFamily().CurrentFileName;
    // Both paths are made absolute, so a relative spelling of the open file's name is compared on
    // equal terms. A family without a file name has nothing to protect, and the test is skipped.
    if (!own.isEmpty() && QFileInfo(path).absoluteFilePath() == QFileInfo(own).absoluteFilePath()) {
        ShowAppMessageBox(GetLangText("OutputIsOpenFamilyFile"), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return SaveFamilyToWzhFile(CurrentFamily(), path, false, true);
}

QString PdfCreatorText()
{
    return QStringLiteral("Wurzelhain ") + ProgramVersion();
}

// Takes only the first line of the submitter's text, so a following address stays out of the PDF.
// Without a database it is empty, and PdfXmpMetadata then leaves out the creator element.
QString PdfAuthorText()
{
    const TAllData *data = CurrentFamily().Database;
    return data ? data->GetSubmitterText().section(u'\n', 0, 0).trimmed() : QString();
}

bool WritePagesPdf(const TPagePrinter &pages, const QString &path, const QString &title, const QString &subject)
{
    const TReferenceDevice &device = GetReferenceDevice();
    // QSaveFile collects the output apart from the target until it is committed, so each early
    // return below leaves an existing file at the path unchanged.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    {
        // The inner block ends the writer's life before the commit, so nothing can still write to
        // the file. The painter is declared after the writer and is therefore destroyed before it
        // on the early returns too.
        QPdfWriter pdf(&file);
        pdf.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
        // The writer takes the reference device's resolution, so that the pixel positions recorded
        // in the pages keep their scale.
        pdf.setResolution(device.dpiX);
        pdf.setTitle(title);
        pdf.setCreator(PdfCreatorText());
        pdf.setDocumentXmpMetadata(PdfXmpMetadata(title, PdfAuthorText(), subject, PdfCreatorText()));
        // Pixels become millimetres through inches: 2480 pixels at 300 dpi are 2480 * 25.4 / 300,
        // about 210 mm.
        const QSizeF mm(device.pageSize.width() * 25.4 / device.dpiX,
                        device.pageSize.height() * 25.4 / device.dpiY);
        pdf.setPageSize(QPageSize(mm, QPageSize::Millimeter));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&pdf))
            return false;
        // The page margins are zero, so drawing starts at the corner of the sheet, and the gutter
        // alone shifts every page.
        const QPointF gutter(pages.MeasureUnitsToPixelsH(pages.GetGutterLeft()),
                             pages.MeasureUnitsToPixelsV(pages.GetGutterTop()));
        for (int page = 1; page <= pages.GetPageCount(); ++page) {
            // Beginning the painter already opens the first page; calling newPage for it too would
            // put a blank sheet in front.
            if (page > 1 && !pdf.newPage())
                return false;
            PlayMetafileAt(painter, pages.GetPages(page), gutter);
        }
        // Ending the painter makes the writer finish the document, which has to happen before the
        // file is committed.
        painter.end();
    }
    return CommitSaveFile(file);
}

// Builds the metadata packet by hand because setDocumentXmpMetadata puts it in place of the one Qt
// would write. It therefore has to carry the PDF/A identification itself, and it repeats the title
// and creator given to the writer so that both records agree.
QByteArray PdfXmpMetadata(const QString &title, const QString &author, const QString &subject,
                          const QString &creatorTool)
{
    const auto esc = [](const QString &text) { return xmlText(text); };
    const QDateTime local = QDateTime::currentDateTime();
    // Qt writes a local time in ISO form without a zone. Converting it to a fixed offset first
    // adds one, such as 10:00:00+02:00.
    const QByteArray now = local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate).toUtf8();
    // Title and description are language alternatives in XMP and need this wrapper with a default
    // language; the author goes into an ordered list instead.
    const auto alt = [&](const QString &text) {
        return "<rdf:Alt><rdf:li xml:lang=\"x-default\">" + esc(text) + "</rdf:li></rdf:Alt>";
    };
    QByteArray xmp =
        "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
        "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
        "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
        " xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\"\n"
        " xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\">\n";
    xmp += "<dc:title>" + alt(title) + "</dc:title>\n";
    // Empty author and subject leave their elements out altogether rather than writing empty ones.
    if (!author.isEmpty())
        xmp += "<dc:creator><rdf:Seq><rdf:li>" + esc(author) + "</rdf:li></rdf:Seq></dc:creator>\n";
    if (!subject.isEmpty())
        xmp += "<dc:description>" + alt(subject) + "</dc:description>\n";
    xmp += "<xmp:CreatorTool>" + esc(creatorTool) + "</xmp:CreatorTool>\n";
    // One timestamp serves both dates, so creation and modification cannot differ by a second.
    xmp += "<xmp:CreateDate>" + now + "</xmp:CreateDate>\n<xmp:ModifyDate>" + now + "</xmp:ModifyDate>\n";
    xmp += "<pdf:Producer>Qt " QT_VERSION_STR "</pdf:Producer>\n";
    // Part 1 with conformance B states PDF/A-1b and has to match the version set in WritePagesPdf.
    xmp += "<pdfaid:part>1</pdfaid:part>\n<pdfaid:conformance>B</pdfaid:conformance>\n";
    xmp += "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>";
    return xmp;
}
