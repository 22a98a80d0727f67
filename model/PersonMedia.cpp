// A person's media entries and the choice of the main picture.
#include "model/Person.h"
#include "model/PersonPictures.h"

#include "foundation/FileHelpers.h"
#include "model/MyData.h"

namespace
{

// Answers questions about a person's media entries and edits them by passing each call on to the
// person's INDI node. Without that node, reads give 0, null or an empty text and edits do nothing.
// Two numberings are in use: a media index counts all entries, while a picture number counts
// picture files alone, and GetPictureMediaIndex turns the second into the first. The main picture
// is chosen anew from the entries on each call and comes back as a media index.
bool isPrimary(const TMyData *entry)
{
    const TMyData *prim = entry ? entry->FindNthChild("_PRIM", 0) : nullptr;
    return prim && prim->ValueEquals(u"Y");
}

} // namespace

int TPerson::GetMediaCount() const
{
    return IndiNode ? IndiNode->GetMediaCount() : 0;
}

TMyData *TPerson::GetMediaNode(int n) const
{
    return IndiNode ? IndiNode->GetMediaNode(n) : nullptr;
}

int TPerson::CountPictures() const
{
    return IndiNode ? IndiNode->CountPictures() : 0;
}

void TPerson::DeleteMediaLink(int n)
{
    if (IndiNode)
        IndiNode->DeleteMediaEntry(n);
}

void TPerson::DeleteAllMediaLinks()
{
    // Runs from the last entry down, so a removal never shifts the entries still to be deleted.
    for (int n = GetMediaCount() - 1; n >= 0; --n)
        DeleteMediaLink(n);
}

void TPerson::SetMediaFile(int n, const QString &path)
{
    if (IndiNode)
        IndiNode->SetMediaAt(n, ExtractFolderPart(path), QString(), ExtractNamePart(path), QString());
}

void TPerson::SetMediaTitle(int n, const QString &title)
{
    if (IndiNode)
        IndiNode->SetMediaTitleAt(n, title);
}

void TPerson::SetMediaDate(int n, const QString &date)
{
    if (IndiNode)
        IndiNode->SetMediaDateAt(n, date);
}

QString TPerson::GetMediaFilePath(int n) const
{
    return IndiNode ? IndiNode->GetMediaFilePathAt(n) : QString();
}

QString TPerson::GetMediaTitle(int n) const
{
    return IndiNode ? IndiNode->GetMediaTitleAt(n) : QString();
}

QString TPerson::GetMediaDate(int n) const
{
    return IndiNode ? IndiNode->GetMediaDateAt(n) : QString();
}

QString TPerson::GetMediaFileName(int n) const
{
    return IndiNode ? ExtractNamePart(IndiNode->GetMediaFileValueAt(n)) : QString();
}

QString TPerson::GetMediaFolder(int n) const
{
    return IndiNode ? ExtractFolderPart(IndiNode->GetMediaFileValueAt(n)) : QString();
}

int TPerson::GetPictureMediaIndex(int n) const
{
    // The count is 0 without a node, so the loop never touches a null IndiNode.
    const int count = GetMediaCount();
    for (int k = 0; k < count; ++k) {
        if (!IsPictureFile(IndiNode->GetMediaFileValueAt(k)))
            continue;
        // Counts n down on picture files alone: with picture, text, picture and n = 1, entry 0
        // lowers n to 0 and entry 2 is returned. A negative n never hits 0 and ends in -1.
        if (n-- == 0)
            return k;
    }
    return -1;
}

bool HasPrimaryPictureFile(const TPerson *person)
{
    if (person->CountPictures() == 0)
        return false;
    const int primary = person->GetPrimaryPictureIndex();
    return primary >= 0 && !person->GetMediaFilePath(primary).isEmpty();
}

bool HasExistingPicture(const TPerson *person)
{
    for (int n = person->CountPictures() - 1; n >= 0; --n)
        if (!person->GetMediaFilePath(person->GetPictureMediaIndex(n)).isEmpty())
            return true;
    return false;
}

// A flagged picture wins at once, wherever it stands. Otherwise the first picture of type 0 is
// taken, then the first with a negative type; pictures with a positive type alone give -1. Types
// 3, -1, 0 without a flag give index 2.
int TPerson::GetPrimaryPictureIndex() const
{
    int best = -1;
    int untyped = -1;
    const int count = GetMediaCount();
    for (int k = 0; k < count; ++k) {
        if (!IsPictureFile(IndiNode->GetMediaFileValueAt(k)))
            continue;
        // The flag counts on the person's own entry line, not inside a linked media record.
        if (isPrimary(IndiNode->GetMediaEntry(k)))
            return k;
        // Once a type 0 picture is found, the loop goes on just to look for a flag.
        if (best < 0) {
            const int type = IndiNode->GetMediaTypeAt(k);
            if (type == 0)
                best = k;
            else if (type < 0 && untyped < 0)
                untyped = k;
        }
    }
    return best >= 0 ? best : untyped;
}
