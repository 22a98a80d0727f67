// Tags of audio files (artist, title, album, year) and the cover picture of an MP3 file, read
// with TagLib. The file kind is told by the extension.
#pragma once

#include <QByteArray>
#include <QString>

/// The audio file kinds whose tags are read; NotSupported for every other extension.
enum class TAudioFileType {
    NotSupported = 0,
    Mpeg,      ///< .mp3 .mp2 .mp1
    Ogg,       ///< .ogg .oga
    Flac,      ///< .flac .fla
    Ape,       ///< .ape .mac
    WavPack,   ///< .wv
    Musepack,  ///< .mpc .mp+ .mpp
    OptimFrog, ///< .ofr .ofs (recognised, no tag reader)
    TrueAudio, ///< .tta
    Wma,       ///< .wma
    Wav,       ///< .wav
    Mp4,       ///< .m4a
    Opus,      ///< .opus
};

/// The kind of an audio file by its extension (compared without regard to case).
TAudioFileType AudioFileTypeOf(const QString &path);

/// What the tags of an audio file say; texts as stored (untrimmed), empty when missing.
struct TAudioTags {
    TAudioFileType type = TAudioFileType::NotSupported;
    QString artist;
    QString title;
    QString album;
    /// The recording date as stored: a year ("2001") or a date ("2001-05-06T10:00").
    QString year;
};

/// The tags of the file; only the type is set when the file is missing, unreadable or of a
/// kind without tags.
TAudioTags ReadAudioTags(const QString &path);

/// The picture of an MPEG audio file's ID3v2 tag whose description is empty: its bytes into
/// `picture` and its MIME type as the result (the type its bytes show when the frame names
/// none); empty (and `picture` cleared) when there is none.
QString ReadMpegCoverPicture(const QString &path, QByteArray &picture);
