// Files of format versions below 106: the fixed person fields and person
// references of their person sections, and the families rebuilt from them.
#include "fileformats/WzhFormat.h"
#include "fileformats/WzhReadContext.h"

#include "foundation/AppFolders.h"
#include "foundation/FileHelpers.h"
#include "foundation/TextUtils.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/Person.h"
#include "model/RecordList.h"

#include <QFileInfo>
#include <QHash>
#include <QPair>
#include <QSet>

#include <algorithm>
#include <utility>
#include <vector>

namespace
{

template <class T> void setAt(QList<T> &list, int index, const T &value)
{
    while (list.size() <= index)
        list.append(T());
    list[index] = value;
}

void setTextAt(QStringList &list, int index, const QString &value)
{
    while (list.size() <= index)
        list.append(QString());
    list[index] = value;
}

QString textAt(const QStringList &list, int index)
{
    return index < list.size() ? list[index] : QString();
}

QString xrefOf(const TPerson *person)
{
    return QString::fromLatin1(person->GetXref());
}

using Getter = QString (TPerson::*)() const;
using Setter = void (TPerson::*)(const QString &);

struct TextField {
    quint8 code;
    Getter get;
    Setter set;
};

constexpr TextField textFields[] = {
    {Wzh::Surname, &TPerson::GetSurname, &TPerson::SetSurname},
    {Wzh::GivenNames, &TPerson::GetGivenNames, &TPerson::SetGivenNames},
    {Wzh::BirthDate, &TPerson::GetBirthDate, &TPerson::SetBirthDate},
    {Wzh::BirthPlace, &TPerson::GetBirthPlace, &TPerson::SetBirthPlace},
    {Wzh::Occupation, &TPerson::GetOccupation, &TPerson::SetOccupation},
    {Wzh::DeathDate, &TPerson::GetDeathDate, &TPerson::SetDeathDate},
    {Wzh::DeathPlace, &TPerson::GetDeathPlace, &TPerson::SetDeathPlace},
    {Wzh::Religion, &TPerson::GetReligion, &TPerson::SetReligion},
    {Wzh::ChristeningDate, &TPerson::GetChristeningDate, &TPerson::SetChristeningDate},
    {Wzh::ChristeningAddress, &TPerson::GetChristeningAddress, &TPerson::SetChristeningAddress},
    {Wzh::ChristeningPlace, &TPerson::GetChristeningPlace, &TPerson::SetChristeningPlace},
    {Wzh::Godparents, &TPerson::GetGodparents, &TPerson::SetGodparents},
    {Wzh::ConfirmationDate, &TPerson::GetConfirmationDate, &TPerson::SetConfirmationDate},
    {Wzh::ConfirmationAddress, &TPerson::GetConfirmationAddress, &TPerson::SetConfirmationAddress},
    {Wzh::ConfirmationPlace, &TPerson::GetConfirmationPlace, &TPerson::SetConfirmationPlace},
    {Wzh::BurialDate, &TPerson::GetBurialDate, &TPerson::SetBurialDate},
    {Wzh::BurialPlace, &TPerson::GetBurialPlace, &TPerson::SetBurialPlace},
    {Wzh::Note, &TPerson::GetNote, &TPerson::SetNote},
    {Wzh::Source, &TPerson::GetSource, &TPerson::SetSource},
};

/// The sibling's family: the person's first parent family, else the sibling's,
/// else a new one; both get their CHIL and FAMC lines.
void linkSiblings(TWzhReadContext &ctx, TPerson *person, TPerson *sibling)
{
    TAllData &db = *ctx.db;
    TMyData *family = person->GetFirstParentFamily();
    if (!family)
        family = sibling->GetFirstParentFamily();
    if (!family)
        family = db.FindRecord("FAM", QByteArrayView(db.CreateRecordWithNewXref("FAM")));
    if (!family)
        return;
    const QString familyXref = QString::fromLatin1(family->GetXref());
    for (TPerson *p : {person, sibling}) {
        if (!ctx.childLines.Find(family, xrefOf(p)))
            family->AddChild("CHIL", xrefOf(p));
        if (!p->FindChildWithValue("FAMC", familyXref))
            p->AddValueAt("FAMC", familyXref);
    }
}

void readPicture(TWzhOldPerson &old, TPerson *person, quint8 code, const QString &text)
{
    switch (code) {
    case Wzh::PictureFile:
        old.picture = person->AddValueAt("OBJE", QString());
        if (IsUrl(text)) {
            old.picture->SetValueAt("FILE", text);
            old.picture->SetValueAt("FILE.FORM", QStringLiteral("URL"));
            old.pictureWritten = true;
        } else {
            old.pictureName = text;
            old.pictureWritten = false;
        }
        break;
    case Wzh::PictureTitle:
        person->AddValueAt("OBJE.TITL", text);
        break;
    default: { // folder or alternative folder
        if (!old.picture)
            old.picture = person->AddValueAt("OBJE", QString());
        if (!old.pictureWritten) {
            const QString path = CombinePath(text, old.pictureName);
            old.picture->SetValueAt("FILE", path);
            old.picture->SetValueAt("FILE.FORM", QFileInfo(ExtractNamePart(path)).suffix().toLower());
            old.pictureWritten = true;
        } else {
            QString alt = text;
            if (!old.pictureName.isEmpty() && alt.endsWith(old.pictureName))
                alt.chop(old.pictureName.size());
            if (!alt.isEmpty())
                old.picture->AddValueAt("FILE._ALTPATH", alt);
        }
        break;
    }
    }
}

/// The family that the spouse's entry for the person created with the same
/// marriage date and place; that entry is used up. Empty when there is none.
QByteArray takeSpouseFamilyXref(TWzhOldPerson &spouse, const QString &date, const QString &place,
                                const TPerson *person)
{
    for (int i = 0; i < spouse.spouses.size(); ++i) {
        if (spouse.spouses[i] != person || textAt(spouse.marriageDates, i) != date ||
            textAt(spouse.marriagePlaces, i) != place)
            continue;
        const QByteArray xref = i < spouse.familyXrefs.size() ? spouse.familyXrefs[i] : QByteArray();
        if (xref.isEmpty())
            continue;
        spouse.spouses[i] = nullptr;
        return xref;
    }
    return {};
}

void createFamiliesFromSpouses(TWzhReadContext &ctx, TPerson *person, TWzhOldPerson &old)
{
    TAllData &db = *ctx.db;
    const QString xref = xrefOf(person);
    for (int i = 0; i < old.spouses.size(); ++i) {
        TPerson *spouse = old.spouses[i];
        if (!spouse)
            continue;
        const QString date = textAt(old.marriageDates, i);
        const QString place = textAt(old.marriagePlaces, i);
        const auto spouseNumber = ctx.fileNumbers.constFind(spouse);
        QByteArray familyXref;
        if (spouseNumber != ctx.fileNumbers.constEnd())
            familyXref = takeSpouseFamilyXref(ctx.old[size_t(*spouseNumber)], date, place, person);
        const bool isNew = familyXref.isEmpty();
        if (isNew)
            familyXref = db.CreateRecordWithNewXref("FAM");
        TMyData *family = db.FindRecord("FAM", QByteArrayView(familyXref));
        if (!family)
            continue;
        const auto holdsOther = [&](QByteArrayView role) {
            const QString v = family->GetValueAt(role);
            return !v.isEmpty() && v != xref;
        };
        QByteArrayView role = person->GetSex() == SexMale ? "HUSB" : "WIFE";
        QByteArrayView otherRole = role == QByteArrayView("HUSB") ? "WIFE" : "HUSB";
        family->SetValueAt(holdsOther(role) ? otherRole : role, xref);
        if (isNew) {
            if (!date.isEmpty())
                family->SetValueAt("MARR.DATE", date);
            if (!place.isEmpty())
                family->SetValueAt("MARR.PLAC", place);
        }
        if (!family->HasPathThroughLinks("MARR"))
            family->SetValueAt("MARR", QStringLiteral("Y"));
        setAt(old.familyXrefs, i, familyXref);
        person->AddValueAt("FAMS", QString::fromLatin1(familyXref));
    }
}

/// The family's CHIL lines in the order of the child list: first the lines of children it does
/// not list, in their order, then the others by their first place in it. (The exchanges that
/// did this before put the lines so; they still do it where two lines share a place.)
void orderChildren(TMyData *family, const QList<TPerson *> &order)
{
    QHash<const TPerson *, int> places;
    places.reserve(order.size());
    for (qsizetype i = order.size() - 1; i >= 0; --i)
        places.insert(order[i], int(i)); // the first place of each is the one left
    std::vector<int> entries;
    std::vector<std::pair<int, TMyData *>> lines; // place in the list, line
    for (int i = 0; i < family->GetChildCount(); ++i) {
        TMyData *line = family->GetChild(i);
        if (line->GetTag() != "CHIL")
            continue;
        entries.push_back(i);
        lines.emplace_back(places.value(line->GetLinkedPerson(), -1), line);
    }
    std::vector<bool> taken(size_t(order.size()));
    bool twice = false; // two lines of one child: they stay where the exchanges always put them
    for (const auto &[place, line] : lines) {
        twice = twice || (place >= 0 && taken[size_t(place)]);
        if (place >= 0)
            taken[size_t(place)] = true;
    }
    if (!twice) {
        std::stable_sort(lines.begin(), lines.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
    } else {
        for (size_t a = 0; a < lines.size(); ++a)
            for (size_t b = a + 1; b < lines.size(); ++b)
                if (lines[b].first < lines[a].first)
                    std::swap(lines[a], lines[b]);
    }
    for (size_t k = 0; k < entries.size(); ++k)
        family->SetChild(entries[k], lines[k].second);
}

/// The families children were put in during the conversion: by their parents, and which were
/// marked as not married (or found married). Forgotten when families may have gone.
struct TParentFamilies {
    QHash<QPair<const TPerson *, const TPerson *>, TMyData *> byParents;
    QSet<const TMyData *> marked;
};

/// The child in the family of its parents, a family without marriage marked as not married.
/// A child without a link to parents yet (nearly every one) gets its lines here: the family of
/// the parents is looked for once, its child lines are found through the index, it is marked
/// once, and the parents' child lists are rebuilt once at the end. Any other child leaves its
/// first parent family as usual.
void setParentsOfChild(TWzhReadContext &ctx, TPerson *father, TPerson *mother, TPerson *child,
                       TParentFamilies &families)
{
    TAllData &db = *ctx.db;
    TMyData *family = nullptr;
    if (child->GetNthTagNode("FAMC", 0)) {
        family = db.SetParentsOfChild(father, mother, child);
        ctx.childLines.Clear(); // lines may have gone with the family left, or the family itself
        families = TParentFamilies();
    } else {
        TMyData *&known = families.byParents[qMakePair(father, mother)];
        if (!known)
            known = db.FindOrCreateFamily(father, mother);
        family = known;
        if (!family)
            return;
        child->AddValueAt("FAMC", QString::fromLatin1(family->GetXref()));
        const QString self = xrefOf(child);
        if (!ctx.childLines.Find(family, self))
            family->AddValueAt("CHIL", self);
        child->ClearLastParents();
    }
    if (!family || families.marked.contains(family))
        return;
    families.marked.insert(family);
    if (!family->HasPathThroughLinks("MARR")) {
        family->SetValueAt("_STAT", QStringLiteral("NOT MARRIED"));
        family->SetValueAt("_MARR", QStringLiteral("N"));
    }
}

} // namespace

void ReadWzhFixedItem(TWzhReadContext &ctx, int fileNumber, const TWzhItem &item)
{
    TPerson *person = ctx.table[size_t(fileNumber)];
    TWzhOldPerson &old = ctx.old[size_t(fileNumber)];
    for (const TextField &field : textFields) {
        if (field.code == item.code) {
            (person->*field.set)((person->*field.get)() + ctx.Text(item.data));
            return;
        }
    }
    switch (item.code) {
    case Wzh::MarriageDate:
        setTextAt(old.marriageDates, old.nextDate++, ctx.Text(item.data));
        break;
    case Wzh::MarriagePlace:
        setTextAt(old.marriagePlaces, old.nextPlace++, ctx.Text(item.data));
        break;
    case Wzh::SexCode: {
        const qint64 code = ReadWzhCount(item.data);
        person->SetSex(code == 0 ? SexOther : TSexCode(code));
        break;
    }
    case Wzh::UniqueId:
        person->SetValueAt("_UID", ctx.Text(item.data));
        break;
    case Wzh::ChangeDate:
        person->SetValueAt("CHAN.DATE", ctx.Text(item.data));
        break;
    case Wzh::ChangeTime:
        person->SetValueAt("CHAN.DATE.TIME", ctx.Text(item.data));
        break;
    case Wzh::FatherRef:
        old.father = ctx.PersonRef(item.data);
        break;
    case Wzh::MotherRef:
        old.mother = ctx.PersonRef(item.data);
        break;
    case Wzh::SiblingRef:
        if (TPerson *sibling = ctx.PersonRef(item.data); sibling && sibling != person) {
            const TWzhOldPerson &other = ctx.old[size_t(ctx.fileNumbers.value(sibling))];
            if (!old.father && !old.mother && !other.father && !other.mother)
                linkSiblings(ctx, person, sibling);
        }
        break;
    case Wzh::PartnerRef:
        setAt(old.spouses, old.nextSpouse++, ctx.PersonRef(item.data));
        break;
    case Wzh::ChildRef:
        setAt(old.children, old.nextChild++, ctx.PersonRef(item.data));
        break;
    case Wzh::PictureFile:
    case Wzh::PictureTitle:
    case Wzh::PictureFolder:
    case Wzh::PictureAltFolder:
        readPicture(old, person, item.code, ctx.Text(item.data));
        break;
    default:
        break;
    }
}

void ConvertOldWzhPersons(TWzhReadContext &ctx)
{
    TAllData &db = *ctx.db;
    const int count = ctx.personsRead;
    for (int i = 0; i < count; ++i)
        createFamiliesFromSpouses(ctx, ctx.table[size_t(i)], ctx.old[size_t(i)]);

    TParentFamilies parentFamilies;
    for (int i = 0; i < count; ++i) {
        TPerson *person = ctx.table[size_t(i)];
        TWzhOldPerson &old = ctx.old[size_t(i)];
        TPerson *father = old.father;
        TPerson *mother = old.mother;
        old.father = old.mother = nullptr;
        if (father || mother)
            setParentsOfChild(ctx, father, mother, person, parentFamilies);
        const QString given = person->GetGivenNames();
        const QString call = TextBetweenUnderscores(given);
        if (!call.isEmpty()) {
            person->SetGivenNames(RemoveUnderscores(given));
            person->SetValueAt("NAME._RUFNAME", call);
        }
    }

    if (TRecordList *families = db.GetRecordList("FAM")) {
        for (int f = 0; f < families->Count(); ++f) {
            TMyData *family = families->At(f);
            TPerson *husband = nullptr;
            TPerson *wife = nullptr;
            family->GetPartners(husband, wife);
            TPerson *partner = husband ? husband : wife;
            const auto number = partner ? ctx.fileNumbers.constFind(partner) : ctx.fileNumbers.constEnd();
            if (number == ctx.fileNumbers.constEnd())
                continue;
            const QList<TPerson *> &order = ctx.old[size_t(*number)].children;
            if (!order.isEmpty())
                orderChildren(family, order);
        }
    }

    for (int i = 0; i < count; ++i)
        ctx.table[size_t(i)]->RebuildChildList();
    ctx.old.clear();
}
