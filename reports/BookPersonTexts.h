// The texts of one person in the hypertext book, shared by its HTML and WinHelp forms: the
// detail line, the family lines with their partner links, the sources line, the whole-person
// text and the rows of relatives, each with the book's privacy rule applied.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TPerson;

/// The privacy rule of one book. With `On`, persons whose work number is negative are withheld
/// (no page, "..." in place of their name, no link) and each value of a page is written only
/// when it is public.
struct TBookPrivacy {
    bool On = false;
    bool Withheld(const TPerson *person) const;
    bool IsPublic(const TPerson *person, int dataKind) const;
};

/// Makes the marked text of a link to the person around its (already cleaned) name.
using TBookLinkMaker = std::function<QString(const TPerson *target, const QString &name)>;

/// Religion, occupation, birth, christening with godparents, confirmation, death, burial and
/// notes of the person, as far as public; empty when nothing is.
QString BookDetailLine(const TPerson *person, const TBookPrivacy &privacy);
/// One line per shown family: the marriage label (numbered I., II. when two or more are
/// shown), place and date, the partner as link (" ..." when withheld) and the divorce.
QStringList BookFamilyLines(const TPerson *person, const TBookPrivacy &privacy, bool numInOutputs,
                            const TBookLinkMaker &link);
/// "Sources: ..." when the person has public sources.
QString BookSourcesLine(const TPerson *person, const TBookPrivacy &privacy);
/// The whole-person text with its partner names made into links (withheld ones "..." without
/// link), masked by the privacy rule.
QString BookWholePersonText(TPerson *person, const TBookPrivacy &privacy, const TBookLinkMaker &link);

/// One row of the relatives table.
struct TBookRelative {
    QByteArray LabelKey; ///< language key of the group: "Father", "Mother", "BroSis", "Children"
    bool FirstOfGroup = true;
    QString Name;
    const TPerson *Target = nullptr; ///< the person linked to; null for a withheld relative
};
/// Father, mother, siblings (withheld as "...") and children (withheld ones left out).
QList<TBookRelative> BookRelatives(const TPerson *person, const TBookPrivacy &privacy, bool numInOutputs);

/// The heading name of a person ("..." when empty).
QString BookHeadingName(const TPerson *person, bool numInOutputs);
