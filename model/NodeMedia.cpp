// Media links of a node: the entries (OBJE and FILE children), their media nodes and the file,
// title, date and type of each.
#include "model/MyData.h"

#include "foundation/AppFolders.h"
#include "foundation/FileHelpers.h"
#include "foundation/TextUtils.h"
#include "localisation/MediaFolders.h"
#include "model/AllData.h"

namespace
{

// Both tags count as entries, so the index n used by the media methods runs over OBJE and FILE
// children together in child order. Counting and finding share this test and must keep doing so.
bool isMediaEntryTag(const QByteArray &tag)
{
    return tag == "OBJE" || tag == "FILE";
}

// The entry child and its media node; for a FILE entry the media node is the parent.
struct TMediaEntry {
    // Both pointers null means that there is no such entry. An entry without a media node is a
    // link whose record was not found; the title and date setters add nothing then.
    TMyData *entry = nullptr;
    TMyData *media = nullptr;
    bool isFile = false;
};

TMyData *resolveObje(const TMyData *owner, TMyData *obje, const QByteArray &listedTag)
{
    if (!obje->ValueIsXref())
        return obje;
    const TAllData *db = owner->GetDatabase();
    return db ? db->FindRecord(listedTag, QStringView(obje->GetValue())) : nullptr;
}

TMediaEntry mediaEntry(const TMyData *node, int n)
{
    TMediaEntry result;
    if (n < 0)
        return result;
    for (int i = 0; i < node->GetChildCount(); ++i) {
        const QByteArray &tag = node->GetChildTagAnsi(i);
        // n is lowered at entry tags alone. With n = 1 and the children NAME, OBJE and FILE, NAME
        // leaves n as it is, OBJE lowers it to 0 and FILE is taken.
        if (!isMediaEntryTag(tag) || n-- > 0)
            continue;
        result.entry = node->GetChild(i);
        result.isFile = tag == "FILE";
        result.media = result.isFile ? const_cast<TMyData *>(node) : resolveObje(node, result.entry, tag);
        return result;
    }
    return result;
}

QString fileValueOfEntry(const TMediaEntry &e)
{
    if (e.isFile)
        return e.entry->GetValue();
    return e.media ? e.media->GetMediaFileValue() : QString();
}

// The node that carries FILE's sub-values (FORM, _ALTPATH, _CTYP, TITL) for an entry.
const TMyData *fileNodeOfEntry(const TMediaEntry &e)
{
    if (e.isFile)
        return e.entry;
    return e.media ? e.media->FindChild("FILE") : nullptr;
}

QString nodeMediaLowerExtension(const QString &fileName)
{
    // The folder is cut off first, so a dot in a folder name is not taken for the extension:
    // "a.b/scan" gives an empty text, "Foto.JPG" gives "jpg".
    const QString name = ExtractNamePart(fileName);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

int mediaTypeIndex(const QString &word)
{
    if (word.isEmpty())
        return -1;
    for (int i = 0; i < int(std::size(MediaTypeWords)); ++i)
        if (word.compare(QLatin1String(MediaTypeWords[i]), Qt::CaseInsensitive) == 0)
            return i;
    // Also the answer for an unknown word, so a type that can't be named looks the same as none.
    return -1;
}

} // namespace

int TMyData::GetMediaCount() const
{
    int count = 0;
    for (int i = 0; i < GetChildCount(); ++i)
        if (isMediaEntryTag(GetChildTagAnsi(i)))
            ++count;
    return count;
}

TMyData *TMyData::GetMediaEntry(int n) const
{
    return mediaEntry(this, n).entry;
}

TMyData *TMyData::GetMediaNode(int n) const
{
    return mediaEntry(this, n).media;
}

QString TMyData::GetMediaFileValue() const
{
    const QString file = GetValueAt("FILE");
    return file.isEmpty() ? GetValueAt("_FILE") : file;
}

QString TMyData::GetMediaFilePath() const
{
    const QString value = GetMediaFileValue();
    if (value.isEmpty())
        return QString();
    return FindMediaFileForCurrentFile(ExtractNamePart(value), ExtractFolderPart(value),
                                       GetValueAt("FILE._ALTPATH"));
}

QString TMyData::GetMediaTitle() const
{
    // A node without a parent is a record and prefers the title below FILE; an embedded one
    // prefers its own TITL and falls back to its note. SetMediaTitleAt writes to the place that is
    // read first here.
    if (!GetParent()) {
        const QString title = GetValueAt("FILE.TITL");
        return title.isEmpty() ? GetValueAt("TITL") : title;
    }
    QString title = GetValueAt("TITL");
    if (title.isEmpty())
        title = GetValueAt("FILE.TITL");
    if (title.isEmpty())
        title = JoinLines(GetValueAt("NOTE"), QStringLiteral(" "));
    return title;
}

int TMyData::GetMediaType() const
{
    return mediaTypeIndex(GetValueAt("FILE._CTYP"));
}

QString TMyData::GetMediaFileValueAt(int n) const
{
    return fileValueOfEntry(mediaEntry(this, n));
}

QString TMyData::GetMediaFilePathAt(int n) const
{
    const TMediaEntry e = mediaEntry(this, n);
    const QString value = fileValueOfEntry(e);
    if (value.isEmpty())
        return QString();
    // Null when the name came from "_FILE", which has no FILE node to carry an alternative folder.
    const TMyData *file = fileNodeOfEntry(e);
    return FindMediaFileForCurrentFile(ExtractNamePart(value), ExtractFolderPart(value),
                                       file ? file->GetValueAt("_ALTPATH") : QString());
}

QString TMyData::GetMediaTitleAt(int n) const
{
    const TMediaEntry e = mediaEntry(this, n);
    if (e.isFile)
        return e.entry->GetValueAt("TITL");
    return e.media ? e.media->GetMediaTitle() : QString();
}

QString TMyData::GetMediaDateAt(int n) const
{
    return GetMediaValueAt(n, "_DATE");
}

int TMyData::GetMediaTypeAt(int n) const
{
    return mediaTypeIndex(GetMediaValueAt(n, "FILE._CTYP"));
}

// Paths are written as seen from an OBJE. For a FILE entry the leading "FILE." is cut off, so
// "FILE._CTYP" is read as "_CTYP" below the entry itself, and callers need not tell the two kinds
// apart.
QString TMyData::GetMediaValueAt(int n, QByteArrayView path) const
{
    const TMediaEntry e = mediaEntry(this, n);
    if (!e.media)
        return QString();
    if (!e.isFile)
        return e.media->GetValueAt(path);
    if (path == "FILE")
        return e.entry->GetValue();
    if (path.startsWith("FILE."))
        return e.entry->GetValueAt(path.sliced(5));
    return e.entry->GetValueAt(path);
}

int TMyData::CountPictures() const
{
    int count = 0;
    const int entries = GetMediaCount();
    for (int n = 0; n < entries; ++n)
        if (IsPictureFile(GetMediaFileValueAt(n)))
            ++count;
    return count;
}

// An existing entry has its values overwritten, with empty ones too, while a new OBJE gets just
// the lines that have a value. The node that was written to is returned.
TMyData *TMyData::SetMediaAt(int n, const QString &folder, const QString &altPath, const QString &fileName,
                             const QString &title)
{
    const QString form = nodeMediaLowerExtension(fileName);
    const TMediaEntry e = mediaEntry(this, n);
    if (e.isFile) {
        e.entry->SetValue(CombinePath(folder, fileName));
        e.entry->SetValueAt("FORM", form);
        e.entry->SetValueAt("_ALTPATH", altPath);
        e.entry->SetValueAt("TITL", title);
        return e.entry;
    }
    // For a link this is the shared record, so the change shows wherever the record is linked.
    if (e.media) {
        e.media->SetValueAt("FILE", CombinePath(folder, fileName));
        e.media->SetValueAt("FILE.FORM", form);
        e.media->SetValueAt("FILE._ALTPATH", altPath);
        e.media->SetValueAt("TITL", title);
        return e.media;
    }
    if (fileName.isEmpty())
        return nullptr;
    QString useFolder = folder;
    QString useAlt = altPath;
    // Without a main folder the alternative one takes its place: an empty folder with "D:/Bilder"
    // puts that folder into FILE and writes no "_ALTPATH".
    if (useFolder.isEmpty()) {
        useFolder = useAlt;
        useAlt.clear();
    }
    TMyData *obje = AddChild("OBJE");
    obje->AddValueAt("FILE", CombinePath(useFolder, fileName));
    if (!form.isEmpty())
        obje->AddValueAt("FILE.FORM", form);
    if (!useAlt.isEmpty())
        obje->AddValueAt("FILE._ALTPATH", useAlt);
    if (!title.isEmpty())
        obje->AddValueAt("TITL", title);
    return obje;
}

void TMyData::SetMediaTitleAt(int n, const QString &title)
{
    const TMediaEntry e = mediaEntry(this, n);
    if (e.isFile) {
        e.entry->SetValueAt("TITL", title);
    } else if (e.media && e.media->GetParent()) {
        // While there was no TITL, the note may have been shown as the title. A note beside an
        // existing TITL is a real note and stays, and so it does when the new title is empty.
        if (!title.isEmpty() && !e.media->FindChild("TITL"))
            e.media->DeleteAt("NOTE"); // the note that stood in for the title
        e.media->SetValueAt("TITL", title);
        // The second place is removed, or clearing the title would bring an old one back to view.
        e.media->DeleteAt("FILE.TITL");
    } else if (e.media) {
        e.media->SetValueAt("FILE.TITL", title);
        e.media->DeleteAt("TITL");
    } else if (!e.entry && !title.isEmpty()) {
        // The new entry goes in as a further child, whatever n was; an empty title creates
        // nothing.
        AddChild("OBJE")->AddValueAt("TITL", title);
    }
}

void TMyData::SetMediaDateAt(int n, const QString &date)
{
    const TMediaEntry e = mediaEntry(this, n);
    // Null both without an entry and for a link without its record; the entry pointer tells the
    // two apart below.
    TMyData *holder = e.isFile ? e.entry : e.media;
    if (holder && date.isEmpty())
        holder->DeleteAt("_DATE"); // a picture without a date has no date line
    else if (holder)
        holder->SetValueAt("_DATE", date);
    else if (!e.entry && !date.isEmpty())
        AddChild("OBJE")->AddValueAt("_DATE", date);
}

void TMyData::SetMediaTypeAt(int n, int index)
{
    const TMediaEntry e = mediaEntry(this, n);
    // A type alone does not create an entry, unlike a title or a date.
    if (!e.media)
        return;
    TMyData *holder = e.isFile ? e.entry : e.media;
    const QByteArray path = e.isFile ? QByteArray("_CTYP") : QByteArray("FILE._CTYP");
    // An index outside the word list, such as the -1 that GetMediaTypeAt gives for no type,
    // removes the line.
    if (index >= 0 && index < int(std::size(MediaTypeWords)))
        holder->SetValueAt(path, QString::fromLatin1(MediaTypeWords[index]));
    else
        holder->DeleteAt(path);
}

bool TMyData::DeleteMediaEntry(int n)
{
    const TMediaEntry e = mediaEntry(this, n);
    if (!e.entry)
        return false;
    // For a linked OBJE this deletes the link and not the record. The entries behind it move down
    // by one, so an index kept from before is out of date.
    delete e.entry;
    return true;
}
