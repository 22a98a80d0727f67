// Readable names of GEDCOM tag paths in the user's language, and the words the language uses for
// the GEDCOM date keywords.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <array>

/// Tag names come from "Gedcom_<language id>.ini" among the shipped files (section [GEDCOM], tag
/// path = name). The date words are those of the current language's date context, so the date
/// conversions and this class always agree.
class TGedcomTagNames
{
public:
    /// Loads the date words and the tag names of `langId` (falling back to the file of the
    /// primary language's default id, e.g. 2055 -> 1031). A missing file leaves no names.
    explicit TGedcomTagNames(int langId);

    /// Refills the date words from the current language (after a language switch).
    void LoadDateWords();

    /// The display name of a dotted tag path: its own name, or the tag itself, or for a longer
    /// path without a name the first tag's name followed by " (LAST)".
    QString GetTagDisplayName(const QByteArray &tagPath) const;

    /// The first word of a date keyword key ("GEDCOM.ABT", any case); empty for an unknown key.
    QString GetDateWord(const QByteArray &keywordKey) const;
    /// All word variants of a date keyword key.
    QStringList GetDateWords(const QByteArray &keywordKey) const;

    /// The tag-name file used (empty when none was found).
    const QString &FileName() const { return m_fileName; }

private:
    int KeywordIndex(const QByteArray &keywordKey) const;

    QHash<QByteArray, QByteArray> m_names; // upper-cased path -> 8-bit name
    std::array<QStringList, 11> m_dateWords;
    QString m_fileName;
};

/// The program's one instance (null until the language start-up made it).
TGedcomTagNames *GedcomTagNames();
/// Replaces the program's instance (the old one is deleted); null removes it.
void SetGedcomTagNames(TGedcomTagNames *names);
