/*
 * Saves the chart shown in the preview, from the choice of a menu entry to the offer to open the
 * finished file. SaveChartAs first settles what can change the picture, the pixel size of a bitmap
 * or narrower frames for a PDF, and then asks for the file name. The format lives in the shared
 * file dialog state, where the save dialog may change it, so writeChosen reads it again from there
 * and not from the menu entry. Pixel and millimetre sizes come from the chart dialog's state,
 * which also lists the persons for a family file. A cancelled question ends the save before
 * anything is written.
 */
#include "charts/ChartSaving.h"

#include "charts/BildgroesseForm.h"
#include "charts/ChartExport.h"
#include "charts/ChartPreview.h"
#include "charts/SvgCanvas.h"
#include "charts/TafelDruckForm.h"
#include "fileformats/WzhWriter.h"
#include "foundation/MessageBox.h"
#include "foundation/WaitCursor.h"
#include "localisation/LangTexts.h"
#include "localisation/OutputFileOpening.h"
#include "localisation/Settings.h"
#include "mainwindow/FileDialogRows.h"
#include "mainwindow/MainForm.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/ProgramFiles.h"
#include "platform/ReferenceDevice.h"
#include "reports/SavePopupMenu.h"

#include <QFileInfo>
#include <QScrollBar>
#include <QSpinBox>

namespace
{
constexpr int kLargestPdfMm = 5080; // 200 inches, the largest page a PDF holds

// Relies on the bitmap formats standing together in TSaveFormat, with SaveBmp first and SaveTiff
// last.
bool isBitmap(int format)
{
    return format >= SaveBmp && format <= SaveTiff;
}

QSize chartPixels()
{
    const TChartState &s = ChartDialog().State;
    return QSize(s.MetafileWidth, s.MetafileHeight);
}

QSize chartMm()
{
    const TChartState &s = ChartDialog().State;
    return QSize(s.GetChartWidthMm(), s.GetChartHeightMm());
}

// The picture size dialog on the proposal; with `recover` a size above it first saves the family
// for recovery, since building the picture may exhaust the memory.
bool askSize(TMainForm &form, int format, QSize &size, int &dpi, bool recover)
{
    const QSize proposed = ProposedPictureSize(chartPixels().width(), chartPixels().height());
    if (!AskPictureSize(&form, proposed, chartMm(), size, &dpi, format))
        return false;
    // Being larger in one direction is enough. The save comes after the dialog, when the chosen
    // size is known, and before any picture is built.
    if (recover && (size.height() > proposed.height() || size.width() > proposed.width()))
        form.AutoSaveTimerTimer();
    return true;
}

// A chart beyond the largest PDF page is laid out again with narrower frames; false on Cancel.
bool fitChartToPdf(TChartPreview &preview)
{
    TTafelDruckForm &dialog = ChartDialog();
    const TChartState &s = dialog.State;
    const double widthMm = s.GetChartWidthMmExact(), heightMm = s.GetChartHeightMmExact();
    if (widthMm <= kLargestPdfMm && heightMm <= kLargestPdfMm)
        return true;
    if (ShowAppMessageBox(GetLangText("ResizeBigPdfGraphic"), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return false;
    // Chart units per centimetre: the resolution times 0.3937 inches, or 60 without a printer.
    const double perCm = ProgramPrintersAvailable() ? GetReferenceDevice().dpiX * 10 * 0.0393700787 : 60;
    // 508 cm is the PDF limit again, so each factor is the largest length over the present one. At
    // 600 dpi the limit is about 120000 units; a height of 150000 gives 0.8, and a frame width of
    // 52 becomes 41, as the fraction is cut off.
    const double fh = heightMm > kLargestPdfMm ? perCm * 508 / s.MetafileHeight : 1;
    const double fw = widthMm > kLargestPdfMm ? perCm * 508 / s.MetafileWidth : 1;
    dialog.RahmenBreite->setValue(int(dialog.RahmenBreite->value() * std::min(fh, fw)));
    // The new chart is built from the dialog's values, so the frame width has to be set before
    // this call.
    preview.ShowChartPreview(false);
    return true;
}

// Marks the persons of the chart's frames for the family-file save; false when it has none.
bool markChartPersons()
{
    // Marks sit on the persons themselves and outlast a save, so the whole family is cleared
    // first; otherwise persons marked earlier would get into the file.
    for (TPerson *p = GetChainFirstPerson(CurrentFamily().PersonChainHead); p; p = p->GetNext())
        p->Mark = 0;
    const QList<TPerson *> persons = ChartDialog().State.ChartPersons();
    for (TPerson *p : persons)
        p->Mark = 1;
    return !persons.isEmpty();
}

// This just informs: the save goes on after the message.
void warnOfNonVectorPictures()
{
    const TChartState &s = ChartDialog().State;
    const TChartSettings &t = Settings().Tafel;
    auto notEmf = [](const QString &file) { return !file.endsWith(QStringLiteral(".emf")); };
    if (notEmf(s.FrameFileMale) || notEmf(s.FrameFileFemale) || (t.UseDefaultPic && t.DefPicBgTransparent))
        ShowAppMessageBox(GetLangText("GraphicsProblemWithMetaFile"), MB_OK | MB_ICONINFORMATION);
}

// Writes the file in the format the dialog left; false when nothing was written.
bool writeChosen(TMainForm &form, QSize size, int dpi)
{
    const TFileDialogState &dialogs = FileDialogState();
    const int format = dialogs.saveDialogFormat;
    const QString &path = dialogs.chosenFileName;
    const TTafelDruckForm &dialog = ChartDialog();
    // A family file holds persons and no picture, so it leaves here, before the size questions and
    // the drawing.
    if (format == SaveWzh) {
        if (!markChartPersons()) {
            ShowAppMessageBox(GetLangText("ChartHasNoPersons"), MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        return SaveMarkedPersonsAsFamilyFile(path);
    }
    if (isBitmap(format)) {
        // A negative width means no size was asked yet: the menu entry was no bitmap, but the save
        // dialog switched to one.
        if (size.width() < 0 && !askSize(form, format, size, dpi, false))
            return false;
        // Checked here for the final format, since the save dialog may have gone from one bitmap
        // format to another after the size was chosen. The result is the key of the message, or
        // null when the size will do.
        if (const char *refusal = PictureSizeRefusal(format, size)) {
            ShowAppMessageBox(FormatLangTextIntInt(refusal, size.width(), size.height()),
                              MB_OK | MB_ICONSTOP);
            return false;
        }
    }
    if (format == SaveEmf || format == SaveWmf)
        warnOfNonVectorPictures();
    // Both flags live outside the block so that the wait cursor is gone before a message box
    // opens.
    bool written = false, tooLarge = false;
    {
        TWaitCursor wait;
        if (format == SaveSvg || format == SaveSvgPictureFiles) {
            const TChartState &s = dialog.State;
            written = WriteChartSvg(dialog.ChartMetafile, s.MetafileWidth, s.MetafileHeight, path, s.ChartTitle,
                                    format == SaveSvg);
        } else if (format == SavePdf) {
            const TChartState &s = dialog.State;
            written = WriteChartPdf(dialog.ChartMetafile,
                                    QSizeF(s.GetChartWidthMmExact(), s.GetChartHeightMmExact()), path,
                                    s.ChartTitle);
        } else {
            // The picture records the resolution chosen in the size dialog.
            written = WriteChartFile(dialog.ChartMetafile, format, size, path, QSizeF(dpi, dpi), &tooLarge);
        }
    }
    // The specific message takes the place of the general one, so the user sees a single box.
    if (tooLarge)
        ShowAppMessageBox(GetLangText("ChartMetafileTooLarge"), MB_OK | MB_ICONSTOP);
    else if (!written)
        ShowSavingError();
    return written;
}
} // namespace

void SaveChartAs(TMainForm &form, TChartPreview &preview, int format)
{
    TFileDialogState &dialogs = FileDialogState();
    dialogs.currentFileKind = dialogs.saveDialogFormat = format;
    TOutputDocumentState document;
    document.ChartPreviewShown = true;
    document.ChartTitle = ChartDialog().State.ChartTitle;
    const QString name = GetOutputDocumentName(CurrentFamily(), document);
    // The width of -1 tells writeChosen that no size has been chosen.
    QSize size(-1, -1);
    int dpi = 0;
    if (isBitmap(format) && !askSize(form, format, size, dpi, true))
        return;
    if (format == SavePdf && !fitChartToPdf(preview))
        return;
    if (!AskSaveFileName(&form, FileDialogSaveGraphics, name))
        return;
    // A family file is not offered for opening. The format is read from the dialog state, as it
    // may differ from the menu entry by now.
    if (writeChosen(form, size, dpi) && dialogs.saveDialogFormat != SaveWzh)
        AskAndOpenOutputFile(dialogs.chosenFileName);
}
