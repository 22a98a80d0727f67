// Captions of facts and the display text of a TYPE.
#include "model/FactCaptions.h"

#include "foundation/TextEncoding.h"
#include "foundation/TextUtils.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/GedcomTagInfo.h"
#include "model/MarriageStatus.h"
#include "model/RecordTextHelpers.h"
#include "model/ValueTexts.h"

namespace
{
QString &nextMarriageCaption()
{
    thread_local QString caption;
    return caption;
}
} // namespace

void SetNextMarriageCaption(const QString &caption)
{
    nextMarriageCaption() = caption;
}

QString PeekNextMarriageCaption()
{
    return nextMarriageCaption();
}

QString TakeNextMarriageCaption()
{
    QString &next = nextMarriageCaption();
    const QString caption = next.isEmpty() ? LifeDataSymbol(TLifeSymbol::Married) : next;
    next = LifeDataSymbol(TLifeSymbol::Married);
    return caption;
}

QString LifeDataSymbol(TLifeSymbol symbol)
{
    const TTextBlockSettings &t = Settings().Textbausteine;
    switch (symbol) {
    case TLifeSymbol::Born:
        return t.geboren;
    case TLifeSymbol::Christened:
        return t.getauft;
    case TLifeSymbol::Confirmed:
        return t.eingesegnet.isEmpty() ? GetLangText("blessed") : t.eingesegnet;
    case TLifeSymbol::Married:
        return t.geheiratet;
    case TLifeSymbol::Unmarried:
        return t.unverheiratet;
    case TLifeSymbol::Divorced:
        return t.geschieden;
    case TLifeSymbol::Died:
        return t.gestorben;
    case TLifeSymbol::Buried:
        return t.begraben;
    }
    return {};
}

bool TMyData::HoldsOnlyContacts() const
{
    const int n = GetChildCount();
    bool contact = false;
    for (int i = 0; i < n; ++i) {
        const TMyData *c = GetChild(i);
        if (!c)
            continue;
        const QByteArray &tag = c->GetTag();
        if (tag == "PHON" || tag == "EMAIL" || tag == "FAX" || tag == "WWW")
            contact = true;
        else if (tag != "SOUR")
            return false;
    }
    return contact;
}

namespace
{

QString eventTypeName(const TMyData *fact, const QString &type)
{
    const TMyData *root = fact->GetRoot();
    const bool person = TagIsNoCase(root, "INDI");
    const QByteArray key = fact->GetTag() + '.' + WideToAnsiOrUtf8(type);
    QString name, description;
    if (const TGedcomTagInfo *info = GetGedcomTagInfo();
        info && info->GetEventTypeTexts(key, person, name, description) && !name.isEmpty())
        return name;
    return type;
}

QString withColon(const QString &caption)
{
    return caption + u':';
}

} // namespace

QString BuildFactCaption(TMyData *fact, bool useSymbols, bool withValue)
{
    if (!fact)
        return {};
    const QByteArray &tag = fact->GetTag();
    if (useSymbols) {
        if (TagIsNoCase(fact, "BIRT"))
            return LifeDataSymbol(TLifeSymbol::Born);
        if (TagIsNoCase(fact, "CHR"))
            return LifeDataSymbol(TLifeSymbol::Christened);
        if (TagIsNoCase(fact, "CONF"))
            return LifeDataSymbol(TLifeSymbol::Confirmed);
        if (TagIsNoCase(fact, "DEAT"))
            return LifeDataSymbol(TLifeSymbol::Died);
        if (TagIsNoCase(fact, "BURI"))
            return LifeDataSymbol(TLifeSymbol::Buried);
        if (TagIsNoCase(fact, "MARR")) {
            if (!IsMarried(fact->GetRoot())) {
                fact->SetOutputMarkDeep(true);
                return LifeDataSymbol(TLifeSymbol::Unmarried);
            }
            return TakeNextMarriageCaption();
        }
        if (TagIsNoCase(fact, "DIV"))
            return LifeDataSymbol(TLifeSymbol::Divorced);
    }

    if (TagIsNoCase(fact, "EVEN") || TagIsNoCase(fact, "FACT")) {
        const QString type = fact->GetValueAt("TYPE");
        const QString caption = type.isEmpty() ? GetLangText(tag) : eventTypeName(fact, type);
        return useSymbols ? withColon(caption) : caption;
    }
    if (TagIsNoCase(fact, "ASSO") || TagIsNoCase(fact, "_ASSO")) {
        QString caption;
        if (TMyData *rela = fact->FindChild("RELA")) {
            caption = GetRelaDisplayText(rela);
            rela->SetOutputMark(true);
        } else {
            caption = LookupLangText(tag, false);
        }
        return useSymbols ? withColon(caption) : caption;
    }
    if (TagIsNoCase(fact, "TYPE")) {
        const QString caption = fact->GetValue();
        return useSymbols ? withColon(caption) : caption;
    }
    if (TagIsNoCase(fact, "RESI")) {
        const QString caption = fact->GetChildCount() > 0 && fact->HoldsOnlyContacts()
                                    ? GetLangText("Contact")
                                    : LookupLangText("RESI", false);
        return useSymbols ? withColon(caption) : caption;
    }

    QString caption = LookupLangText(tag, false);
    if (useSymbols)
        return caption.isEmpty() ? caption : withColon(caption);
    const QString type = GetTypeDisplayText(fact);
    if (!type.isEmpty() && type != QString::fromLatin1(tag))
        caption = JoinWithBlank(caption, u'(' + type + u')');
    const QString religion = fact->GetValueAt("RELI");
    if (!religion.isEmpty() && religion != u"Y") {
        const qsizetype open = caption.indexOf(u'(');
        if (open >= 0)
            caption = WideTrimBlanks(caption.left(open));
        caption = JoinWithBlank(caption, u'(' + religion + u')');
    }
    if (withValue && !fact->IsValueEmpty() && !fact->ValueEquals(u"Y"))
        caption = JoinWithBlank(caption, u'(' + fact->GetValue() + u')');
    return caption;
}

QString GetTypeDisplayText(const TMyData *node)
{
    if (!node)
        return {};
    const TMyData *type = TagIsNoCase(node, "TYPE") ? node : node->FindChild("TYPE");
    if (!type)
        return {};
    QByteArray key;
    const TMyData *parent = type->GetParent();
    if (parent && !parent->GetTag().isEmpty())
        key = parent->GetTag() + '.';
    key += "TYPE";
    const QString value = type->GetValue();
    if (!value.isEmpty()) {
        QString part = value;
        if (TagIsExactly(parent, "MARR") && (value.compare(u"Religious", Qt::CaseInsensitive) == 0 ||
                                             value.compare(u"Religious marriage", Qt::CaseInsensitive) == 0))
            part = QStringLiteral("RELI");
        key += '.' + part.toUtf8();
    }
    key.prepend("GEDCOM.");
    const QString text = LookupLangText(key, false);
    return text.isEmpty() ? value : text;
}

QString GetFactKindKey(const TMyData *fact)
{
    if (!fact)
        return {};
    const QString tag = QString::fromLatin1(fact->GetTag());
    if (TagIsNoCase(fact, "EVEN") || TagIsNoCase(fact, "FACT"))
        return tag + u'.' + fact->GetValueAt("TYPE");
    return tag;
}
