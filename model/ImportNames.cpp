// Import clean-up of names and residences: names of other programs are
// brought into the parts NPFX, GIVN, NICK, SPFX, SURN, NSFX with an empty NAME
// value and the call name in _RUFNAME; RESI values move into PLAC.
#include "model/MyData.h"

#include "model/NamesFromText.h"
#include "model/NodeUtilities.h"
#include "model/TagPath.h"

#include "foundation/TextUtils.h"

#include <utility>

namespace
{

QString collapseDoubleBlanks(QString text)
{
    return text.replace(QStringLiteral("  "), QStringLiteral(" "));
}

/// The given names of a NAME value without the name's own prefix in front ("Dr John" with the
/// prefix "Dr" gives "John"); the value holds the prefix, the given names do not.
QString withoutPrefix(const QString &given, const QString &prefix)
{
    if (prefix.isEmpty() || !given.startsWith(prefix))
        return given;
    if (given.size() == prefix.size())
        return QString();
    return given.at(prefix.size()) == QLatin1Char(' ') ? given.mid(prefix.size()).trimmed() : given;
}

/// The node has a child whose tag begins with "_".
bool hasOwnTagChild(const TMyData &node)
{
    for (int i = 0; i < node.GetChildCount(); ++i) {
        if (const TMyData *child = node.GetChild(i); child && child->GetTag().startsWith('_'))
            return true;
    }
    return false;
}

bool isNamePart(const TMyData &node)
{
    if (node.HasTag(KnownTag::GIVN) || node.HasTag(KnownTag::SURN))
        return true;
    const QByteArrayView tag(node.GetTag());
    return IsTagWord(tag, "NPFX") || IsTagWord(tag, "NICK") || IsTagWord(tag, "SPFX") ||
           IsTagWord(tag, "NSFX");
}

// Whether any unit of the value is the character.
bool valueHas(const TNodeValue &value, char16_t c)
{
    return value.visit([c](auto text) {
        for (const auto unit : text)
            if (QChar(unit) == QChar(c))
                return true;
        return false;
    });
}

/// The call name that underscores set off around whole words: one that opens a word ("_Hans")
/// and the next that closes one ("Hans_"), as in "Karl _Hans_ Otto" or "Dagmar _Marie_ of_Denmark".
/// An underscore between two letters joins two words into one ("Louis_IV", "of_Hesse") and marks
/// nothing; inside the call name it stands for a blank as well ("_Fat_Mary_" gives "Fat Mary").
QString callNameInWholeWordMarks(const QString &given)
{
    const auto isBlank = [&given](qsizetype i) { return i < 0 || i >= given.size() || given.at(i).isSpace(); };
    const auto isText = [&given, &isBlank](qsizetype i) { return !isBlank(i) && given.at(i) != u'_'; };
    for (qsizetype open = given.indexOf(u'_'); open >= 0; open = given.indexOf(u'_', open + 1)) {
        if (!isBlank(open - 1) || !isText(open + 1))
            continue;
        for (qsizetype close = given.indexOf(u'_', open + 1); close >= 0; close = given.indexOf(u'_', close + 1)) {
            if (isText(close - 1) && isBlank(close + 1))
                return given.mid(open + 1, close - open - 1).replace(u'_', u' ');
        }
        return QString();
    }
    return QString();
}

} // namespace

// A NAME line as most files write it: one GIVN and one SURN line below it and nothing more,
// their values as the normalisation would leave them (given names trimmed, with no call name
// mark, no underscore, no comma; a surname without a comma). Of such a name the normalisation
// empties the NAME value and changes nothing else. Gives the GIVN line, or null.
TMyData *TMyData::plainImportedNameGivn(TCallNameMarkConverter convertMarks) const
{
    if (count() != 2 || !m_kids[0] || !m_kids[1])
        return nullptr;
    TMyData *givn = m_kids[0];
    TMyData *surn = m_kids[1];
    if (givn->m_tag == KnownTag::SURN)
        std::swap(givn, surn);
    if (givn->m_tag != KnownTag::GIVN || surn->m_tag != KnownTag::SURN || givn->count() || surn->count())
        return nullptr;
    const TNodeValue &given = givn->m_value;
    if (given.isEmpty() || surn->m_value.isEmpty() || valueHas(surn->m_value, u',') ||
        valueHas(given, u',') || valueHas(given, u'_'))
        return nullptr;
    if (QChar(given.at(0)).isSpace() || QChar(given.at(given.size() - 1)).isSpace())
        return nullptr;
    if (convertMarks) {
        const QString text = given.toString();
        if (convertMarks(text).trimmed() != text)
            return nullptr;
    }
    return givn;
}

void TMyData::NormalizeImportedNameParts()
{
    QString given;
    QString secondGiven;
    QString callName;
    TMyData *keptGivn = nullptr;
    for (int i = GetChildCount() - 1; i >= 0; --i) {
        TMyData *child = GetChild(i);
        if (!child)
            continue;
        const bool givenTag = child->HasTag(KnownTag::GIVN);
        if (!givenTag && IsTagWord(child->GetTag(), "SECG")) {
            if (!child->GetValue().trimmed().isEmpty())
                secondGiven = child->GetValue(); // the first in list order is visited last
            delete child;
        } else if (givenTag) {
            const QString value = child->GetValue().trimmed();
            if (!value.isEmpty()) {
                given = given.isEmpty() ? value : given + QLatin1Char(' ') + value;
                for (int k = child->GetChildCount() - 1; k >= 0; --k) {
                    TMyData *type = child->GetChild(k);
                    if (type && type->HasTag(KnownTag::TYPE) &&
                        type->GetValue().compare(QLatin1String("Ruf"), Qt::CaseInsensitive) == 0) {
                        callName = value;
                        delete type;
                        break;
                    }
                }
            }
            if (!keptGivn)
                keptGivn = child;
            else
                delete child;
        }
    }
    if (!callName.isEmpty() && GetValueAt("NPFX").isEmpty()) {
        QString fromValue = GetValue();
        const qsizetype slash = fromValue.indexOf(QLatin1Char('/'));
        if (slash >= 0)
            fromValue.truncate(slash);
        fromValue = fromValue.trimmed();
        if (fromValue.size() > given.size())
            given = fromValue;
    }
    const QString result = JoinWithBlank(given, secondGiven);
    if (!result.isEmpty())
        SetValueAt("GIVN", result);
    if (!callName.isEmpty())
        SetValueAt("_RUFNAME", callName);
}

void TMyData::NormalizeImportedName(TCallNameMarkConverter convertMarks)
{
    for (int i = GetChildCount() - 1; i >= 0; --i) {
        if (i >= GetChildCount())
            continue;
        TMyData *child = GetChild(i);
        if (!child)
            continue;
        if (child->HasTag(KnownTag::EVEN)) {
            if (child->GetValueAt("TYPE").compare(QLatin1String("Rufname"), Qt::CaseInsensitive) == 0 &&
                !child->IsValueEmpty()) {
                SetValueAt("NAME._RUFNAME", child->GetValue());
                delete child;
            }
            continue;
        }
        if (!child->HasTag(KnownTag::NAME))
            continue;
        TMyData *name = child;
        if (TMyData *givn = name->plainImportedNameGivn(convertMarks)) {
            givn->forgetLinkedPerson();
            name->SetValue(QString());
            continue;
        }
        name->NormalizeImportedNameParts();

        QString given;
        QString surname;
        QString suffix;
        const QString value = name->GetValue();
        const QString namePrefix = name->GetValueAt("NPFX").trimmed();
        const QString nameSuffix = name->GetValueAt("NSFX").trimmed();
        if (name->GetValueAt("GIVN").isEmpty() && name->GetValueAt("SURN").isEmpty()) {
            SplitGedcomNameValue(value, given, surname, suffix);
            given = withoutPrefix(given, namePrefix);
            if (given.isEmpty() && suffix != nameSuffix) {
                given = suffix; // "/Berg/ Hans"
                suffix.clear();
            }
            if (!given.isEmpty())
                name->SetValueAt("GIVN", given);
            if (!surname.isEmpty()) {
                const QString prefix = name->GetValueAt("SPFX");
                if (!prefix.isEmpty() && surname.startsWith(prefix))
                    surname = surname.mid(prefix.size()).trimmed();
                name->SetValueAt("SURN", surname);
            }
            if (!suffix.isEmpty())
                name->SetValueAt("NSFX", suffix);
        } else if (name->GetValueAt("SURN").isEmpty() && value.contains(QLatin1Char('/'))) {
            SplitGedcomNameValue(value, given, surname, suffix);
            if (!surname.isEmpty())
                name->SetValueAt("SURN", surname);
            given = name->GetValueAt("GIVN");
        } else if (name->HasChild("GIVN")) {
            given = name->GetValueAt("GIVN");
        } else {
            SplitGedcomNameValue(value, given, surname, suffix);
            given = withoutPrefix(given, namePrefix);
            if (given.isEmpty() && suffix != nameSuffix)
                given = suffix;
            if (!given.isEmpty())
                name->SetValueAt("GIVN", given);
        }
        name->SetValue(QString());

        if (convertMarks) {
            const QString converted = convertMarks(given).trimmed();
            if (converted != given) {
                name->SetValueAt("GIVN", converted);
                given = converted;
            }
        }

        QString callName;
        // Most names have none of these tags: they are then not looked up one by one.
        const bool mayHaveCallName = hasOwnTagChild(*name);
        for (const char *tag : {"_SHON", "_RUF", "_CURN", "_OTHER", "_GERN"}) {
            if (!mayHaveCallName)
                break;
            callName = name->GetValueAt(tag);
            if (!callName.isEmpty()) {
                name->DeleteAt(tag);
                break;
            }
        }
        // Underscores that set off part of one given name ("_Anne_marie" from "Annemarie
        // 'Anne'") mark a call name too, and go without leaving a gap in the name.
        const qsizetype firstMark = given.indexOf(QLatin1Char('_'));
        const qsizetype lastMark = given.lastIndexOf(QLatin1Char('_'));
        const auto joinsWord = [&given](qsizetype outside) {
            return outside >= 0 && outside < given.size() && !given.at(outside).isSpace() &&
                   given.at(outside) != QLatin1Char('_');
        };
        // Only a pair within one word that joins the word on one side is such a mark: underscores
        // that stand for blanks ("Mary_of_Teck") join words on both sides, and a pair with a blank
        // between them ("of_Denmark _Alix_") lies in different words.
        const bool insideWord = firstMark >= 0 && lastMark > firstMark &&
                                !given.mid(firstMark, lastMark - firstMark).contains(QLatin1Char(' ')) &&
                                joinsWord(firstMark - 1) != joinsWord(lastMark + 1);
        // A single given name in marks ("_Peter_") is no call name to set apart.
        if (callName.isEmpty() && (insideWord || given.contains(QLatin1Char(' '))))
            callName = insideWord ? TextBetweenUnderscores(given) : callNameInWholeWordMarks(given);
        if (!callName.isEmpty())
            name->SetValueAt("_RUFNAME", callName);

        if (given.contains(QLatin1Char('_'))) {
            QString joined = given;
            if (insideWord) {
                if (joinsWord(lastMark + 1))
                    joined.remove(lastMark, 1);
                if (joinsWord(firstMark - 1))
                    joined.remove(firstMark, 1);
            }
            given = collapseDoubleBlanks(joined.replace(QLatin1Char('_'), QLatin1Char(' '))).trimmed();
            name->SetValueAt("GIVN", given);
        }

        for (int k = 0; k < name->GetChildCount(); ++k) {
            TMyData *part = name->GetChild(k);
            if (!part)
                continue;
            if (isNamePart(*part) && part->GetValue().contains(QLatin1Char(','))) {
                part->SetValue(
                    collapseDoubleBlanks(part->GetValue().replace(QLatin1Char(','), QLatin1Char(' '))));
            }
        }
        if (name->IsEmpty())
            delete name;
    }
}

void TMyData::NormalizeImportedResidences()
{
    for (int i = GetChildCount() - 1; i >= 0; --i) {
        TMyData *child = GetChild(i);
        if (!child || !child->HasTag(KnownTag::RESI) || child->IsValueEmpty() || child->ValueEquals(u"Y"))
            continue;
        // Only a place moves; a text (a census transcription) stays the residence's text, and so
        // does a value beside a place of its own, which would be lost.
        const QString place = child->GetValue();
        if (!ResidenceValueNamesPlace(place) || !child->GetValueAt("PLAC").isEmpty())
            continue;
        child->SetValueAt("PLAC", place);
        child->SetValue(QString());
    }
}
