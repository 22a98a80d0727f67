// The EXIF and IPTC information of a picture file (camera, texts, dates, exposure), read with
// exiv2: one TExif object per file, filled by ReadFromFile.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

/// Texts of the EXIF code values, exactly as the program shows them.
QString ExifOrientationText(int value);
QString ExifExposureProgramText(int value);
QString ExifMeteringModeText(int value);
QString ExifLightSourceText(int value);
QString ExifFlashText(int value);

class TExif
{
public:
    /// Clears every field, then reads the file's metadata. Nothing happens (the fields keep
    /// their values) when the file does not exist. False when the file could not be read as a
    /// picture with metadata; the fields read so far stay. Never throws.
    bool ReadFromFile(const QString &path);
    /// Clears every field.
    void Init();

    bool Found = false;     ///< the file holds EXIF information (TIFF files always do)
    bool BigEndian = false; ///< byte order "MM"

    // IFD0. 8-bit texts are the stored bytes, cut at their first NUL, trailing blanks and
    // control characters removed.
    QByteArray ImageDescription;
    QByteArray Make;
    QByteArray Model;
    std::uint8_t Orientation = 0;
    QString OrientationText;
    std::uint32_t XResolution = 0; ///< numerator only
    std::uint32_t YResolution = 0; ///< numerator only
    QByteArray Software;
    QByteArray DateTime;
    QByteArray Artist;
    QByteArray Copyright;
    std::uint32_t ExifOffset = 0; ///< offset of the EXIF sub-IFD; 0 when the file has none

    // The Windows texts (stored as UTF-16).
    QString XPTitle;
    QString XPComment;
    QString XPAuthor;
    QString XPKeywords;
    QString XPSubject;

    // EXIF sub-IFD.
    QString ExposureTime; ///< "1/250 seconds"
    QString FNumber;      ///< "2.8"
    std::uint8_t ExposureProgram = 0;
    QString ExposureProgramText;
    std::uint16_t ISOSpeedRatings = 0;
    QByteArray DateTimeOriginal; ///< "2001:05:06 12:34:56"
    QByteArray DateTimeDigitized;
    QString CompressedBitsPerPixel;
    QString ShutterSpeedValue; ///< "1/256 seconds"
    QString ApertureValue;
    QString MaxApertureValue;
    std::uint8_t MeteringMode = 0;
    QString MeteringModeText;
    std::uint8_t LightSource = 0;
    QString LightSourceText;
    std::uint8_t Flash = 0;
    QString FlashText;
    QByteArray UserComment;
    std::uint32_t PixelXDimension = 0;
    std::uint32_t PixelYDimension = 0;

    // IPTC (UTF-8 or the stored bytes as written).
    QString IptcObjectName;     ///< the picture's short title
    QString IptcCaption;        ///< caption or abstract
    QByteArray IptcDateCreated; ///< "2001-05-06"
};

/// The two decimal forms of a ratio: as decimal text (two decimals, one trailing "0" removed:
/// 2.80 gives "2.8") and as fraction text ("num/den"; "0" when the denominator is 1000000).
/// Both empty for a zero denominator.
QString ExifRatioDecimalText(std::uint32_t numerator, std::uint32_t denominator);
QString ExifRatioFractionText(std::uint32_t numerator, std::uint32_t denominator);
/// The APEX shutter speed as exposure text: "1 seconds" when the value is 65535 or more, else
/// "1/" + 2 to the power of the value without decimals + " seconds"; empty when it cannot be
/// computed.
QString ExifShutterSpeedText(double apexValue);
