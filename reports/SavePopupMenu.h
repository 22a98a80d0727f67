// The "Speichern" menu of the list and chart previews: one menu per main window with an entry
// for each output format (an entry's data is its format code), which entries each preview
// shows, the save dialog with its overwrite question, files written whole or not at all, the
// persons of an output saved as a family file, and the list pages saved as one PDF file.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QMenu;
class QWidget;
class TMainForm;
class TPagePrinter;

/// Format codes of the menu entries and of the picture and page save dialogs.
enum TSaveFormat : int {
    SaveAmiPro = 1,
    SaveText = 2,
    SaveHtml = 3,
    SaveTex = 4,
    SaveWord = 5,
    SaveRtf = 6,
    SaveBirthdays = 7,
    SaveEmf = 8,
    SaveWmf = 9,
    SaveBmp = 10,
    SaveGif = 11,
    SaveJpeg = 12,
    SavePng = 13,
    SaveTiff = 14,
    SavePdf = 15,
    SaveSvg = 16,
    SaveWzh = 17,
    /// A row of the picture save dialog only: SVG with its pictures in files beside it.
    SaveSvgPictureFiles = 18,
};

/// What the preview shows, which decides the entries of the menu.
struct TSaveMenuContext {
    bool chartPreview = false;
    int listKind = 0;        ///< page of the list dialog
    int listPreviewMode = 0; ///< 0 pages of a list, 1 pages of the page-based ancestor chart
};
bool SaveMenuEntryShown(int format, const TSaveMenuContext &context);

/// How the menu reaches the chart preview, which lies above this folder.
struct TSaveMenuHooks {
    std::function<bool(TMainForm &)> chartShowing;
    std::function<void(TMainForm &, int format)> saveChart;
};
TSaveMenuHooks &SaveMenuHooks();

/// The main window's menu ("SavePopupMenu"), made on first use; its entries follow the preview
/// that shows when it opens, and each entry saves in its format.
QMenu *SavePopupMenuOf(TMainForm &form);
/// Shows the entries that fit the context.
void ShowSaveMenuEntries(QMenu *menu, const TSaveMenuContext &context);

/// The save dialog of the kind until a new file is chosen or the user agrees to replace an old
/// one ("OverwriteFile", No shows the dialog again). False when cancelled; the path and the
/// format kept in the dialog are in FileDialogState().
bool AskSaveFileName(QWidget *owner, int dialogKind, const QString &documentName);

/// Shows "ErrorWhileSaving" with a stop icon.
void ShowSavingError();

/// Saves the persons with a mark as a family file of the program's own format. Refuses the open
/// family's own file (it would replace the family by the output's persons) with a message.
bool SaveMarkedPersonsAsFamilyFile(const QString &path);

/// Every page of the printer as a page of a PDF/A file of the reference device's page size,
/// drawn at the printable corner, with title, author and subject; false when writing failed.
bool WritePagesPdf(const TPagePrinter &pages, const QString &path, const QString &title, const QString &subject);
/// The creator named in written PDF files.
QString PdfCreatorText();
/// The document metadata (XMP) of a PDF/A-1b file: title, author, subject, creating program and
/// the PDF/A marks. Qt's PDF writer has no author of its own; metadata set this way replaces the
/// writer's, so it carries everything the writer would have put there.
QByteArray PdfXmpMetadata(const QString &title, const QString &author, const QString &subject,
                          const QString &creatorTool);
/// The author named in written PDF files: the first line of the open family's submitter.
QString PdfAuthorText();
