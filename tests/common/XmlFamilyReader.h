// Test reader of the families in written GEDCOM XML 6.0 and GedML files, so that tests compare
// what a reader of those files gets with the family records of the data.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace wzhtest
{

/// One family as a reader of the file gets it: the persons by their ids in the file.
struct TXmlFamily {
    QString husband, wife;
    QStringList children;
    QString marriageDate, marriagePlace;
};

/// One line a family ("husband | wife | children in order of their ids | date | place"), the
/// lines sorted, for comparing families whatever their numbers and order.
QStringList Describe(const QList<TXmlFamily> &families);

/// The FamilyRec elements with the marriage their BasedOn links name. A file that does not
/// parse, a link to an event that is not there: problem says what.
QList<TXmlFamily> ReadGedcomXmlFamilies(const QString &path, QString *problem);
/// The FAM elements with their marriage event; also checks that the persons' FAMS and FAMC
/// links name exactly the families that name them (problem says where not).
QList<TXmlFamily> ReadGedMlFamilies(const QString &path, QString *problem);

} // namespace wzhtest
