// Test-only base of the readable-text tests: a family file of real persons, the
// English language texts, the shipped tag catalogue, the default settings, and the
// settings and the marriage caption restored after each test.
#pragma once

#include "PersonFixture.h"

#include "localisation/Settings.h"

#include <QDate>
#include <QString>
#include <QTemporaryDir>

class TMyData;

namespace wzhtest
{

class RecordTextsTest : public PersonTestBase
{
protected:
    RecordTextsTest();
    ~RecordTextsTest() override;

    /// The record of a type and xref (must exist).
    TMyData *rec(const char *type, const char *xref);
    /// The person's INDI node.
    TMyData *indi(const char *xref);
    /// A date in the display form of the current language's short-date format.
    static QString displayDate(const QDate &date);
    /// The display form of a GEDCOM date value ("FROM 1900 TO 1910").
    static QString fromGedcom(const char *gedcom);

    const TSettings saved;
    QTemporaryDir folders;
};

} // namespace wzhtest
