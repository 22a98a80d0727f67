// A NAME node as one line of text, given names first (also the GEDCOM form)
// or surname first, by the name options.
#include "model/NameFormat.h"

#include "foundation/TextMarks.h"
#include "foundation/TextUtils.h"
#include "localisation/Settings.h"
#include "model/MyData.h"

#include <QFont>
#include <QFontMetrics>

namespace
{

constexpr QChar kSurnameStart = QChar(1);
constexpr QChar kSurnameEnd = QChar(2);

QString enclosedInSurnameMarks(const QString &text)
{
    return kSurnameStart + text + kSurnameEnd;
}

/// A name part; characters that would act as text marks become blanks, so the marks
/// added here are the only ones.
/// The part at the path, marks blanked; cut to `limit` characters (and ended by "…") when that
/// is not -1, read from the node in one copy of what is kept.
QString nameValue(const TMyData *node, const char *path, qsizetype limit = -1)
{
    if (limit < 0)
        return BlankMarkCharacters(node->GetValueAt(path));
    const TMyData *part = node->FindAt(path);
    if (!part)
        return QString();
    return BlankMarkCharacters(part->RawValue().visit([limit](auto text) -> QString {
        QString head;
        if (text.size() <= limit)
            return head += text, head;
        qsizetype keep = limit;
        if (keep > 0 && QChar(text.at(keep - 1)).isHighSurrogate())
            --keep;
        (head += text.first(keep)) += QChar(0x2026);
        return head;
    }));
}

void addBlank(QString &text)
{
    if (!text.isEmpty())
        text += u' ';
}

/// The given names with the call name marked with underscores: in place when
/// it is one of them, else appended in apostrophes.
QString markCallNameIn(const QString &given, const QString &callName)
{
    if (callName.isEmpty())
        return given;
    if (!given.contains(callName))
        return JoinWithBlank(given, u'\'' + callName + u'\'');
    return MarkWithUnderscores(given, callName);
}

/// The bracketed identifier after the name by the options; empty when none.
QString identifierOf(const TMyData *record, const TNameFormatOptions &options)
{
    QString id;
    if (options.NoAfterName == 1) {
        id = nameValue(record, "RIN");
        if (options.ShortenRINs)
            id = TextAfter(id, u':');
    } else if (options.NoAfterName == 2) {
        id = nameValue(record, "REFN");
    }
    id = id.trimmed();
    return id.isEmpty() ? QString() : u'[' + id + u']';
}

struct SurnameChoice {
    QString Surname;
    QString MarriedName;     // remembered when the married name was taken
    bool MarriedUsed = true; // false when a married name was asked for and none known
};

SurnameChoice chooseSurname(const TMyData *name, bool gedcomForm, const TNameFormatOptions &options)
{
    SurnameChoice c;
    const QString birth =
        JoinWithBlank(nameValue(name, "SPFX", options.PartChars), nameValue(name, "SURN", options.PartChars));
    if (gedcomForm || options.FamilyNameMode == 0) {
        c.Surname = birth;
        return c;
    }
    const QString married = name->GetMarriedNameEx(true).trimmed();
    if (married.isEmpty()) {
        c.Surname = birth;
        c.MarriedUsed = false;
    } else {
        c.Surname = married;
        c.MarriedName = married;
    }
    return c;
}

/// The birth-name part of mode 2 ("geb. Berg"); empty when the birth surname
/// is empty or equals the married name.
QString birthNamePart(const TMyData *name, const SurnameChoice &c, const TNameFormatOptions &options)
{
    if (options.FamilyNameMode != 2 || !c.MarriedUsed)
        return {};
    const QString birth =
        JoinWithBlank(nameValue(name, "SPFX", options.PartChars), nameValue(name, "SURN", options.PartChars));
    if (birth.isEmpty() || birth.compare(c.MarriedName, Qt::CaseInsensitive) == 0)
        return {};
    return JoinWithBlank(options.BirthNameWord, birth);
}

} // namespace

TNameFormatOptions TNameFormatOptions::FromSettings()
{
    const TTextBlockSettings &t = Settings().Textbausteine;
    TNameFormatOptions o;
    o.FamilyNameMode = t.FamilyNameMode;
    o.NoAfterName = t.NoAfterName;
    o.ShortenRINs = t.ShortenRINs;
    o.NumInOutputs = t.NumInOutputs;
    o.BirthNameWord = t.Geburtsname;
    return o;
}

TNameFormatOptions TNameFormatOptions::ForView() const
{
    TNameFormatOptions o = *this;
    o.PartChars = ShownLineChars;
    return o;
}

TNameFitTarget TNameFitTarget::ForFont(const QFont &font, int width)
{
    TNameFitTarget target;
    target.Width = width;
    target.TextWidth = [metrics = QFontMetrics(font)](const QString &text) {
        return metrics.horizontalAdvance(text);
    };
    return target;
}

QString TMyData::FormatName(bool gedcomForm, bool markCallName, bool markSurname) const
{
    return FormatName(gedcomForm, markCallName, markSurname, TNameFormatOptions::FromSettings());
}

QString TMyData::FormatName(bool gedcomForm, bool markCallName, bool markSurname,
                            const TNameFormatOptions &options) const
{
    if (GetTag() != "NAME")
        return {};
    QString text = nameValue(this, "NPFX", options.PartChars);

    QString given = nameValue(this, "GIVN", options.PartChars);
    if (!given.isEmpty()) {
        addBlank(text);
        if (!gedcomForm) {
            if (markCallName || markSurname)
                given = markCallNameIn(given, GetCallName());
            else
                given = RemoveUnderscores(given);
            if (markSurname)
                given = UnderscoresToMarks(given);
        }
        text += given;
    }

    if (!gedcomForm) {
        const QString nick = nameValue(this, "NICK", options.PartChars);
        if (!nick.isEmpty()) {
            addBlank(text);
            text += u'\'' + nick + u'\'';
        }
    } else {
        text.replace(u'/', u'\\');
        text += QStringLiteral(" /");
    }

    const SurnameChoice choice = chooseSurname(this, gedcomForm, options);
    QString surname = choice.Surname;
    if (markSurname)
        surname = enclosedInSurnameMarks(surname);
    if (!surname.isEmpty()) {
        if (gedcomForm)
            surname.replace(u'/', u'\\');
        else
            addBlank(text);
        text += surname;
    }
    if (gedcomForm) {
        text += u'/';
    } else {
        QString birthPart = birthNamePart(this, choice, options);
        if (!birthPart.isEmpty()) {
            if (markSurname)
                birthPart = enclosedInSurnameMarks(birthPart);
            addBlank(text);
            text += birthPart;
        }
    }

    QString suffix = nameValue(this, "NSFX", options.PartChars);
    if (gedcomForm)
        suffix.replace(u'/', u'\\');
    text = JoinWithBlank(text, suffix);

    if (!gedcomForm && GetParent() && (!markSurname || options.NumInOutputs)) {
        const QString id = identifierOf(GetParent(), options);
        if (!id.isEmpty())
            text = JoinWithBlank(text, id);
    }
    // In the GEDCOM form an empty surname keeps its slashes ("Anna //"): a reader would take the
    // last given name for the surname without them. A name of no parts at all is no name.
    if (gedcomForm && text == u"//")
        text.clear();
    return text;
}

QString TMyData::FormatNameSurnameFirst(bool markSurname) const
{
    return FormatNameSurnameFirst(markSurname, TNameFormatOptions::FromSettings());
}

QString TMyData::FormatNameSurnameFirst(bool markSurname, const TNameFormatOptions &options) const
{
    if (GetTag() != "NAME")
        return {};
    QString text = nameValue(this, "NPFX", options.PartChars);

    const SurnameChoice choice = chooseSurname(this, false, options);
    if (!choice.Surname.isEmpty()) {
        addBlank(text);
        text += markSurname ? enclosedInSurnameMarks(choice.Surname) : choice.Surname;
    }
    const QString birthPart = birthNamePart(this, choice, options);
    if (!birthPart.isEmpty()) {
        addBlank(text);
        text += markSurname ? enclosedInSurnameMarks(birthPart) : birthPart;
    }

    bool commaPending = !text.isEmpty();
    auto appendPart = [&](const QString &part) {
        if (!text.isEmpty()) {
            if (commaPending) {
                text += u',';
                commaPending = false;
            }
            text += u' ';
        }
        text += part;
    };
    const QString given = nameValue(this, "GIVN", options.PartChars);
    if (!given.isEmpty())
        appendPart(markSurname ? UnderscoresToMarks(markCallNameIn(given, GetCallName())) : given);
    const QString nick = nameValue(this, "NICK", options.PartChars);
    if (!nick.isEmpty())
        appendPart(u'\'' + nick + u'\'');
    const QString suffix = nameValue(this, "NSFX", options.PartChars);
    if (!suffix.isEmpty())
        appendPart(suffix);

    if (GetParent() && (!markSurname || options.NumInOutputs)) {
        const QString id = identifierOf(GetParent(), options);
        if (!id.isEmpty())
            text = JoinWithBlank(text, id);
    }
    return text;
}
