#include "fileformats/FamilyHeaderTexts.h"

#include "foundation/TextUtils.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/RecordList.h"

namespace
{

TMyData *header(const TAllData &db)
{
    return db.FindRecord("HEAD", QByteArrayView("HEAD"));
}

QString headerValue(const TAllData &db, QByteArrayView tag)
{
    const TMyData *head = header(db);
    return head ? head->GetValueAt(tag) : QString();
}

void setHeaderValue(TAllData &db, QByteArrayView tag, const QString &text)
{
    TMyData *head = header(db);
    if (!head) {
        if (text.isEmpty())
            return;
        head = db.CreateRecord("HEAD", "HEAD");
    }
    if (text.isEmpty())
        head->DeleteAt(tag);
    else
        head->SetValueAt(tag, text);
}

QString submitterValue(const TAllData &db, QByteArrayView tag)
{
    const TMyData *record = db.FindRecord("SUBM", QByteArrayView(GetSubmitterXref(db)));
    return record ? record->GetValueAt(tag) : QString();
}

} // namespace

QByteArray GetSubmitterXref(const TAllData &db)
{
    // Only a pointer names the record; some programs put a name there ("1 SUBM Unknown").
    const QString fromHeader = headerValue(db, "SUBM").trimmed();
    if (IsXrefText(QStringView(fromHeader)))
        return fromHeader.toUtf8();
    if (const TRecordList *list = db.GetRecordList("SUBM"); list && list->Count() > 0) {
        const QByteArray &xref = list->XrefAt(0);
        if (!xref.isEmpty())
            return xref;
    }
    return QByteArrayLiteral("@SUBM@");
}

TMyData *GetSubmitterRecord(TAllData &db, bool create)
{
    const QByteArray xref = GetSubmitterXref(db);
    if (TMyData *record = db.FindRecord("SUBM", QByteArrayView(xref)))
        return record;
    return create ? db.CreateRecord("SUBM", xref) : nullptr;
}

// GetNameWithAddressText is the model's (model/NodeQueries.h).

QString GetSubmitterText(const TAllData &db)
{
    return GetNameWithAddressText(db.FindRecord("SUBM", QByteArrayView(GetSubmitterXref(db))));
}

QString GetSubmitterPhone(const TAllData &db)
{
    return submitterValue(db, "PHON");
}

QString GetSubmitterEmail(const TAllData &db)
{
    return submitterValue(db, "EMAIL");
}

void SetSubmitter(TAllData &db, const QString &text)
{
    TMyData *record = GetSubmitterRecord(db, !text.isEmpty());
    if (!record)
        return;
    const QString first = GetLine(text, 1);
    record->SetValueAt("NAME", first);
    if (text != first)
        record->SetValueAt("ADDR", RemoveFirstLine(text));
    else if (TMyData *addr = record->FindChild("ADDR"))
        delete addr;
}

void MergeSubmitterRecords(TAllData &db)
{
    TRecordList *list = db.GetRecordList("SUBM");
    if (!list)
        return;
    TMyData *keep = GetSubmitterRecord(db, false);
    if (!keep && list->Count() > 0)
        keep = list->At(0);
    QString text = GetNameWithAddressText(keep);
    for (int i = list->Count() - 1; i >= 0; --i) {
        TMyData *record = list->At(i);
        if (!record || record == keep)
            continue;
        const QString s = GetNameWithAddressText(record);
        if (text.isEmpty())
            text = s;
        else if (!s.isEmpty()) {
            if (s.contains(text))
                text = s;
            else if (!text.contains(s))
                text += QStringLiteral("\n\n") + s;
        }
        delete record; // unlists itself
    }
    SetSubmitter(db, text);
}

QString GetHeaderCopyright(const TAllData &db)
{
    return headerValue(db, "COPR");
}

QString GetHeaderNote(const TAllData &db)
{
    return headerValue(db, "NOTE");
}

void SetHeaderCopyright(TAllData &db, const QString &text)
{
    setHeaderValue(db, "COPR", text);
}

void SetHeaderNote(TAllData &db, const QString &text)
{
    setHeaderValue(db, "NOTE", text);
}
