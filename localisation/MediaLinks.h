// Linking media files to records and persons: copying a new file into the media folder (or off
// a removable drive) under a name that overwrites nothing, writing the link, and the
// information text that the media pages show about a link.
//
// The data model lies above this unit; what the rules need of it (appending nodes, the current
// person, the save command, the do-not-ask-again question) comes through MediaLinkServices(),
// which the model and the main window fill in at start.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>

class TMyData;

/// A record or person that receives media links.
class TMediaLinkOwner
{
public:
    virtual ~TMediaLinkOwner() = default;
    /// True when one of its media links has a file value equal to the path (case ignored).
    virtual bool HasMediaFileName(const QString &path) const = 0;
    /// Appends a new node with the value at the dotted tag path; the steps before the last
    /// follow the last child with each tag and are created when missing. May throw.
    virtual void AddValueAt(const QByteArray &path, const QString &value) = 0;
};

/// What the media rules use of the units above them. Every entry may stay empty: the default
/// named in its comment is used then.
struct TMediaLinkServices {
    /// The owner of a record node's links; a null record stands for the current person. Null
    /// when there is none (no current person). Default: none.
    std::function<std::unique_ptr<TMediaLinkOwner>(TMyData *record)> ownerFor;
    /// Sets both changed flags of the current person (when there is one) and marks the data
    /// changed. Default: nothing.
    std::function<void()> markChanged;
    /// A question with a do-not-ask-again box; `showAgain` holds the box's state before and
    /// after. Default: a plain message box, the state unchanged.
    std::function<int(const QString &text, int flags, bool &showAgain)> askWithShowAgain;
    /// The main window's Save command (asks for a name when the family has none). Default: nothing.
    std::function<void()> saveFamilyFile;
    /// The file value of a media node (FILE, else _FILE); a null node stands for the FILE entry
    /// of the current person. Default: empty.
    std::function<QString(TMyData *node)> mediaFileValue;
    /// The alternative folder of a media node (FILE._ALTPATH). Default: empty.
    std::function<QString(TMyData *node)> mediaAltPath;
    /// Whether a path lies on a removable drive, and the drive (mount point) of a path.
    /// Defaults: IsOnRemovableDrive and the mount point of the nearest existing folder.
    std::function<bool(const QString &path)> isOnRemovableDrive;
    std::function<QString(const QString &path)> driveOf;
};

/// The process-wide services.
TMediaLinkServices &MediaLinkServices();

/// Whether a path lies on a removable drive, through the installed test (false for no path).
bool IsPathOnRemovableDrive(const QString &path);

/// Links the file to the owner (`toCurrentPerson`: the owner is the current person, which also
/// gets the file's date). Copies the file first where the rules say so; true when the link was
/// added. Every failure is shown in a message box.
bool AddMediaFileTo(const QString &filePath, TMediaLinkOwner &owner, bool toCurrentPerson);
/// Links the file to the record, or with a null record to the current person.
bool AddMediaFile(const QString &filePath, TMyData *record);

/// The lines about one media link: file name, folder, alternative folder, size (or "not
/// found") and format (pixel size of JPEG, PNG and TIFF files from their headers, else of the
/// given picture, else the extension), joined by line feeds.
QString MediaFileInfoText(const QString &fileValue, const QString &altPath, const QString &foundPath,
                          const QImage *picture);
/// The same for a media node (a null node: the FILE entry of the current person).
QString GetMediaFileInfoText(TMyData *node, const QString &foundPath, const QImage *picture);
