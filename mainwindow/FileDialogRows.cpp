/*
 * Runs the file dialogs and leaves the chosen path and format in one shared state. FileFilterRows
 * gives the rows of a dialog kind, BuildFileDialogFilter turns them into one filter string with
 * the remembered row marked, and ShowFileDialog shows that and maps the selected filter back to a
 * format id. The mapping goes by position, so the rows, the filter string and the dialog's name
 * filters must stay in the same order.
 */
#include "mainwindow/FileDialogRows.h"

#include "fileformats/FileFormats.h"
#include "foundation/ProgramHelpers.h"
#include "foundation/ui/FileDialogs.h"
#include "localisation/LangTexts.h"

#include <QFileDialog>
#include <QFileInfo>

namespace
{
const TFileFilterRow kListRows[] = {
    {"TxtFilter", 2, ".txt"}, {"HtmFilter", 3, ".htm"}, {"TexFilter", 4, ".tex"},
    {"DocFilter", 5, ".doc"}, {"RtfFilter", 6, ".rtf"},
};
// The family-file rows come from the format table.
QList<TFileFilterRow> familyRows(std::initializer_list<TFamilyFileKind> kinds)
{
    // Each kind passed in must have a row in the format table, because the found row is used
    // without a test.
    QList<TFileFilterRow> rows;
    for (const TFamilyFileKind kind : kinds) {
        const TFileFormatRow *row = FindFileFormatRow(kind);
        rows.append({row->FilterKey, kind, row->Extension});
    }
    return rows;
}
} // namespace

QList<TFileFilterRow> FileFilterRows(int kind)
{
    switch (kind) {
    case FileDialogOpenFamily:
        return familyRows({FileKindOwn, FileKindGedcom, FileKindCsv, FileKindBackup});
    case FileDialogAddFamily:
        return familyRows({FileKindOwn, FileKindGedcom});
    case FileDialogSaveFamily:
        return familyRows({FileKindOwn, FileKindGedcom, FileKindHtmlPage, FileKindTinyTafel, FileKindHtmlSite,
                           FileKindGedMl, FileKindGedcomXml, FileKindCsv});
    case FileDialogLoadSearchWords:
        // Choosing the second row leaves -1 as the format, while the first leaves 0.
        return {{"SbFilter", 0, ".sb"}, {"AllFilter", -1, ".sb"}};
    case FileDialogSaveSearchWords:
        return {{"SbFilter", 0, ".sb"}};
    case FileDialogChooseOutput:
        return QList<TFileFilterRow>(std::begin(kListRows), std::end(kListRows));
    case FileDialogSaveList: {
        // The same five rows as for FileDialogChooseOutput, with one more at the end, so the first
        // five keep their positions in both dialogs.
        QList<TFileFilterRow> rows(std::begin(kListRows), std::end(kListRows));
        rows.append({"WzhFilter", 17, ".wzh"});
        return rows;
    }
    case FileDialogSaveGraphics:
        // Format ids 16 and 18 share the extension ".svg". Only the selected filter text tells
        // them apart, so their two texts must differ.
        return {{"EmfFilter", 8, ".emf"},  {"WmfFilter", 9, ".wmf"},  {"BmpFilter", 10, ".bmp"},
                {"GifFilter", 11, ".gif"}, {"JpgFilter", 12, ".jpg"}, {"PngFilter", 13, ".png"},
                {"TifFilter", 14, ".tif"}, {"PdfFilter", 15, ".pdf"}, {"SvgFilter", 16, ".svg"},
                {"SvgFilesFilter", 18, ".svg"}, {"WzhFilter", 17, ".wzh"}};
    case FileDialogSavePages:
        return {{"PdfFilter", 15, ".pdf"}};
    default:
        return {};
    }
}

const char *FileDialogTitleKey(int kind)
{
    // Indexed by TFileDialogKind, so the order must follow the enum from 0 to 8. A kind outside
    // that range gets "Save".
    static const char *const keys[] = {
        "LoadWzhFile",      "AddWzhFile", "SaveWzhFile",  "LoadSearchWords", "SaveSearchWords",
        "ChooseOutputFile", "Save",       "SaveGraphics", "SavePages"};
    return kind >= 0 && kind < int(std::size(keys)) ? keys[kind] : "Save";
}

bool IsOpenFileDialogKind(int kind)
{
    return kind == FileDialogOpenFamily || kind == FileDialogAddFamily || kind == FileDialogLoadSearchWords;
}

TFileDialogFilter BuildFileDialogFilter(int kind, int rememberedFormat)
{
    // With no row matching, the defaults stay: index 1 and an empty extension. For
    // FileDialogChooseOutput and a remembered format of 4, the match is at i = 2, which gives
    // filterIndex 3 and ".tex".
    TFileDialogFilter result;
    const QList<TFileFilterRow> rows = FileFilterRows(kind);
    for (int i = 0; i < rows.size(); ++i) {
        const QString extension = QString::fromLatin1(rows[i].extension);
        QString text = GetLangText(rows[i].key);
        // A text without "|" has no pattern to split off, so a replacement is built from the
        // extension: ".sb" gives "unknown filetype (*.sb)|*.sb". The row is kept rather than
        // dropped, as leaving it out would shift the positions of those after it.
        if (text.isEmpty() || !text.contains(u'|') || text == QLatin1String(rows[i].key))
            text = QStringLiteral("unknown filetype (*") + extension + QStringLiteral(")|*") + extension;
        // Each row ends with "|", the last one too; ShowFileDialog cuts that final bar off before
        // splitting.
        result.filter += text + u'|';
        if (rows[i].formatId == rememberedFormat) {
            result.filterIndex = i + 1;
            result.defaultExtension = extension;
        }
    }
    return result;
}

QString ProposedSaveName(const QString &fileName, const QString &extension)
{
    if (fileName.isEmpty())
        return QString();
    // Only the part after the last dot counts as the extension, and the extra 1 removes the dot
    // itself. "/data/anc.ged" with ".pdf" becomes "anc.pdf", and with an empty extension "anc".
    const QFileInfo info(fileName);
    QString base = info.fileName();
    if (!info.suffix().isEmpty())
        base.chop(info.suffix().size() + 1);
    return base + extension;
}

QString WithRowExtension(const QString &path, const QString &extension)
{
    const QFileInfo info(path);
    // Another spelling of the row's own extension stays as the user typed it ("anc.html").
    static const char *const kSpellings[][2] = {{".htm", ".html"}, {".jpg", ".jpeg"}, {".tif", ".tiff"}};
    // The spelling pairs apply only when the row's own extension is the short one. With ".htm",
    // "anc.html" and "anc.HTM" come back unchanged; with ".pdf", "anc.html" falls through and
    // becomes "anc.pdf".
    const QString typed = u'.' + info.suffix();
    for (const auto &spelling : kSpellings)
        if (extension.compare(QLatin1String(spelling[0]), Qt::CaseInsensitive) == 0 &&
            (typed.compare(QLatin1String(spelling[0]), Qt::CaseInsensitive) == 0 ||
             typed.compare(QLatin1String(spelling[1]), Qt::CaseInsensitive) == 0))
            return path;
    QString result = path;
    if (!info.suffix().isEmpty())
        result.chop(info.suffix().size() + 1);
    return result + extension;
}

TFileDialogState &FileDialogState()
{
    static TFileDialogState state;
    return state;
}

// The path and the current file kind are written only once a file is chosen, so a cancelled dialog
// leaves those of the previous choice in place.
bool ShowFileDialog(QWidget *owner, int kind, const QString &initialFolder, const QString &fileName)
{
    TFileDialogState &state = FileDialogState();
    const bool opening = IsOpenFileDialogKind(kind);
    const TFileDialogFilter filter =
        BuildFileDialogFilter(kind, opening ? state.openDialogFormat : state.saveDialogFormat);
    const QStringList nameFilters = VclFilterToNameFilters(filter.filter.chopped(1));
    const QList<TFileFilterRow> rows = FileFilterRows(kind);

    QFileDialog dialog(owner, GetLangText(FileDialogTitleKey(kind)), initialFolder);
    dialog.setObjectName(opening ? QStringLiteral("OpenDialog1") : QStringLiteral("SaveDialog1"));
    dialog.setNameFilters(nameFilters);
    // filterIndex counts from 1, the list from 0.
    if (filter.filterIndex - 1 < nameFilters.size())
        dialog.selectNameFilter(nameFilters.at(filter.filterIndex - 1));
    // The open format is reset only after the filter above has been built from it. Cancelling
    // therefore leaves 1, while choosing a file stores that file's format further down.
    if (opening) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::AnyFile);
        state.openDialogFormat = 1; // a preselection serves one dialog only
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // The final path is known only after WithRowExtension has run, so a question asked by the
        // dialog could concern another name. Nothing in this function asks about an existing file.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        // The extension carries its dot and Qt's suffix does not need it: ".pdf" is passed as
        // "pdf".
        dialog.setDefaultSuffix(filter.defaultExtension.mid(1));
        const QString proposed = ProposedSaveName(fileName, filter.defaultExtension);
        if (!proposed.isEmpty())
            dialog.selectFile(proposed);
        // Keeps the suffix in step when the user picks another filter. The lambda holds references
        // to locals, which works because the dialog is declared after them and so is destroyed
        // first.
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog, &nameFilters, &rows](const QString &chosen) {
                             const int row = int(nameFilters.indexOf(chosen));
                             if (row >= 0 && row < rows.size())
                                 dialog.setDefaultSuffix(QString::fromLatin1(rows[row].extension).mid(1));
                         });
    }
    const QString path = ExecFileDialog(dialog);
    if (path.isEmpty())
        return false;
    // If the dialog reports a filter that is not in the list, the preselected row stands in for
    // it.
    int row = int(nameFilters.indexOf(dialog.selectedNameFilter()));
    if (row < 0 || row >= rows.size())
        row = filter.filterIndex - 1;
    const int formatId = row >= 0 && row < rows.size() ? rows[row].formatId : 1;
    if (opening) {
        state.openDialogFormat = formatId;
        state.chosenFileName = path;
        state.currentFileKind = formatId;
        return true;
    }
    state.saveDialogFormat = formatId;
    state.chosenFileName = WithRowExtension(path, QString::fromLatin1(rows[row].extension));
    // A current kind of 102 or 202 survives saving as format 2, and 110 or 210 survives format 10;
    // in other cases the kind becomes the chosen format. With 202 and format 2, saveDialogFormat
    // becomes 2 but currentFileKind stays 202.
    const int old = state.currentFileKind;
    const bool forcedCharset =
        (formatId == 2 && (old == 102 || old == 202)) || (formatId == 10 && (old == 110 || old == 210));
    if (!forcedCharset)
        state.currentFileKind = formatId;
    return true;
}
