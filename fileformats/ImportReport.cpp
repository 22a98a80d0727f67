/*
 * Keeps one import report per thread and turns its lists into the text that is saved. Lines
 * gathered through ImportReport() stay until ClearReport, and SaveToFile writes what ReportText
 * builds at that moment.
 */
#include "fileformats/ImportReport.h"

#include "localisation/LangTexts.h"
#include "platform/SaveFiles.h"

#include <QSaveFile>

#include <algorithm>

void TImportReport::ClearReport()
{
    AllgemeinList.clear();
    IgnoriertList.clear();
    ErsetztList.clear();
    UebernommenList.clear();
    SonstigesList.clear();
    FileName.clear();
}

bool TImportReport::IsEmpty() const
{
    return AllgemeinList.isEmpty() && IgnoriertList.isEmpty() && ErsetztList.isEmpty() &&
           UebernommenList.isEmpty() && SonstigesList.isEmpty();
}

QString TImportReport::ReportText() const
{
    const QString crlf = QStringLiteral("\r\n");
    // The rows set the order of the sections; pointers spare copying the lists.
    const struct {
        const char *key;
        const QStringList *lines;
    } sections[] = {{"BigGeneral", &AllgemeinList},
                    {"BigIgnored", &IgnoriertList},
                    {"BigReplaced", &ErsetztList},
                    {"BigTakeOver", &UebernommenList},
                    {"BigOther", &SonstigesList}};
    QString text;
    for (const auto &section : sections) {
        if (section.lines->isEmpty())
            continue;
        text += GetLangText(section.key) + u':' + crlf + crlf;
        for (const QString &line : *section.lines)
            text += QStringLiteral("  ") + line + crlf;
        text += crlf;
    }
    return text;
}

bool TImportReport::SaveToFile(const QString &path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QString text = ReportText();
    if (!text.isEmpty()) {
        file.write("\xEF\xBB\xBF");
        file.write(text.toUtf8());
    }
    // Until the commit the bytes stand in QSaveFile's temporary file, which is how an existing
    // report survives a failure.
    return CommitSaveFile(file);
}

TImportReport &ImportReport()
{
    // Built at a thread's first call and destroyed with the thread, so the reference must not
    // outlive it.
    thread_local TImportReport report;
    return report;
}

QString ImportReportFileName(const QString &familyFileName)
{
    // Without a separator both searches give -1, and slicing from 0 keeps the whole name.
    const qsizetype slash = std::max(familyFileName.lastIndexOf(u'/'), familyFileName.lastIndexOf(u'\\'));
    QString name = familyFileName.sliced(slash + 1);
    // Searched after the folder is cut, so a dot in a folder name does not count; "a.b.ged" keeps
    // "a.b".
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    return name + QStringLiteral(" - Import.txt");
}
