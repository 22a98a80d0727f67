// Media files made by the tests themselves: JPEG pictures with EXIF, IPTC and comment written
// by exiv2, MP3 files (a run of silent MPEG frames) with ID3v2 tags and a cover written by
// TagLib, PNG pictures and a small PDF.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QString>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#pragma GCC diagnostic pop

#include <taglib/attachedpictureframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tpropertymap.h>

namespace wzhtest
{

/// Picture metadata to write; empty texts and 0 are left out.
struct TPictureMeta {
    QByteArray description{}; ///< EXIF ImageDescription (bytes as given)
    QByteArray model{};
    QString xpTitle{};
    QByteArray dateTimeOriginal{};
    int orientation = 0;
    QByteArray comment{}; ///< JPEG comment segment
    QString iptcCaption{};
    bool exposure = false; ///< FNumber 28/10, ExposureTime 1/250, ShutterSpeedValue 8/1, Flash 1
};

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

/// A picture of the given size: red left half, blue right half (a stored orientation can be seen).
inline QImage twoHalvesImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height, Qt::red);
    return image;
}

inline bool writePicture(const QString &path, const QImage &image, const char *format,
                         bool progressive = false)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImageWriter writer(path, format);
    if (progressive)
        writer.setProgressiveScanWrite(true);
    writer.setQuality(90);
    return writer.write(image);
}

/// Writes the metadata into an existing JPEG or TIFF file with exiv2.
inline bool writePictureMeta(const QString &path, const TPictureMeta &meta)
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    try {
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString(), false);
        image->readMetadata();
        Exiv2::ExifData &exif = image->exifData();
        if (!meta.description.isEmpty()) {
            Exiv2::AsciiValue value;
            value.read(meta.description.toStdString());
            exif.add(Exiv2::ExifKey("Exif.Image.ImageDescription"), &value);
        }
        if (!meta.model.isEmpty())
            exif["Exif.Image.Model"] = meta.model.toStdString();
        if (!meta.xpTitle.isEmpty()) {
            QByteArray utf16(reinterpret_cast<const char *>(meta.xpTitle.utf16()), meta.xpTitle.size() * 2);
            utf16.append(2, '\0');
            Exiv2::DataValue value(Exiv2::unsignedByte);
            value.read(reinterpret_cast<const Exiv2::byte *>(utf16.constData()), long(utf16.size()),
                       Exiv2::littleEndian);
            exif.add(Exiv2::ExifKey("Exif.Image.XPTitle"), &value);
        }
        if (!meta.dateTimeOriginal.isEmpty())
            exif["Exif.Photo.DateTimeOriginal"] = meta.dateTimeOriginal.toStdString();
        if (meta.orientation != 0)
            exif["Exif.Image.Orientation"] = uint16_t(meta.orientation);
        if (meta.exposure) {
            exif["Exif.Photo.FNumber"] = Exiv2::URational(28, 10);
            exif["Exif.Photo.ExposureTime"] = Exiv2::URational(1, 250);
            exif["Exif.Photo.ShutterSpeedValue"] = Exiv2::Rational(8, 1);
            exif["Exif.Photo.Flash"] = uint16_t(1);
            exif["Exif.Image.Make"] = std::string("Kamerawerk");
        }
        if (!meta.iptcCaption.isEmpty())
            image->iptcData()["Iptc.Application2.Caption"] = meta.iptcCaption.toStdString();
        if (!meta.comment.isEmpty())
            image->setComment(meta.comment.toStdString());
        image->writeMetadata();
        return true;
    } catch (const std::exception &) {
        return false;
    }
#pragma GCC diagnostic pop
}

/// A JPEG file of the given size (two halves) with the metadata.
inline bool writeJpeg(const QString &path, int width, int height, const TPictureMeta &meta = {})
{
    return writePicture(path, twoHalvesImage(width, height), "jpeg") && writePictureMeta(path, meta);
}

/// JPEG bytes of a small picture (for covers).
inline QByteArray jpegBytes(int width, int height)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    twoHalvesImage(width, height).save(&buffer, "JPEG");
    return bytes;
}

/// Audio tags to write into an MP3 file; empty texts are left out.
struct TMp3Meta {
    QString artist{};
    QString title{};
    QString album{};
    QString date{};     ///< "1999" or "2001-05-06T10:00"
    QByteArray cover{}; ///< JPEG bytes of the cover (description empty)
};

/// An MP3 file: twenty silent MPEG-1 Layer III frames (128 kbit/s, 44.1 kHz) with an ID3v2.4 tag.
inline bool writeMp3(const QString &path, const TMp3Meta &meta)
{
    QByteArray frames;
    for (int i = 0; i < 20; ++i) {
        QByteArray frame(417, '\0');
        frame[0] = char(0xFF);
        frame[1] = char(0xFB);
        frame[2] = char(0x90);
        frame[3] = char(0x44);
        frames += frame;
    }
    if (!writeBytes(path, frames))
        return false;
    const QByteArray name = QFile::encodeName(path);
    TagLib::MPEG::File file(name.constData());
    if (!file.isValid())
        return false;
    TagLib::ID3v2::Tag *tag = file.ID3v2Tag(true);
    const auto str = [](const QString &text) {
        return TagLib::String(text.toStdString(), TagLib::String::UTF8);
    };
    if (!meta.artist.isEmpty())
        tag->setArtist(str(meta.artist));
    if (!meta.title.isEmpty())
        tag->setTitle(str(meta.title));
    if (!meta.album.isEmpty())
        tag->setAlbum(str(meta.album));
    if (!meta.date.isEmpty()) {
        TagLib::PropertyMap map = tag->properties();
        map.replace("DATE", TagLib::StringList(str(meta.date)));
        tag->setProperties(map);
    }
    if (!meta.cover.isEmpty()) {
        auto *frame = new TagLib::ID3v2::AttachedPictureFrame;
        frame->setMimeType("image/jpeg");
        frame->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
        frame->setPicture(TagLib::ByteVector(meta.cover.constData(), uint(meta.cover.size())));
        tag->addFrame(frame);
    }
    return file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers, TagLib::ID3v2::v4);
}

/// A one-page PDF document (valid enough for viewers).
inline bool writePdf(const QString &path)
{
    return writeBytes(path, "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
                            "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
                            "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >> endobj\n"
                            "trailer << /Root 1 0 R >>\n%%EOF\n");
}

} // namespace wzhtest
