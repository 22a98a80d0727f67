// The general sections of the settings file held in memory: text blocks, online
// matching, margins and list font, folders, search options, update notice,
// privacy, file search kinds and the main window's placement.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The members of each struct are named after the keys of the settings file, so
// Textbausteine/geboren is Settings().Textbausteine.geboren.

/// Section "Textbausteine": event symbols and name words of person texts.
struct TTextBlockSettings {
    QString geboren = QStringLiteral("*");
    QString getauft = QStringLiteral("~");
    QString eingesegnet; ///< default: the language text "blessed"
    QString geheiratet = QStringLiteral("oo");
    QString unverheiratet = QStringLiteral("o-o");
    QString geschieden = QStringLiteral("o|o");
    QString gestorben = QStringLiteral("+");
    QString begraben = QStringLiteral("[]");
    QString Geburtsname;    ///< default: the language text "BirthNameTag"
    int FamilyNameMode = 0; ///< 0 birth name, 1 married name, 2 married and birth name
    int NoAfterName = 0;    ///< identifier after names: 0 none, 1 RIN, 2 REFN
    bool ShortenRINs = false;
    bool NumInOutputs = true;
    bool NumInNavigator = true;

    bool operator==(const TTextBlockSettings &) const = default;
};

/// Section "InternetSearch": online person matching.
struct TInternetSearchSettings {
    int InternetSearchVariant = 0; ///< consent: 2 granted, 1 ask each time, 0 declined
    int InternetSearchPersons = 50;
    int InternetSearchDays = 30;
    int InternetPersonButton = 1;   ///< 0 never, 1 with results, 2 always
    bool CloseDialogWarning = true; ///< do-not-ask-again flag
    QString MyHeritageEmail;
    int MyHeritageOption = 2; ///< 0 record matches, 1 smart matches, other: all
    /// The matching service's client key of this installation (configuration, never built in).
    QString MyHeritageClientKey;
    bool InternetSearchWhenOpen = false;
    bool InternetSearchNotLiving = true;

    bool operator==(const TInternetSearchSettings &) const = default;
};

/// Section "Ränder": page margins in centimetres, kept as the texts the user typed.
/// Default of each: "2", the locale's decimal separator, "54".
struct TMarginSettings {
    QString links;
    QString rechts;
    QString oben;
    QString unten;

    bool operator==(const TMarginSettings &) const = default;
};

/// Section "Schrift": font of lists and printed output.
struct TListFontSettings {
    QString Name;                           ///< default: the system menu font
    QString Groesse = QStringLiteral("10"); ///< key "Größe": the size in points as decimal text

    bool operator==(const TListFontSettings &) const = default;
};

/// Section "Dateien": folders and file handling.
struct TFileSettings {
    QString Familien;     ///< folder offered for family files
    QString Suchbegriffe; ///< folder of search-term files
    QString Ausgaben;     ///< folder offered for output files
    QString Bilder;       ///< base folder of media files
    int BackupNum = 5;
    bool Kopie = true; ///< backups are made; always on when BackupNum > 0
    bool Info = true;  ///< show the person count after loading; do-not-ask-again flag
    bool UseWzhfileDir = false;
    bool AutoSpeichern = true;
    int AutoSpeichernMinuten = 15;
    QByteArray GedcomSzenario; ///< carried along unchanged

    /// Interval of the background recovery save in milliseconds. A stored 0 or a
    /// negative count would make the timer fire without pause, a huge one overflow:
    /// the interval is held within 1 minute and what a timer can count.
    int autoSaveIntervalMs() const { return qBound(1, AutoSpeichernMinuten, 35791) * 60000; }

    bool operator==(const TFileSettings &) const = default;
};

/// Section "Search" (read with the legacy section "Suchen" as default).
struct TSearchSettings {
    bool Name = true;
    bool Occu = true;
    bool Dates = true;
    bool Places = true;
    bool Sources = true;
    bool Notes = true;
    bool Parents = true;
    bool Siblings = true;
    bool Spouses = true;
    bool Children = true;
    bool MinOneTerm = true;      ///< one search word suffices (OR)
    bool CompleteWords = false;  ///< whole words only
    bool UpperLowerCase = false; ///< case must match
    bool Phonetic = false;
    bool AllFields = false; ///< every field; off: only the ten field flags above
    bool CompleteField = false;
    bool CompletePhrase = true;
    int KzOptions = 0; ///< identifier search: 0 anywhere, 1 start, 2 complete, 3 end

    bool operator==(const TSearchSettings &) const = default;
};

/// Section "Common": the update notice.
struct TUpdateNoticeSettings {
    QString NV; ///< newer version announced; empty: none
    QString NL; ///< its download address

    bool operator==(const TUpdateNoticeSettings &) const = default;
};

/// Section "Datenschutz": privacy rules of exports.
struct TPrivacySettings {
    bool DSLebende = true;
    int DSLRB = 0; ///< 0 name only, 1 with occupation and religion, 2 no dates, 3 all
    bool DSLAnmerkungen = false;
    bool DSLQuellen = false;
    bool DSLBilder = false;
    int DSmaxAlter = 120;
    int DSVRB = 0;
    int DSVJahretot = 50;

    bool operator==(const TPrivacySettings &) const = default;
};

/// Section "SearchFiles": kinds of files the search for family files looks for.
struct TSearchFilesSettings {
    bool SearchWzh = true;
    bool SearchGed = true;
    bool SearchBak = true;

    bool operator==(const TSearchFilesSettings &) const = default;
};

/// Section "Position": the main window's show state and normal rectangle in
/// screen coordinates (right and bottom as Windows counts them, exclusive).
struct TWindowPlacement {
    static constexpr int ShowNormal = 1;
    static constexpr int ShowMaximized = 3;

    int Status = ShowMaximized;
    int Left = 100;
    int Top = 100;
    int Right = 0;
    int Bottom = 0;

    bool operator==(const TWindowPlacement &) const = default;
};
