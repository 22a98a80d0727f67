// TGedcomTagInfo: the catalogue of the GEDCOM tags known for persons and
// families (flag strings, class digits, aliases), the user's favourite fact
// types and the user-defined event and fact types read from their definition
// files.
//
// One catalogue exists in the process (CreateGedcomTagInfo / GetGedcomTagInfo).
// The language set-up creates it once the user-interface language is known and
// rebuilds it on a language change; destroying it writes the favourites back
// to the settings. The catalogue owns its lists and nothing else.
#pragma once

#include "model/TagStringList.h"

#include "foundation/ProgramHelpers.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

/// Flag positions of the tag catalogue (1-based places in a flag string).
/// Positions 11 and 17 are not read by the program.
namespace TagFlag
{
enum Position : int {
    Event = 1,          ///< the fact is an event
    Value = 2,          ///< value field
    Type = 3,           ///< TYPE field
    DatePlace = 4,      ///< date and place fields
    NamePage = 5,       ///< person: "Name" page
    SexPage = 6,        ///< person: "Geschlecht" page
    DataPage = 7,       ///< "Daten" page
    AddressPage = 8,    ///< "Adresse" page
    ContactPage = 9,    ///< "Kontakt" page
    Godparents = 10,    ///< person: godparents; family: marriage witnesses
    NotesPage = 12,     ///< "Notizen" page
    SourcesPage = 13,   ///< "Quellen" page
    MediaPage = 14,     ///< "Medien" page
    Cause = 15,         ///< person: cause; family: reason
    Religion = 16,      ///< religion field
    PrivacyPage = 18,   ///< "Vertraulich" page
    PersonPage = 19,    ///< person: the associated person
    MorePage = 20,      ///< family: "Sonstiges" with the not-married box
    MarriageBoxes = 21, ///< family: civil and religious marriage boxes
};
}

/// Where the catalogue reads its files from and which language it serves.
struct TGedcomTagInfoSources {
    QString CatalogueFile; ///< "GedcomTags.ini"
    QString PersonFolder;  ///< user-defined person types ("EVEN_INDI")
    QString FamilyFolder;  ///< user-defined family types ("EVEN_FAM")
    int LangId = -1;       ///< Windows language id of the user interface

    /// The shipped catalogue, the folders below the user's data folder and
    /// the current user-interface language.
    static TGedcomTagInfoSources Default();
};

class TGedcomTagInfo
{
public:
    /// Builds the catalogue from the default sources.
    TGedcomTagInfo();
    explicit TGedcomTagInfo(const TGedcomTagInfoSources &sources);
    /// Writes the favourites to the settings ("FavTags").
    ~TGedcomTagInfo();

    TGedcomTagInfo(const TGedcomTagInfo &) = delete;
    TGedcomTagInfo &operator=(const TGedcomTagInfo &) = delete;

    // ---- lists, read and extended by the dialogs -------------------------------
    TTagStringList GeneralTags;    ///< [GEDCOM] tag=class value; sorted
    TTagStringList Aliases;        ///< [ALIASES] tag=alias; sorted
    TTagStringList IndiEventFiles; ///< base.type=definition file of each user person type
    TTagStringList IndiEventTexts; ///< base.type=name TAB description (stored 8-bit form)
    TTagStringList FamEventFiles;
    TTagStringList FamEventTexts;
    TTagStringList IndiTags;     ///< [GEDCOM-INDI] tag=flags plus the user types; sorted
    TTagStringList IndiTagIndex; ///< tag or key -> row in IndiTagFlags (object)
    TTagStringList IndiTagFlags; ///< flag strings in reading order
    TTagStringList IndiFavTags;  ///< favourite person fact tags, in the user's order
    TTagStringList FamTags;
    TTagStringList FamTagIndex;
    TTagStringList FamTagFlags;
    TTagStringList FamFavTags;

    // ---- queries ---------------------------------------------------------------
    /// The digit at the 1-based position of the person tag's flag string;
    /// false for an unknown tag, a shorter string or a character other than 1-9.
    bool GetIndiTagFlag(QByteArrayView tag, int position) const;
    bool GetFamTagFlag(QByteArrayView tag, int position) const;
    /// The tag is listed for person (family) records.
    bool IsKnownIndiTag(QByteArrayView tag) const { return IndiTagIndex.ContainsName(tag); }
    bool IsKnownFamTag(QByteArrayView tag) const { return FamTagIndex.ContainsName(tag); }
    /// Both flag strings have 8 characters or more and agree in the first 8.
    bool IsSameIndiTagKind(QByteArrayView tag1, QByteArrayView tag2) const;
    bool IsSameFamTagKind(QByteArrayView tag1, QByteArrayView tag2) const;
    /// Class digit of [GEDCOM] (second character of the value); 1 when missing.
    int GetTagClass(QByteArrayView tag) const;
    /// The alias of [ALIASES]; empty when none.
    QByteArray GetAlias(QByteArrayView tag) const;

    // ---- user-defined types ------------------------------------------------------
    void LoadIndiEventDefinition(const QString &path) { LoadEventDefinition(path, true); }
    void LoadFamEventDefinition(const QString &path) { LoadEventDefinition(path, false); }
    /// Adds the type of one definition file; a missing file, one without
    /// section, of another language or without Type is skipped.
    void LoadEventDefinition(const QString &path, bool isPerson);
    /// Name and description of a user type (key base.type), unescaped; false
    /// when the type is unknown.
    bool GetEventTypeTexts(QByteArrayView key, bool isPerson, QString &name, QString &description) const;
    /// Writes a new definition file for a user type into the person or family
    /// folder and loads it. The file is named after the name (made unique);
    /// section "FACT" when withoutDateAndPlace, else "EVEN". Returns the key
    /// (base.type), empty when the name is empty or the file cannot be written.
    QByteArray CreateEventDefinition(bool isPerson, const QString &name, const QString &description,
                                     bool withoutDateAndPlace);

    const TGedcomTagInfoSources &Sources() const { return m_sources; }

private:
    bool tagFlag(const TTagStringList &index, const TTagStringList &flags, QByteArrayView tag,
                 int position) const;
    static bool sameKind(const TTagStringList &tags, QByteArrayView tag1, QByteArrayView tag2);
    void loadFolder(const QString &folder, bool isPerson);

    TGedcomTagInfoSources m_sources;
};

/// The name of a user type as it is stored and looked up: trimmed, with its letters composed, so
/// that an umlaut typed as base letter and combining mark is the same type as the letter typed
/// at once, and stays one letter in an 8-bit file.
QString StoredEventTypeName(const QString &name);
/// Writes a definition file of a user type into the folder (created when
/// missing) and returns its path; empty on failure. The file name is the name
/// made into a file title (non-Latin letters kept) plus ".ini", with " (2)",
/// " (3)" ... added when a file of that name exists.
QString WriteEventDefinitionFile(const QString &folder, const QString &name, const QString &description,
                                 bool withoutDateAndPlace, int langId);
/// Writes the definition of a user type as the whole file at the path, replacing an existing
/// file only once the new one is complete (a failed write keeps the old definition).
bool WriteEventDefinition(const QString &path, const QString &name, const QString &description,
                          bool withoutDateAndPlace, int langId);


// ---- the catalogue of the process -------------------------------------------------------

/// The catalogue; null before the language set-up built it.
TGedcomTagInfo *GetGedcomTagInfo();
/// Destroys the catalogue (writing the favourites) and builds a new one.
TGedcomTagInfo *CreateGedcomTagInfo();
/// Takes ownership of a catalogue (tests); null frees the current one.
void SetGedcomTagInfo(TGedcomTagInfo *info);
void FreeGedcomTagInfo();
