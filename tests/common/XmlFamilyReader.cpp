/*
 * Reads the families out of two XML forms of genealogy data, GEDCOM XML and GedML, into one common
 * structure, and turns such lists into sorted text lines that can be compared whatever the order
 * of records. Both readers make a single streaming pass and keep persons as the ids found in the
 * file, not as names. Links that cannot be settled during the pass are collected and checked after
 * it. Whatever goes wrong is appended to the caller's problem text, which is cleared at the start
 * and stays empty when nothing was found.
 */
#include "common/XmlFamilyReader.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>

#include <algorithm>

namespace wzhtest
{

namespace
{

// Opens the file for a reader that has found no problem yet.
bool OpenXml(QFile &file, QString *problem)
{
    problem->clear();
    if (file.open(QIODevice::ReadOnly))
        return true;
    *problem = QStringLiteral("cannot open ") + file.fileName();
    return false;
}

// A parse error also makes atEnd() true, so the reading loops stop there and the families read so
// far are still returned beside this note.
void NoteXmlError(const QXmlStreamReader &xml, QString *problem)
{
    if (xml.hasError())
        *problem += QStringLiteral("line %1: %2; ").arg(xml.lineNumber()).arg(xml.errorString());
}

// The id a link or reference attribute names.
QString Attribute(const QXmlStreamReader &xml, const char *name)
{
    return xml.attributes().value(QLatin1String(name)).toString();
}

} // namespace

// Gives one line per family, for example "I1 | I2 | I3,I4 | date | place". Children are sorted
// within the line and the lines among themselves, so neither order affects a comparison; equal
// families stay as separate lines.
QStringList Describe(const QList<TXmlFamily> &families)
{
    QStringList lines;
    for (const TXmlFamily &family : families) {
        QStringList children = family.children;
        std::sort(children.begin(), children.end());
        lines << QStringList{family.husband, family.wife, children.join(u','), family.marriageDate,
                             family.marriagePlace}
                     .join(QStringLiteral(" | "));
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Families name their events by id, and an event record may come later in the file, so the pass
// only gathers both sides and the marriage data is filled in after it.
QList<TXmlFamily> ReadGedcomXmlFamilies(const QString &path, QString *problem)
{
    QFile file(path);
    if (!OpenXml(file, problem))
        return {};
    struct TEvent {
        QString type, date, place;
    };
    QList<TXmlFamily> families;
    // Grows together with families: the same index means the same family in both lists.
    QList<QStringList> basedOn; // per family, the events it names
    QHash<QString, TEvent> events;
    QString event; // the id of the event record being read
    // Names of the elements now open, outermost first. Each start tag that is pushed must meet its
    // own end tag, which pops it.
    QStringList open;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            open.removeLast();
            continue;
        }
        if (!xml.isStartElement())
            continue;
        const QString name = xml.name().toString();
        // Taken before the element itself is pushed, so the last entry is its parent; for the root
        // the index is -1 and value() gives an empty string.
        const QString parent = open.value(open.size() - 1);
        if (name == QLatin1String("Date") && !event.isEmpty()) {
            // readElementText also consumes the end tag, so this element must not be pushed, or a
            // later end tag would pop the wrong name.
            events[event].date = xml.readElementText(QXmlStreamReader::SkipChildElements);
            continue;
        }
        if (name == QLatin1String("PlaceName") && !event.isEmpty()) {
            events[event].place = xml.readElementText(QXmlStreamReader::SkipChildElements);
            continue;
        }
        open << name;
        if (name == QLatin1String("FamilyRec")) {
            families.append(TXmlFamily());
            basedOn.append(QStringList());
            // Leaves the last event, so that a date or place inside this record is not written to
            // it.
            event.clear();
        } else if (name == QLatin1String("EventRec")) {
            event = Attribute(xml, "Id");
            events[event].type = Attribute(xml, "Type");
        } else if (name == QLatin1String("IndividualRec")) {
            event.clear();
        } else if (name == QLatin1String("Link") && open.contains(QLatin1String("FamilyRec"))) {
            const QString ref = Attribute(xml, "Ref");
            if (parent == QLatin1String("HusbFath"))
                families.last().husband = ref;
            else if (parent == QLatin1String("WifeMoth"))
                families.last().wife = ref;
            else if (parent == QLatin1String("Child"))
                families.last().children << ref;
            else if (parent == QLatin1String("BasedOn"))
                basedOn.last() << ref;
        }
    }
    NoteXmlError(xml, problem);
    // The first marriage that has a date or a place wins: if a family names E1 without either and
    // then E2 with a date, E2 is taken, and a third marriage is ignored.
    for (qsizetype i = 0; i < families.size(); ++i) {
        for (const QString &id : basedOn[i]) {
            if (!events.contains(id)) {
                *problem += QStringLiteral("no event record ") + id + QStringLiteral("; ");
            } else if (events[id].type == QLatin1String("marriage") && families[i].marriageDate.isEmpty() &&
                       families[i].marriagePlace.isEmpty()) {
                families[i].marriageDate = events[id].date;
                families[i].marriagePlace = events[id].place;
            }
        }
    }
    return families;
}

// Tracks its position by depth: the root is 1, a record 2, its fields 3 and the details of an
// event 4. Family membership is stated both in the family and in the person, and the two
// statements are compared at the end.
QList<TXmlFamily> ReadGedMlFamilies(const QString &path, QString *problem)
{
    QFile file(path);
    if (!OpenXml(file, problem))
        return {};
    QList<TXmlFamily> families;
    // Both sides are written in the same form, family first, so that plain set differences find a
    // link that only one side has. Links stated twice count once.
    QSet<QString> fromFamilies, fromPersons; // "F1 FAMS I2", "F1 FAMC I3"
    QString record, recordId;
    bool inMarriage = false;
    QXmlStreamReader xml(&file);
    int depth = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            --depth;
            // The depth is already lowered here, so 2 means that a field of a record has just
            // closed, which ends a marriage event.
            if (depth == 2)
                inMarriage = false;
            continue;
        }
        if (!xml.isStartElement())
            continue;
        ++depth;
        const QString name = xml.name().toString();
        if (depth == 2) { // a record
            record = name;
            recordId = Attribute(xml, "ID");
            // Appended as soon as the record opens, so families.last() is valid for the fields
            // below it.
            if (record == QLatin1String("FAM"))
                families.append(TXmlFamily());
            continue;
        }
        const QString ref = Attribute(xml, "REF");
        if (record == QLatin1String("FAM") && depth == 3) {
            if (name == QLatin1String("HUSB") || name == QLatin1String("WIFE")) {
                (name == QLatin1String("HUSB") ? families.last().husband : families.last().wife) = ref;
                fromFamilies << recordId + QStringLiteral(" FAMS ") + ref;
            } else if (name == QLatin1String("CHIL")) {
                families.last().children << ref;
                fromFamilies << recordId + QStringLiteral(" FAMC ") + ref;
            } else if (name == QLatin1String("EVEN")) {
                inMarriage = Attribute(xml, "EV") == QLatin1String("MARR");
            }
        } else if (record == QLatin1String("FAM") && depth == 4 && inMarriage &&
                   (name == QLatin1String("DATE") || name == QLatin1String("PLAC"))) {
            const QString text = xml.readElementText(QXmlStreamReader::SkipChildElements);
            // readElementText has consumed the end tag, so the loop will not see it and the depth
            // is lowered here. Without this the end of the event would arrive at depth 3 and
            // inMarriage would stay set.
            --depth;
            (name == QLatin1String("DATE") ? families.last().marriageDate : families.last().marriagePlace) = text;
        } else if (record == QLatin1String("INDI") && depth == 3 &&
                   (name == QLatin1String("FAMS") || name == QLatin1String("FAMC"))) {
            // In a person the reference is the family and the record is the person, so the parts
            // swap: I2 with FAMS to F1 gives "F1 FAMS I2", the text that F1 yields for its HUSB or
            // WIFE I2.
            fromPersons << ref + u' ' + name + u' ' + recordId;
        }
    }
    NoteXmlError(xml, problem);
    for (const QString &link : fromFamilies - fromPersons)
        *problem += QStringLiteral("the person lacks the link: ") + link + QStringLiteral("; ");
    for (const QString &link : fromPersons - fromFamilies)
        *problem += QStringLiteral("the family lacks the member: ") + link + QStringLiteral("; ");
    return families;
}

} // namespace wzhtest
