// The header record (copyright line, note) and the submitter record (name,
// address, phone, e-mail) of the open family file.
#include "model/AllData.h"

#include "model/MyData.h"
#include "model/NodeQueries.h"

#include "foundation/TextUtils.h"

namespace
{

QString headerValue(const TAllData &data, QByteArrayView path)
{
    const TMyData *head = data.FindRecord("HEAD", QByteArrayView("HEAD"));
    return head ? head->GetValueAt(path) : QString();
}

void setHeaderValue(TAllData &data, QByteArrayView tag, const QString &text)
{
    TMyData *head = data.FindRecord("HEAD", QByteArrayView("HEAD"));
    if (!head) {
        if (text.isEmpty())
            return;
        head = data.CreateRecord("HEAD", "HEAD");
    }
    if (text.isEmpty())
        head->DeleteAt(tag);
    else
        head->SetValueAt(tag, text);
}

} // namespace

QString TAllData::GetSubmitterXref() const
{
    // Only a pointer names the record; some programs put a name there ("1 SUBM Unknown"). A
    // pointer to a record of another type names no submitter, and none may be made under it.
    const QString fromHeader = headerValue(*this, "SUBM").trimmed();
    const bool pointer = IsXrefText(QStringView(fromHeader));
    if (pointer && FindRecord("SUBM", QStringView(fromHeader)))
        return fromHeader;
    if (const TRecordList *list = GetRecordList("SUBM"); list && list->Count() > 0) {
        if (const QByteArray &xref = list->XrefAt(0); !xref.isEmpty())
            return QString::fromLatin1(xref);
    }
    if (pointer && !HoldsXref(fromHeader.toLatin1()))
        return fromHeader;
    return QStringLiteral("@SUBM@");
}

TMyData *TAllData::GetSubmitterRecord(bool create)
{
    const QString xref = GetSubmitterXref();
    TMyData *record = FindRecord("SUBM", xref);
    if (!record && create)
        record = CreateRecord("SUBM", xref.toLatin1());
    return record;
}

QString TAllData::GetSubmitterText() const
{
    return GetNameWithAddressText(FindRecord("SUBM", GetSubmitterXref()));
}

QString TAllData::GetSubmitterPhone() const
{
    const TMyData *record = FindRecord("SUBM", GetSubmitterXref());
    return record ? record->GetValueAt("PHON") : QString();
}

QString TAllData::GetSubmitterEmail() const
{
    const TMyData *record = FindRecord("SUBM", GetSubmitterXref());
    return record ? record->GetValueAt("EMAIL") : QString();
}

void TAllData::SetSubmitter(const QString &text)
{
    const QString xref = GetSubmitterXref();
    TMyData *record = FindRecord("SUBM", xref);
    if (!record) {
        if (text.isEmpty())
            return;
        record = CreateRecord("SUBM", xref.toLatin1());
    }
    const QString first = GetLine(text, 1);
    record->SetValueAt("NAME", first);
    if (text != first)
        record->SetValueAt("ADDR", RemoveFirstLine(text));
    else if (TMyData *addr = record->FindChild("ADDR"))
        delete addr;
}

QString TAllData::GetHeaderCopyright() const
{
    return headerValue(*this, "COPR");
}

void TAllData::SetHeaderCopyright(const QString &text)
{
    setHeaderValue(*this, "COPR", text);
}

QString TAllData::GetHeaderNote() const
{
    return headerValue(*this, "NOTE");
}

void TAllData::SetHeaderNote(const QString &text)
{
    setHeaderValue(*this, "NOTE", text);
}

void TAllData::MergeSubmitterRecords()
{
    TRecordList *list = GetRecordList("SUBM");
    if (!list)
        return;
    TMyData *keep = GetSubmitterRecord(false);
    if (!keep && list->Count() > 0)
        keep = list->At(0);
    QString text = keep ? GetNameWithAddressText(keep) : QString();
    for (int i = list->Count() - 1; i >= 0; --i) {
        TMyData *record = list->At(i);
        if (!record || record == keep)
            continue;
        const QString s = GetNameWithAddressText(record);
        if (text.isEmpty())
            text = s;
        else if (!s.isEmpty()) {
            if (WideContains(s, text))
                text = s;
            else if (!WideContains(text, s))
                text += QStringLiteral("\n\n") + s;
        }
        delete record; // unlists itself
    }
    // The kept record is the submitter from here on, also when HEAD names another.
    if (keep && FindRecord("SUBM", GetSubmitterXref()) != keep) {
        if (TMyData *head = FindRecord("HEAD", QByteArrayView("HEAD")); head && head->HasChild("SUBM"))
            head->SetValueAt("SUBM", QString::fromLatin1(keep->GetXref()));
    }
    SetSubmitter(text);
}
