// Byte layout of the own family file (".wzh"): magic, version, section bytes,
// item codes and the limits of one item. Reader and writer share these numbers.
//
// A file is "qz", a 16-bit version and a run of sections, each opened by a
// section byte. Header, person and record sections hold items (code byte,
// 16-bit length, data) and end with the byte 1; the byte 99 ends the file.
// All numbers are little-endian.
#pragma once

#include "WzhVersion.h"

#include <QByteArrayView>
#include <QStringView>
#include <QtGlobal>

namespace Wzh
{

/// The two bytes every own family file starts with.
inline constexpr char Magic[2] = {'q', 'z'};
/// Format version written; files of a higher version were made by a newer program.
inline constexpr quint16 FormatVersion = 109;
/// Files below this version keep the persons in fixed fields and references.
inline constexpr quint16 FirstNodeTreeVersion = 106;

/// Section bytes.
enum Section : quint8 {
    SectionEnd = 1,
    SectionHeader = 2,
    SectionPerson = 3,
    SectionRecord = 4,
    SectionFileEnd = 99,
};

/// Item codes. 101 to 182 are the fixed person fields of old files (and the
/// field codes of the current one), 191 to 198 the node items, 201 to 218 the
/// header items.
enum Item : quint8 {
    Surname = 101,
    GivenNames = 102,
    BirthDate = 103,
    BirthPlace = 104,
    Occupation = 105,
    FatherName = 106,
    MotherName = 107,
    SiblingName = 108,
    MarriageDate = 109,
    MarriagePlace = 110,
    PartnerName = 111,
    ChildName = 112,
    DeathDate = 113,
    DeathPlace = 114,
    Religion = 115,
    ChristeningDate = 116,
    ChristeningAddress = 117,
    ChristeningPlace = 118,
    Godparents = 119,
    ConfirmationDate = 120,
    ConfirmationAddress = 121,
    ConfirmationPlace = 122,
    BurialDate = 123,
    BurialPlace = 124,
    SexCode = 125,
    Note = 131,
    Source = 132,
    UniqueId = 133,
    FatherRef = 151,
    MotherRef = 152,
    SiblingRef = 153,
    PartnerRef = 154,
    ChildRef = 155,
    PictureFile = 161,
    PictureTitle = 162,
    PictureFolder = 163,
    PictureAltFolder = 164,
    MediaLink = 165,
    ChangeDate = 181,
    ChangeTime = 182,

    NodeLevel = 191,
    NodeTag = 192,
    NodeXref = 193,
    NodeValue = 194,
    CodedValue = 195,
    MediaValue = 196,
    Continuation = 197,
    /// An empty item after a node's value: the value is a GEDCOM value kept as it was read
    /// (IsVerbatimValue). Readers that do not know it skip it.
    VerbatimValue = 198,

    Copyright = 201,
    Creator = 202,
    SubmitterText = 203,
    PersonCount = 204,
    StartMode = 206,
    StartPersonRef = 207,
    DateSeparator = 208,
    ShortDateFormat = 209,
    CodePage = 210,
    WriteProtect = 211,
    OrigIds = 212,
    OrigNames = 213,
    OrigVersions = 214,
    ColourPersonRef = 215,
    HeaderNote = 216,
    SubmitterPhone = 217,
    SubmitterEmail = 218,
};

/// Largest data length of one item.
inline constexpr int MaxItemLength = 0xFFFF;
/// Characters of a wide text in one item; longer texts go on under Continuation.
inline constexpr int MaxChunkChars = 32766;
/// Text bytes of one piece of an ANSI string (the zero byte makes 65,535).
inline constexpr int MaxAnsiPieceBytes = 65534;
/// Up to this many persons, counts and person references take 16 bits.
inline constexpr qint64 MaxNarrowPersons = 65535;
/// The 16-bit person reference that names no person.
inline constexpr quint16 NoPersonNarrow = 0xFFFF;

/// Reader and loader results.
enum Result : int {
    NewerVersionDeclined = -1,
    CannotOpen = -2,
    CannotCreate = -3,
    NotOwnFile = -4,
    Damaged = -5,
    WriteFailed = -6,
    WinAhnenFile = -7,
    FamilienChronikFile = -8,
    AhnenCoFile = -9,
};

/// Product name and version written as the creator of a file.
inline constexpr char CreatorText[] = "Wurzelhain " WZH_VERSION_STRING;

} // namespace Wzh

/// Whether a text is ASCII: its stored form is then the text itself, a byte a character.
inline bool WzhIsAscii(QByteArrayView bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

inline bool WzhIsAscii(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}
