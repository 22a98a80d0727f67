// What the media header fuzz target does with one input; shared by the libFuzzer build
// (fuzz_media_header.cpp) and the test that replays the corpus.
//
// Promises checked: the input, named as a picture and as every kind of audio file, gives its
// metadata (EXIF and IPTC, audio tags, an MP3's cover), a title and a date without harm; a cover
// picture comes with its type.
#pragma once

#include "foundation/AudioTags.h"
#include "foundation/Exif.h"
#include "foundation/MediaMetadata.h"
#include "fuzz/FuzzFile.h"

#include <QFile>

namespace wzhfuzz
{

/// Runs one input; returns null when every promise held, else what broke.
inline const char *FuzzMediaHeader(const uint8_t *data, size_t size)
{
    const TFuzzFile file(data, size, QStringLiteral("media"));
    if (!file.Ok)
        return nullptr;
    const TDateContext context;
    for (const char *extension : {"jpg", "tif", "mp3", "ogg", "flac", "ape", "wv", "mpc", "ofr", "tta", "wma",
                                  "wav", "m4a", "opus"}) {
        const QString path = file.WriteAs(QStringLiteral("media.") + QLatin1String(extension));
        if (path.isEmpty())
            return nullptr;
        if (extension[0] == 'j' || extension[0] == 't') {
            TExif exif;
            exif.ReadFromFile(path);
            IsMetadataPictureFile(path);
        } else {
            const TAudioTags tags = ReadAudioTags(path);
            AudioTagsTitle(tags);
            QByteArray picture;
            const QString type = ReadMpegCoverPicture(path, picture);
            if (!picture.isEmpty() && type.isEmpty())
                return "a cover picture without type";
        }
        GetMediaFileTitleWith(path, {QStringLiteral("OLYMPUS*")});
        GetMediaFileDateWith(path, false, context);
        QFile::remove(path);
    }
    return nullptr;
}

} // namespace wzhfuzz
