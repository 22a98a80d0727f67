/*
 * Passes each call on to the TAllData method of the same name, so the rules for missing records
 * and empty texts are kept there and not here.
 */
#include "fileformats/FamilyHeaderTexts.h"

#include "model/AllData.h"

QByteArray GetSubmitterXref(const TAllData &db)
{
    // The database gives the xref as text; an ASCII one such as "@SUBM@" keeps its characters
    // unchanged as Latin-1 bytes.
    return db.GetSubmitterXref().toLatin1();
}

TMyData *GetSubmitterRecord(TAllData &db, bool create)
{
    return db.GetSubmitterRecord(create);
}

QString GetSubmitterText(const TAllData &db)
{
    return db.GetSubmitterText();
}

QString GetSubmitterPhone(const TAllData &db)
{
    return db.GetSubmitterPhone();
}

QString GetSubmitterEmail(const TAllData &db)
{
    return db.GetSubmitterEmail();
}

void SetSubmitter(TAllData &db, const QString &text)
{
    db.SetSubmitter(text);
}

void MergeSubmitterRecords(TAllData &db)
{
    db.MergeSubmitterRecords();
}

QString GetHeaderCopyright(const TAllData &db)
{
    return db.GetHeaderCopyright();
}

QString GetHeaderNote(const TAllData &db)
{
    return db.GetHeaderNote();
}

void SetHeaderCopyright(TAllData &db, const QString &text)
{
    db.SetHeaderCopyright(text);
}

void SetHeaderNote(TAllData &db, const QString &text)
{
    db.SetHeaderNote(text);
}
