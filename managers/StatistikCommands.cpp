#include "managers/StatistikCommands.h"

#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "mainwindow/EditorHooks.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/WindowCommands.h"
#include "managers/StatisticCounts.h"
#include "managers/Statistik.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/PersonChain.h"

#include <QAction>
#include <QApplication>

namespace
{

// The submenu's items by their tags.
const char *const kItems[] = {"Geschlecht1",
                              "Geburtsnamen1",
                              "Vornamen1",
                              "Orte1",
                              "Berufe1",
                              "Konfessionen1",
                              "Lebend1",
                              "AnzahlKinder1",
                              "AlterLebende1",
                              "AlterVerstorbene1",
                              "AlterbeiHeiratweiblich1",
                              "AlterbeiHeiratmnnlich1",
                              "AlterbeierstemKindweiblich1",
                              "AlterbeierstemKindmnnlich1",
                              "Todesursachen1"};

/// The persons of a clicked term: the first in the editor, which can step through the group.
void openPersonGroup(TMainForm &form, int tag)
{
    TOpenFamily &family = CurrentFamily();
    if (!family.PersonGroupHead)
        return;
    TPersonGroupNode *first = family.PersonGroupHead;
    while (first->Prev)
        first = first->Prev;
    family.PersonGroupHead = first;
    family.MoveCurrentPerson(first->Person);
    if (EditorHooks().EditPerson && family.CurrentPerson)
        EditorHooks().EditPerson(family.CurrentPerson);
    ClearPersonGroup(CurrentFamily());
    if (tag != StatSex) {
        form.UpdateCaptionAndStatusBar();
        form.UpdateMenuStates();
    }
    form.ShowPerson(family.CurrentPerson);
}

} // namespace

void StatisticsCommand(TMainForm &form, int tag)
{
    form.CloseStartupWindows();
    bool withoutCause = false;
    if (tag == StatCauseOfDeath)
        withoutCause = ShowAppMessageBox(GetLangText("AlsoPersonsWithoutCauseOfDeath"),
                                         MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
    TStatisticList list;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int total = CountStatisticOverChain(tag, list, CurrentFamily().PersonChainHead, withoutCause, true);
    QApplication::restoreOverrideCursor();

    TStatistikForm &window = StatistikForm();
    window.SetTag(tag);
    const TStatisticTitles titles = StatisticTitles(tag);
    const QString title = GetLangText(titles.Title);
    QString countWord = title;
    if (tag == StatCauseOfDeath && withoutCause)
        countWord = GetLangText("Events") + QStringLiteral(" '") + GetLangText("Death") + u'\'';
    window.Fill(title, GetLangText(titles.Header), total, list, titles.EntriesMode, countWord);
    window.exec();
    openPersonGroup(form, tag);
}

void InstallStatistics()
{
    for (int tag = StatSex; tag <= StatCauseOfDeath; ++tag)
        RegisterWindowCommand(QString::fromLatin1(kItems[tag - 1]),
                              {[tag](TMainForm &form, QAction *) { StatisticsCommand(form, tag); }, {}});
}

void ReleaseStatistics()
{
    ReleaseStatistikForm();
}
