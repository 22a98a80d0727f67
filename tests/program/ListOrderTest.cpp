// The lists of the main window's windows, opened through its menus with a family whose names,
// places, sources, addresses and tasks start with umlauts, show their text in the order of
// the language shown, in German and in English: "Übersee" next to "Uhl", "Ärzte" next to
// "Ahrens", never after "Zwickau".
#include "ProgramWindowTest.h"
#include "common/TestSupport.h"
#include "foundation/MessageBox.h"
#include "foundation/TextFormat.h"
#include "foundation/ui/FileDialogs.h"
#include "localisation/LangTexts.h"
#include "localisation/ui/LanguageSwitch.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/ProgramFamily.h"
#include "mainwindow/ProgramTestSupport.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace
{

const char *const kNames[] = {"Übersee", "Ärzte", "Österreich", "Zwickau",
                              "Ostrau",  "Uhl",   "Ahrens",     "Becker"};

/// Two couples, one with children, each named, born, living and researched under
/// one of the names, changed on days apart.
QByteArray listOrderFamily()
{
    QByteArray ged = "0 HEAD\n1 CHAR UTF-8\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n";
    // The first two stay apart from the others, who make an island of their own.
    QByteArray fam = "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n0 @F2@ FAM\n1 HUSB @I3@\n1 WIFE @I4@\n";
    int n = 0;
    for (const char *name : kNames) {
        const QByteArray i = QByteArray::number(++n);
        const QByteArray word(name);
        ged += "0 @I" + i + "@ INDI\n1 NAME Anna /" + word + "/\n1 SEX " + (n == 1 || n == 3 ? "M" : "F") +
               "\n1 BIRT\n2 DATE 19" + i + "0\n2 PLAC " + word + "\n1 RESI\n2 ADDR " + word + "weg " + i +
               "\n2 PLAC " + word + "\n" +
               (n <= 2   ? "1 FAMS @F1@"
                : n <= 4 ? "1 FAMS @F2@"
                         : "1 FAMC @F2@") +
               "\n1 _TODO\n2 DESC " + word + " suchen\n2 PRTY 2\n2 STAT 0\n1 SOUR @S" + i +
               "@\n1 CHAN\n2 DATE " + i + " JAN 2020\n";
        ged += "0 @S" + i + "@ SOUR\n1 TITL " + word + "-Chronik\n1 ABBR " + word + "-Chronik\n";
        if (n > 4)
            fam += "1 CHIL @I" + i + "@\n";
    }
    return ged + fam + "0 TRLR\n";
}

/// One list to look at: the menu item that opens its window, the list's name, and the column
/// the user sorts by clicking its header (-1: the list as it opens).
struct TListCase {
    const char *item;
    const char *window;
    const char *list;
    int column;
};
const TListCase kLists[] = {
    {"Ortsverwaltung", "OrtsverwaltungForm", "_OrteListBox", -1},
    {"Quellenverwaltung", "QuellenverwaltungForm", "_QuellenListBox", -1},
    {"Adressverwaltung", "AdressenForm", "AddressDataTree", -1},
    {"Adressverwaltung", "AdressenForm", "AddressDataTree", 2},
    {"Aufgabenverwaltung", "TasksForm", "IndiTaskDataTree", 3},
    {"InselnZeigen", "InselnForm", "PersonsTree", -1},
    {"Aenderungshistorie", "HistorieForm", "PersonsTree", 1},
    {"Geburtsnamen1", "StatistikForm", "StringGrid1", 1},
    {"Orte1", "StatistikForm", "StringGrid1", 1},
};

/// The texts a list shows from top to bottom, in the column it is sorted by.
QStringList shownTexts(QAbstractItemView *list, int column)
{
    int shown = std::max(column, 0);
    if (auto *tree = qobject_cast<QTreeWidget *>(list)) {
        if (column >= 0)
            tree->sortByColumn(column, Qt::AscendingOrder);
        shown = tree->sortColumn();
    }
    QStringList texts;
    const QAbstractItemModel *rows = list->model();
    for (int i = 0; i < rows->rowCount(); ++i)
        texts << rows->index(i, shown).data().toString();
    return texts;
}

class ListOrderTest : public ProgramWindowTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("umlaute.ged"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(listOrderFamily());
        file.close();
        StartProgram();
    }

    /// Triggers the menu item and hands the window named `window` to `look` once it shows;
    /// every window is closed after. False when the window never showed.
    bool inWindow(const char *item, const char *window, const std::function<void(QWidget *)> &look)
    {
        QAction *action = form->Item(item);
        if (!action || !action->isEnabled())
            return false;
        bool seen = false;
        ForEachWindow([action] { action->trigger(); },
                      [&](QWidget *shown) {
                          if (shown->objectName() == QLatin1String(window) && !seen) {
                              seen = true;
                              look(shown);
                          }
                          return false;
                      });
        return seen;
    }

    QTemporaryDir dir;
    QString path;
};

} // namespace

TEST_F(ListOrderTest, ListsShowNamesWithUmlautsInTheOrderOfTheLanguage)
{
    const QString before = LoadedConstantsLanguage();
    SetLangFileFolder(wzhtest::sourceDir() + QStringLiteral("/data"));
    const TMessageBoxHandler previousBoxes =
        SetMessageBoxHandler([](const TMessageBoxRequest &box) { return MessageBoxEscapeAnswer(box.flags); });
    for (const char *language : {"German", "English"}) {
        ASSERT_TRUE(SwitchLanguage(QString::fromLatin1(language)));
        SetFamilyDataChanged(false);
        ASSERT_TRUE(form->OpenFileByName(path));
        form->UpdateMenuStates();
        for (const TListCase &c : kLists) {
            SCOPED_TRACE(std::string(language) + ' ' + c.item + ' ' + c.list + " column " +
                         std::to_string(c.column));
            QStringList texts;
            TScriptedFileDialogs files{QString(), QString()};
            const bool shown = inWindow(c.item, c.window, [&](QWidget *window) {
                auto *list = window->findChild<QAbstractItemView *>(QString::fromLatin1(c.list));
                ASSERT_TRUE(list);
                texts = shownTexts(list, c.column);
                // Of the islands, the largest is looked at.
                if (auto *islands = window->findChild<QListWidget *>(QStringLiteral("InselnListBox"))) {
                    for (int row = 0; row < islands->count(); ++row) {
                        QTest::mouseClick(islands->viewport(), Qt::LeftButton, {},
                                          islands->visualItemRect(islands->item(row)).center());
                        const QStringList members = shownTexts(list, c.column);
                        if (members.size() > texts.size())
                            texts = members;
                    }
                }
            });
            ASSERT_TRUE(shown);
            EXPECT_GE(texts.size(), 4) << texts.join(u'|').toStdString();
            for (int i = 1; i < texts.size(); ++i)
                EXPECT_LE(CompareForUser(texts[i - 1], texts[i]), 0)
                    << texts[i - 1].toStdString() << " before " << texts[i].toStdString();
        }
    }
    SetMessageBoxHandler(previousBoxes);
    SwitchLanguage(before);
}
