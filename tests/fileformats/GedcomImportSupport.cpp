#include "GedcomImportSupport.h"
#include "WzhTestSupport.h"

#include "fileformats/FamilyFileState.h"
#include "fileformats/ImportReport.h"
#include "foundation/IniValues.h"
#include "model/FamilyOrigin.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/RecordList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace gedimport
{

QByteArray gedcomText(const char *text, const char *lineEnd)
{
    QByteArrayList lines;
    for (const QByteArray &line : QByteArray(text).split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            lines << trimmed;
    }
    return lines.join(lineEnd) + lineEnd;
}

namespace
{

void dumpNode(const TMyData *node, QString &out)
{
    // New persons get a unique id and a change stamp of their own.
    if (node->GetLevel() == 1 && (node->GetTag() == "_UID" || node->GetTag() == "CHAN"))
        return;
    out += QString::number(node->GetLevel()) + u' ' + QString::fromUtf8(node->GetTag()) + u' ' +
           node->GetValue() + u'\n';
    for (int i = 0; i < node->GetChildCount(); ++i)
        dumpNode(node->GetChild(i), out);
}

void resetFileState()
{
    wzhtest::ResetFileState();
    ImportReport().ClearReport();
}

} // namespace

QString dumpDatabase(const TAllData &db)
{
    QStringList types;
    for (int t = 0; t < db.GetRecordTypeCount(); ++t)
        types << QString::fromUtf8(db.GetRecordType(t));
    types.sort();
    QString out;
    for (const QString &type : types) {
        if (type == u"HEAD")
            continue;
        const TRecordList *list = db.GetRecordList(type.toUtf8());
        for (int i = 0; i < list->Count(); ++i) {
            out += QString::fromUtf8(list->XrefAt(i)) + u'\n';
            dumpNode(list->At(i), out);
        }
    }
    return out;
}

QString nameOf(const TMyData *indi)
{
    const TMyData *name = indi ? indi->FindChild("NAME") : nullptr;
    if (!name)
        return QString();
    const QString given = name->GetValueAt("GIVN");
    const QString surname = name->GetValueAt("SURN");
    if (surname.isEmpty())
        return given;
    return (given.isEmpty() ? QString() : given + u' ') + u'/' + surname + u'/';
}

QString nameOf(const TPerson *person)
{
    return person ? nameOf(person->GetIndiNode()) : QString();
}

QStringList personNames(const TAllData &db)
{
    QStringList names;
    if (const TRecordList *persons = db.GetRecordList("INDI")) {
        for (int i = 0; i < persons->Count(); ++i)
            names << nameOf(persons->At(i));
    }
    names.sort();
    return names;
}

ImportTest::ImportTest()
{
    AttachDatabase(CurrentFamily(), &db);
    resetFileState();
    // Dates are stored as dd.MM.yyyy whatever the machine's locale says.
    WriteIniString("GedcomDate", "GedcomDateSeparator", ".");
    WriteIniString("GedcomDate", "GedcomShortDateFormat", "dd.MM.yyyy");
    // Web media are never fetched by the tests.
    GedcomImportHooks().DownloadMediaFiles = [this](TAllData &, const QString &folder, QStringList *log) {
        downloadFolders << folder;
        if (log)
            *log << QStringLiteral("downloaded");
        return 1;
    };
    GedcomImportHooks().GetMediaFolder = [](const QString &family) {
        return family + QStringLiteral(".media");
    };
    m_previousHandler = SetMessageBoxHandler([this](const TMessageBoxRequest &request) {
        boxes << request.text;
        return (request.flags & MB_TYPEMASK) == MB_YESNO ? answer : IDOK;
    });
}

ImportTest::~ImportTest()
{
    SetMessageBoxHandler(m_previousHandler);
    GedcomImportHooks().DownloadMediaFiles = nullptr;
    GedcomImportHooks().GetMediaFolder = nullptr;
    CloseFamilyData(CurrentFamily());
    resetFileState();
    AttachDatabase(CurrentFamily(), nullptr);
}

int ImportTest::importBytes(const QByteArray &bytes, TGedcomImportMode mode, bool silent, const QString &name)
{
    QDir().mkpath(QFileInfo(path(name)).absolutePath());
    QFile file(path(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    return importFile(path(name), mode, silent);
}

int ImportTest::importFile(const QString &file, TGedcomImportMode mode, bool silent)
{
    if (mode != TGedcomImportMode::Add)
        ImportReport().ClearReport();
    return ImportGedcomFile(CurrentFamily(), file, mode, silent);
}

TPerson *ImportTest::person(const char *xref) const
{
    return db.FindPerson(QByteArrayView(xref));
}

TMyData *ImportTest::record(const char *type, const char *xref) const
{
    return db.FindRecord(type, QByteArrayView(xref));
}

int ImportTest::count(const char *type) const
{
    const TRecordList *list = db.GetRecordList(type);
    return list ? list->Count() : 0;
}

} // namespace gedimport
