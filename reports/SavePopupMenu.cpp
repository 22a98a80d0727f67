#include "reports/SavePopupMenu.h"

#include "fileformats/WzhWriter.h"
#include "foundation/AppFolders.h"
#include "foundation/MessageBox.h"
#include "foundation/ProgramHelpers.h"
#include "localisation/LangTexts.h"
#include "mainwindow/FileDialogRows.h"
#include "mainwindow/MainForm.h"
#include "model/OpenFamily.h"
#include "platform/MetafilePlayer.h"
#include "platform/ReferenceDevice.h"
#include "platform/SaveFiles.h"
#include "reports/ListPreview.h"
#include "reports/PagePrinter.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace
{
struct TEntry {
    int format;
    const char *name;
    const char *caption;
};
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

void entryClicked(TMainForm &form, int format)
{
    const TSaveMenuHooks &hooks = SaveMenuHooks();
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
        return context.chartPreview || context.listPreviewMode == 1 || context.listKind == 0 ||
               context.listKind == 1 || context.listKind == 2 || context.listKind == 4;
    default:
        return false;
    }
}

TSaveMenuHooks &SaveMenuHooks()
{
    static TSaveMenuHooks hooks;
    return hooks;
}

QMenu *SavePopupMenuOf(TMainForm &form)
{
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
        QObject::connect(action, &QAction::triggered, &form, [&form, format] { entryClicked(form, format); });
    }
    QObject::connect(menu, &QMenu::aboutToShow, &form, [&form, menu] {
        TSaveMenuContext context;
        const TSaveMenuHooks &hooks = SaveMenuHooks();
        context.chartPreview = hooks.chartShowing && hooks.chartShowing(form);
        if (const TListPreview *preview = ListPreviewOf(form))
            context.listKind = preview->ShownListKind();
        ShowSaveMenuEntries(menu, context);
    });
    return menu;
}

void ShowSaveMenuEntries(QMenu *menu, const TSaveMenuContext &context)
{
    for (QAction *action : menu->actions())
        action->setVisible(SaveMenuEntryShown(action->data().toInt(), context));
}

bool AskSaveFileName(QWidget *owner, int dialogKind, const QString &documentName)
{
    for (;;) {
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
    if (!own.isEmpty() && QFileInfo(path).absoluteFilePath() == QFileInfo(own).absoluteFilePath()) {
        ShowAppMessageBox(GetLangText("OutputIsOpenFamilyFile"), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return SaveFamilyToWzhFile(path, false, true);
}

QString PdfCreatorText()
{
    return QStringLiteral("Wurzelhain ") + ProgramVersion();
}

bool WritePagesPdf(const TPagePrinter &pages, const QString &path, const QString &title)
{
    const TReferenceDevice &device = GetReferenceDevice();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    {
        QPdfWriter pdf(&file);
        pdf.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
        pdf.setResolution(device.dpiX);
        pdf.setTitle(title);
        pdf.setCreator(PdfCreatorText());
        const QSizeF mm(device.pageSize.width() * 25.4 / device.dpiX,
                        device.pageSize.height() * 25.4 / device.dpiY);
        pdf.setPageSize(QPageSize(mm, QPageSize::Millimeter));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&pdf))
            return false;
        const QPointF gutter(pages.MeasureUnitsToPixelsH(pages.GetGutterLeft()),
                             pages.MeasureUnitsToPixelsV(pages.GetGutterTop()));
        for (int page = 1; page <= pages.GetPageCount(); ++page) {
            if (page > 1 && !pdf.newPage())
                return false;
            PlayMetafileAt(painter, pages.GetPages(page), gutter);
        }
        painter.end();
    }
    return CommitSaveFile(file);
}
