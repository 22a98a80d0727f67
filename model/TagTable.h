// Interned GEDCOM tags: every tag text gets a small number once, so nodes store
// and compare integers instead of texts.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>

/// Number of an interned tag. 0 is the empty tag.
using TagId = quint32;

/// Returned by the lookups for a text that was never interned.
constexpr TagId UnknownTag = 0xFFFFFFFFu;

/// Largest tag number a node can store (24 bits).
constexpr TagId MaxTagId = 0x00FFFFFFu;

/// Value kinds of a node, derived from its tag (see TMyData::GetKind).
namespace ValueKind
{
enum : quint8 {
    OtherRecord = 1, // record other than INDI and FAM
    HeaderBeingRead = 2,
    Text = 3,        // plain text, the default; also INDI and FAM records
    File = 4,        // FILE
    Surname = 5,     // SURN
    Place = 6,       // PLAC
    Religion = 7,    // RELI
    Occupation = 8,  // OCCU
    Sex = 9,         // SEX
    Quality = 10,    // QUAY
    WebAddress = 11, // WWW, URL
    Email = 12,      // EMAIL
    PersonLink = 13, // ASSO, _WTN, HUSB, WIFE, CHIL
    RecordLink = 15, // SOUR, NOTE, REPO
    Media = 16,      // OBJE
};
}

/// Tags that the model itself uses, interned first so their numbers are
/// constants. Other units may use them with the *ById operations of TMyData.
namespace KnownTag
{
enum : TagId {
    Empty = 0,
    INDI,
    FAM,
    FAMS,
    FAMC,
    HUSB,
    WIFE,
    CHIL,
    NAME,
    GIVN,
    SURN,
    SEX,
    BIRT,
    CHR,
    BAPM,
    CONF,
    DEAT,
    BURI,
    MARR,
    DIV,
    RESI,
    OCCU,
    RELI,
    EVEN,
    FACT,
    DATE,
    PLAC,
    ADDR,
    NOTE,
    SOUR,
    OBJE,
    FILE,
    TITL,
    FORM,
    REPO,
    SUBM,
    SUBN,
    HEAD,
    TRLR,
    CONC,
    CONT,
    TYPE,
    CHAN,
    TIME,
    RIN,
    ASSO,
    QUAY,
    WWW,
    URL,
    EMAIL,
    PAGE,
    TEXT,
    MAP,
    LATI,
    LONG,
    _LOC,
    _PRIM,
    _UID,
    _WTN,
    _TODO,
    _WITN,
    _GODP,
    _ALTPATH,
    Count
};
}

/// Number of the tag, interning it when it is new. Thread-safe. A tag beyond
/// the capacity of the table (16 million distinct texts) maps to "_OVERFLOW".
TagId InternTag(QByteArrayView tag);

/// Number of the tag when it was ever interned, else UnknownTag.
TagId LookupTag(QByteArrayView tag);

/// Number of the upper-case form of the tag (ASCII case fold) when some tag of
/// that spelling was ever interned, else UnknownTag. Equal for "birt" and "BIRT".
TagId LookupTagIgnoringCase(QByteArrayView tag);

/// Text of an interned tag; empty for 0 or an unknown number.
const QByteArray &TagText(TagId id);

/// Number of the upper-case form of an interned tag.
TagId TagFoldId(TagId id);

/// Value kind that a node with this tag gets.
quint8 TagValueKind(TagId id);

/// True when the two tags are equal ignoring ASCII case.
inline bool TagsEqualIgnoringCase(TagId a, TagId b)
{
    return a == b || TagFoldId(a) == TagFoldId(b);
}
