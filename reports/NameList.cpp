// The list of names: every surname of the file once, with its count and the earliest
// and latest birth (or christening) year and place among its bearers.
#include "reports/RegisterLists.h"

#include "fileformats/FamilyFileDispatch.h"
#include "foundation/TextUtils.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "reports/ListBuilderSupport.h"
#include "reports/ListOutput.h"
#include "reports/ListWriter.h"
#include "reports/ListWriterState.h"

namespace
{

/// One surname's bearers seen so far.
struct TSurnameGroup {
    QString surname;
    int count = 0;
    int earliestYear = -1;
    int latestYear = -1;
    QString earliestPlace;
    QString latestPlace;

    void add(const TPerson *person)
    {
        ++count;
        takeExtreme(person, earliestYear, earliestPlace, MinIgnoringNegative);
        takeExtreme(person, latestYear, latestPlace, MaxIgnoringNegative);
    }

private:
    // The birth year and place, the christening's only when the birth has no year. A tie
    // goes to the later person, whose place replaces the stored one even when empty.
    static void takeExtreme(const TPerson *person, int &year, QString &place, int (*rule)(int, int))
    {
        const int birthYear = GetDateTextYear(person->GetBirthDate());
        year = rule(year, birthYear);
        if (year == birthYear)
            place = person->GetBirthPlace();
        if (birthYear != -1)
            return;
        const int christeningYear = GetDateTextYear(person->GetChristeningDate());
        year = rule(year, christeningYear);
        if (year == christeningYear)
            place = person->GetChristeningPlace();
    }
};

/// "first - second", or first alone when both are the same; "..." stands for a missing end.
QString rangeText(QString first, QString second)
{
    const QString missing = QStringLiteral("...");
    if (first.isEmpty())
        first = missing;
    if (second.isEmpty())
        second = missing;
    return first == second ? first : first + QStringLiteral(" - ") + second;
}

void writeDetailLine(const QString &text, int target, QIODevice *file)
{
    ListState().ListContinuation = true;
    if (target != ListTargetPreview)
        WriteListText(QStringLiteral("  "), target, file);
    WriteListText(text, target, file);
    EndListLine(1, target, file);
}

QString yearText(int year)
{
    return year < 1 ? QString() : QString::number(year);
}

void writeGroup(const TSurnameGroup &group, int target, QIODevice *file)
{
    const TPrintSettings &druck = Settings().Druck;
    const bool details = druck.NLYears || druck.NLPlaces;
    StartListEntry(target);
    const QString heading = group.surname + QStringLiteral(" [") + QString::number(group.count) + u']';
    if (details)
        WriteListBold(heading, target, file);
    else
        WriteListText(heading, target, file);
    IndentPreviewEntry(target);
    EndListLine(1, target, file);
    if (druck.NLYears && (group.earliestYear > 0 || group.latestYear > 0))
        writeDetailLine(rangeText(yearText(group.earliestYear), yearText(group.latestYear)), target, file);
    if (druck.NLPlaces && (!group.earliestPlace.isEmpty() || !group.latestPlace.isEmpty()))
        writeDetailLine(rangeText(group.earliestPlace, group.latestPlace), target, file);
    if (details)
        WritePreviewGap(target, file);
}

} // namespace

bool CreateNameList(int target)
{
    if (!CurrentFamily().PersonChainHead) {
        ShowNoFamilyAvailableMessage();
        return false;
    }
    TListOutput output;
    TListOpenOptions options;
    options.utf8Signature = true; // text files are written in UTF-8 and say so
    if (!OpenListUnderTitle(output, target, JoinWithBlank(GetLangText("ListOfNames"), GetListHeaderSuffix()), options))
        return false;
    QIODevice *file = output.File();
    WriteListTitleLine(target, file);
    ClearAllPersonMarks(CurrentFamily());
    // The sorted copy of the chain keeps the bearers of one surname together.
    TSurnameGroup group;
    for (const TPerson *person : SortedPersonChain(CurrentFamily())) {
        const QString surname = person->GetSurname();
        if (surname != group.surname) {
            if (!group.surname.isEmpty())
                writeGroup(group, target, file);
            group = TSurnameGroup{surname};
        }
        group.add(person);
    }
    if (!group.surname.isEmpty())
        writeGroup(group, target, file);
    return CloseListOutput(output);
}
