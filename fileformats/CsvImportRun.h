// One CSV import from start to end: the state of the run and its steps. Internal to the CSV
// import (CsvImport.cpp); others use CsvImport.h.
#pragma once

#include "fileformats/CsvImport.h"

#include "foundation/DateContext.h"
#include "model/ChildLineIndex.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class TAllData;
class TImportReport;
class TMyData;
class TOpenFamily;
class TPerson;

/// Reads the records of a CSV file into a family (an empty one, which the caller puts in place of
/// the open family): one person a record, then the values and the links to parents and partners.
class TCsvImportRun
{
public:
    TCsvImportRun(TOpenFamily &family, const QString &path, bool quiet);
    ~TCsvImportRun();
    TCsvImportRun(const TCsvImportRun &) = delete;
    TCsvImportRun &operator=(const TCsvImportRun &) = delete;

    /// False when the file cannot be opened or holds no list with a column that can be read.
    bool Execute();

    /// One column of the header.
    struct Column {
        QByteArray Name;
        QString Label;
        TCsvColumnKind Kind = TCsvColumnKind::NotRecognised;
    };
    class Reader;

private:
    /// What one record gives beside the person's own values.
    struct Record {
        TPerson *Person = nullptr;
        QString NameValue, FatherName, MotherName;
        /// An ASCII NAME value lies in NameBytes instead, where NameAscii views it: a name of
        /// megabytes is neither copied nor widened.
        QByteArray NameBytes;
        QLatin1StringView NameAscii;
        std::map<int, TPerson *> Fathers, Mothers;
        std::map<int, std::unique_ptr<TMyData>> Families;
        /// The family each family number's partner column named (found or made).
        std::map<int, TMyData *> FamilyOf;
        /// The id the file gives the family of a parent pair that names no parent ("FAMC.2").
        std::map<int, QString> ParentFamilyIds;
        QStringList Unresolved;
        bool HadNameParts = false;
        Record();
        ~Record();
    };

    bool openFile();
    void refuse();
    bool readHeader();
    int chooseSeparator(QByteArray &header);
    void chooseIdentifierColumns();
    void readPersons();
    void indexByName(TPerson *person);
    void readValuesAndLinks();
    void dropNameValueBeforeReading(size_t personIndex);
    void readRecord(QByteArray line, Record &record);
    /// Sets the value of a NAME.x column in the first reading: ASCII without a wide copy.
    void applyNamePart(TPerson *person, const TCsvFields &fields, int i, const QString &value);
    /// False when the column's path names no node the value can go to.
    bool applyValue(Record &record, const Column &column, QString value);
    void applySex(TPerson *person, const QString &value);
    bool applyFamilyValue(Record &record, const QByteArray &name, const QString &value);
    void applySpouseByName(Record &record, int e, const QString &value);
    void applySpouseById(Record &record, int e, TPerson *partner);
    bool applyPersonValue(TPerson *person, const QByteArray &name, const QString &value);
    TPerson *lookUp(Record &record, const QString &value);
    TMyData *familyNode(Record &record, int e);
    void finishRecord(Record &record, int lineNumber);
    void linkParentsByName(Record &record);
    void mergeFamilyValues(Record &record);
    TMyData *familyWithoutPartner(Record &record);
    void orderFamilies(Record &record);
    void linkParentsById(Record &record);
    void linkParentlessFamilies(Record &record);
    void addFamilyChild(TMyData *family, TPerson *child, int n);
    void guessSexes();
    void finishReport();
    void countDateValue(const QString &value);

    TOpenFamily &m_family; ///< the family read into
    QString m_path;
    bool m_quiet;
    TImportReport &m_report;
    QFile m_file;
    std::unique_ptr<Reader> m_reader;
    TAllData *m_data = nullptr;

    char m_separator = ';';
    std::vector<Column> m_columns;
    QByteArray m_idName;
    int m_idColumn = -1;
    bool m_idMode = false;
    qint64 m_dataStart = 0;

    std::vector<TPerson *> m_persons;
    /// Of each person whose record is long, in the order of m_persons: whether its NAME value
    /// may go before the second reading (none of the columns touches the name's parts).
    std::vector<bool> m_longRecord;
    bool m_namePartColumns = false;
    /// Persons by name, for the partner names of a file that has such a column.
    bool m_indexNames = false;
    std::map<QString, TPerson *> m_byDisplayName, m_byChildListName;
    QHash<QString, TMyData *> m_coupleFamilies;
    /// The families without parents by the ids the file gives them.
    QHash<QString, TMyData *> m_parentlessFamilies;
    /// The CHIL lines of the families children were added to, by the children they name.
    TChildLineIndex m_childLines;
    bool m_repairDates = false;
    TDateContext m_dateContext;
    int m_unresolvedCount = 0;
    int m_dateValueCount = 0;
    int m_twoDigitYearCount = 0;
};
