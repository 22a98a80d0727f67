// Texts of one node in the form the editors, lists and checks need: the
// address, the place of an event, note and source texts, the typed tag, the
// record caption, the whole content and the search exclusion test.
#include "model/MyData.h"

#include "model/AllData.h"
#include "model/NodeQueries.h"
#include "model/NodeUtilities.h"
#include "model/SubtreeSearch.h"
#include "model/RecordTextHelpers.h"
#include "model/VerbatimValues.h"

#include "foundation/FileHelpers.h"
#include "foundation/TextUtils.h"

namespace
{

TMyData *linkedRecord(const TMyData *node)
{
    if (!node->ValueIsXref())
        return nullptr;
    TAllData *db = node->GetDatabase();
    return db ? db->FindRecord(QByteArrayView(node->GetTag()), node->GetValue()) : nullptr;
}

} // namespace

QString TMyData::GetAddressText() const
{
    if (HasPath("ADDR.ADR1") || HasPath("ADDR.ADR2") || HasPath("ADDR.ADR3")) {
        const QString first = JoinNonEmpty(GetValueAt("ADDR.ADR1"), GetValueAt("ADDR.ADR2"), CrLf());
        return JoinNonEmpty(first, GetValueAt("ADDR.ADR3"), CrLf());
    }
    return GetValueAt("ADDR");
}

void TMyData::SetAddressText(const QString &text)
{
    if (text == GetAddressText())
        return;
    SetValueAt("ADDR", text);
    TMyData *addr = FindChild("ADDR");
    if (!addr)
        return;
    for (const char *part : {"ADR1", "ADR2", "ADR3"}) {
        if (TMyData *line = addr->FindChild(part))
            delete line;
    }
    if (addr->IsEmpty())
        delete addr;
}

QString TMyData::GetPlaceText() const
{
    return NodePlaceText(this);
}

QString TMyData::GetEventPlaceText(QByteArrayView tag) const
{
    const TMyData *event = FindChild(tag);
    return event ? event->GetPlaceText() : QString();
}

QString TMyData::GetNoteOrSourceText() const
{
    if (!ValueIsXref())
        return GetValue();
    const TMyData *record = linkedRecord(this);
    if (!record)
        return {};
    if (GetTag() == "NOTE")
        return record->GetValue();
    if (GetTag() == "SOUR")
        return GetSourceAbbreviation(record);
    return {};
}

void TMyData::SetNoteOrSourceText(const QString &text)
{
    const bool link = ValueIsXref();
    TMyData *record = link ? linkedRecord(this) : nullptr;
    if (record) {
        if (GetTag() == "NOTE") {
            record->SetValue(text);
            if (text.isEmpty())
                SetValue(QString());
        } else if (GetTag() == "SOUR") {
            record->SetValueAt("TITL", text);
        }
    } else if (!link || GetTag() == "NOTE") {
        // A plain text, or a note whose record is missing: the text is kept in place of the
        // dead link, so nothing the user typed is lost. Stored without place-index bookkeeping.
        // (A citation of a missing source keeps its link: its text is the source's title.)
        m_value.assign(text);
        ForgetVerbatimValue(this);
    }
    forgetLinkedPerson();
}

QByteArray TMyData::GetTypedTag() const
{
    const QByteArray type = GetValueAt("TYPE").toUtf8();
    if (!type.isEmpty() && type != GetTag())
        return GetTag() + ".TYPE." + type;
    return GetTag();
}

QString TMyData::GetRecordTitle() const
{
    const QByteArray &tag = GetTag();
    const char *title = "TITL";
    const char *second = nullptr;
    const char *file = nullptr;
    if (tag == "INDI" || tag == "SUBM" || tag == "REPO") {
        title = "NAME";
    } else if (tag == "OBJE") {
        const bool isRecord = !GetXref().isEmpty();
        title = isRecord ? "FILE.TITL" : "TITL";
        second = isRecord ? "TITL" : "FILE.TITL";
        file = "FILE";
    } else if (tag == "NOTE" || tag == "SUBN") {
        title = nullptr;
    }
    QString result;
    const char *from = nullptr;
    for (const char *path : {title, second, file}) {
        if (!path)
            continue;
        result = GetValueAt(path);
        if (!result.isEmpty()) {
            from = path;
            break;
        }
    }
    if (result.isEmpty())
        return GetValue();
    if (QByteArrayView(from).endsWith("FILE"))
        result = ExtractNamePart(result);
    return result;
}

QString TMyData::GetContentText(const QString &text) const
{
    return NodeContentText(this, text);
}

bool TMyData::IsExcludedFromSearch(bool excludeRin) const
{
    return ::IsExcludedFromSearch(this, excludeRin);
}
