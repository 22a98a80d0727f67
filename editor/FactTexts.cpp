// Cell texts and row order of the fact trees.
#include "editor/FactTexts.h"

#include "foundation/DateSort.h"
#include "foundation/PlaceTexts.h"
#include "foundation/TextUtils.h"
#include "localisation/LangDateContext.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/AllData.h"
#include "model/ShownDates.h"
#include "model/FactCaptions.h"
#include "model/MyData.h"
#include "model/NameFormat.h"
#include "model/NodeUtilities.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/PersonDisplayTexts.h"
#include "model/TagTable.h"

namespace
{

// With the setting on, only the part before the first comma is used: "Ulm, Württemberg" becomes
// "Ulm".
QString placePart(const TMyData *fact)
{
    const QString place = fact->GetPlaceText();
    return Settings().Allgemein.InputShortenPlaces ? GetFirstCommaPart(place) : place;
}

// None stays blank, one shows as "X", and only from two on is the number shown.
QString countText(int count)
{
    if (count <= 0)
        return QString();
    return count == 1 ? QStringLiteral("X") : QString::number(count);
}

// A fact that is an address itself counts as one, whatever lies below it; other facts count their
// ADDR children.
int addressCount(const TMyData *fact)
{
    return fact->GetTag() == "ADDR" ? 1 : CountChildrenWithTag(fact, "ADDR");
}

// The notes that hold something: an emptied note is no note (the person's store drops it).
int noteCount(const TMyData *fact)
{
    int count = 0;
    for (int i = 0; i < fact->GetChildCount(); ++i)
        if (const TMyData *child = fact->GetChild(i); child && child->GetTag() == "NOTE" && !child->IsEmpty())
            ++count;
    return count;
}

// Either of the two tags marks a fact as private, so both are added up.
int privateCount(const TMyData *fact)
{
    return CountChildrenWithTag(fact, "RESN") + CountChildrenWithTag(fact, "_PRIV");
}


// Undated facts first; two dates by their sort keys.
int compareDates(const QString &a, const QString &b)
{
    // Reached when at least one date is missing: two missing dates are equal, otherwise the
    // missing one comes first.
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() == b.isEmpty() ? 0 : (a.isEmpty() ? -1 : 1);
    const TDateContext context = CurrentDateContext();
    return DateSortString(context, a).compare(DateSortString(context, b), Qt::CaseInsensitive);
}

// Reduces a difference or a comparison result to -1, 0 or 1: for -7 the terms are 0 and 1, which
// gives -1.
int sign(int value)
{
    return (value > 0) - (value < 0);
}
} // namespace

// Value kinds with their own wording are handled first, then tags that combine several parts, and
// last the plain value with the place. The result carries no word for an empty or unknown fact;
// FactCellText adds those.
QString GetFactDisplayText(const TMyData *fact)
{
    if (!fact)
        return QString();
    const quint8 kind = fact->GetKind();
    if (kind == ValueKind::Sex)
        return GetSexDisplayText(fact->GetValue());
    if (kind == ValueKind::Quality)
        return GetQuayDisplayText(fact->GetValue());
    if (kind == ValueKind::PersonLink) {
        const TAllData *db = CurrentFamily().Database;
        // The value is the id of the linked person. If no such person is found, the value itself
        // is shown, with its line breaks turned into "|" so that it fits in one row.
        const TPerson *linked = db ? db->FindPerson(fact->GetValue().trimmed()) : nullptr;
        if (linked)
            return linked->GetNameText(false);
        return QString(fact->GetValue()).replace(QStringLiteral("\r\n"), QStringLiteral("|"));
    }
    const QByteArray &tag = fact->GetTag();
    if (tag == "NAME")
        return fact->FormatName(false, false, false, TNameFormatOptions::FromSettings().WithoutId());
    if (tag == "RESI") {
        const QString address = fact->GetAddressText().replace(QStringLiteral("\r\n"), QStringLiteral(", "));
        return JoinWithComma(placePart(fact), address);
    }
    // The cause of death is shown in the place of the value: place "Ulm" and cause "Fieber" give
    // "Ulm; Fieber".
    if (tag == "DEAT")
        return JoinNonEmpty(placePart(fact), fact->GetValueAt("CAUS"), QStringLiteral("; "));
    if (tag == "INDI" || tag == "FAM")
        return QString();
    // "Y" only states that the event took place and says nothing to the reader, so the place
    // stands alone.
    if (fact->ValueEqualsIgnoringCase(u"Y"))
        return placePart(fact);
    return JoinNonEmpty(fact->GetValue(), placePart(fact), QStringLiteral("; "));
}

// Tells whether a fact without content may be called empty. Godparents and witnesses are stored in
// the record beside the fact, so a christening or marriage having them is not. The fact's own
// content is not tested here; FactCellText has done that before.
bool FactShowsAsEmpty(const TMyData *fact)
{
    const TMyData *record = fact->GetParent();
    if (!record)
        return true;
    if (fact->GetTag() == "CHR" && record->HasChild("_GODP"))
        return false;
    if (fact->GetTag() == "MARR" && record->HasChild("_WITN"))
        return false;
    return true;
}

QString FactCellText(TMyData *fact, int column, const TPerson *person)
{
    if (!fact)
        return QString();
    switch (column) {
    case FactColCaption: {
        // Only the record itself has no parent, and its row gets the general caption.
        if (!fact->GetParent())
            return GetLangText("General");
        const QString caption = GetFactCaption(fact, false);
        // The sex has no caption of its own in running texts; the tree names it.
        return caption.isEmpty() && fact->GetTag() == "SEX" ? GetLangText("FactTreeSex") : caption;
    }
    case FactColDate:
        return ShownDateAt(fact, "DATE");
    case FactColValue: {
        if (fact->IsEmpty())
            return FactShowsAsEmpty(fact) ? GetLangText("smallnot") : QString();
        const QString text = GetFactDisplayText(fact);
        // A bare "Y" with neither date nor place says that the event happened but nothing about
        // it, which is shown as unknown.
        if (text.isEmpty() && fact->LacksDateAndPlace() && fact->ValueEqualsIgnoringCase(u"Y"))
            return GetLangText("unknown");
        return text;
    }
    case FactColAge:
        return TFactAges(person).Text(fact);
    case FactColAddress:
        return addressCount(fact) > 0 ? QStringLiteral("X") : QString();
    case FactColNotes:
        return countText(noteCount(fact));
    case FactColSources:
        return countText(CountChildrenWithTag(fact, "SOUR"));
    case FactColMedia:
        return fact->GetTag() == "INDI" ? QString() : countText(CountChildrenWithTag(fact, "OBJE"));
    case FactColPrivate:
        return privateCount(fact) > 0 ? QStringLiteral("X") : QString();
    default:
        return QString();
    }
}

// Orders by the underlying values and not by the cell texts: as text "10" would come before "9",
// and the "X" of an address would hide how many there are. A missing node makes the two rows
// equal.
int CompareFactRows(TMyData *a, TMyData *b, int column, const TPerson *person)
{
    if (!a || !b)
        return 0;
    switch (column) {
    case FactColCaption:
        return sign(
            FactCellText(a, column, person).compare(FactCellText(b, column, person), Qt::CaseInsensitive));
    case FactColDate:
        return sign(compareDates(a->GetValueAt("DATE"), b->GetValueAt("DATE")));
    case FactColValue:
        return sign(GetFactDisplayText(a).compare(GetFactDisplayText(b), Qt::CaseInsensitive));
    case FactColAge:
        return TFactAges(person).Compare(a, b);
    case FactColAddress:
        return sign(addressCount(a) - addressCount(b));
    case FactColNotes:
        return sign(noteCount(a) - noteCount(b));
    case FactColSources:
        return sign(CountChildrenWithTag(a, "SOUR") - CountChildrenWithTag(b, "SOUR"));
    case FactColMedia:
        return sign(CountChildrenWithTag(a, "OBJE") - CountChildrenWithTag(b, "OBJE"));
    case FactColPrivate:
        return sign(privateCount(a) - privateCount(b));
    default:
        return 0;
    }
}

// Both dates are read once and kept, so one object can serve many facts; it does not notice when
// the person's dates change later.
TFactAges::TFactAges(const TPerson *person) : m_person(person)
{
    if (person) {
        m_birth = person->GetBirthDate();
        m_christening = person->GetChristeningDate();
    }
}

// The birth date has precedence; the christening date is used only if no age can be worked out
// from the birth.
int TFactAges::At(const QString &date) const
{
    if (!m_person)
        return UnknownAge;
    const int age = m_person->GetAgeFromDateAt(m_birth, date);
    return age != UnknownAge ? age : m_person->GetAgeFromDateAt(m_christening, date);
}

QString TFactAges::Text(TMyData *fact) const
{
    const QString date = fact ? fact->GetValueAt("DATE") : QString();
    if (!m_person || date.isEmpty())
        return QString();
    const int age = m_person->GetAgeFromDateAt(m_birth, date);
    // An age counted from birth is shown plain, such as "34", and one counted from the christening
    // in brackets, "(34)". At() would not tell which of the two it used, so the steps are repeated
    // here.
    if (age != UnknownAge)
        return QString::number(age);
    const int fromChristening = m_person->GetAgeFromDateAt(m_christening, date);
    return fromChristening == UnknownAge ? QString() : u'(' + QString::number(fromChristening) + u')';
}

// Both facts must exist, which CompareFactRows ensures. If a date is missing, the order is that of
// the date column, with undated facts first.
int TFactAges::Compare(TMyData *a, TMyData *b) const
{
    const QString da = a->GetValueAt("DATE"), db = b->GetValueAt("DATE");
    if (da.isEmpty() || db.isEmpty())
        return compareDates(da, db);
    return sign(At(da) - At(db));
}

QString NameTypeDisplayText(const QByteArray &word)
{
    return GetLangText(NameTypeLangKey(word));
}

// Goes the way back by translating each known word and comparing, so the text must be in the
// current language. A text that matches no word gives an empty result.
QByteArray NameTypeFromDisplayText(const QString &text)
{
    for (const QByteArray &word : NameTypeWords())
        if (NameTypeDisplayText(word) == text)
            return word;
    return QByteArray();
}

// Builds the full name from the parts being typed, while the id comes from the stored person.
// Empty parts leave no double blanks, as each part is joined only if it is there.
QString TypedFullName(const TTypedName &name, const TPerson *person)
{
    const TTextBlockSettings &t = Settings().Textbausteine;
    const QString blank = QStringLiteral(" ");
    QString text = JoinNonEmpty(name.Prefix, name.Given, blank);
    if (!name.Nick.isEmpty())
        text = JoinNonEmpty(text, u'\'' + name.Nick + u'\'', blank);
    const bool married = t.FamilyNameMode != 0 && !name.Married.isEmpty();
    if (t.FamilyNameMode == 0)
        text = JoinNonEmpty(JoinNonEmpty(text, name.SurnamePrefix, blank), name.Surname, blank);
    else
        text = JoinNonEmpty(text, married ? name.Married : name.Surname, blank);
    text = JoinNonEmpty(text, name.Suffix, blank);
    // Mode 2 adds the birth name behind the married one: Anna, married Meier, born Schmidt, with
    // the word "geb." gives "Anna Meier geb. Schmidt". It is left out if both names differ in case
    // at most.
    if (t.FamilyNameMode == 2 && married) {
        const QString birth = JoinNonEmpty(name.SurnamePrefix, name.Surname, blank);
        if (!birth.isEmpty() && birth.compare(name.Married, Qt::CaseInsensitive) != 0) {
            const QString word = t.Geburtsname.isEmpty() ? GetLangText("BirthNameTag") : t.Geburtsname;
            text = JoinNonEmpty(text, JoinNonEmpty(word, birth, blank), blank);
        }
    }
    QString id;
    if (person && t.NoAfterName == 1) {
        id = person->GetValueAt("RIN").trimmed();
        // Keeps only what follows the colon, so "AB:12" becomes "12".
        if (t.ShortenRINs && id.contains(u':'))
            id = TextAfter(id, u':').trimmed();
    } else if (person && t.NoAfterName == 2) {
        id = person->GetValueAt("REFN").trimmed();
    }
    return id.isEmpty() ? text : JoinWithBlank(text, u'[' + id + u']');
}

// The id comes from the caller, so the name is fetched without its stored id; otherwise two ids
// could appear.
QString NameWithTypedId(const TPerson *person, const QString &id)
{
    if (!person)
        return QString();
    const QString name = person->GetNameTextWithoutId(false);
    return id.isEmpty() ? name : JoinWithBlank(name, u'[' + id + u']');
}
