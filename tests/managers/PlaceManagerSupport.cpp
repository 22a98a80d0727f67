// The place manager's test fixture.
#include "PlaceManagerSupport.h"
#include "mainwindow/ProgramTestSupport.h"

#include "editor/EditorCommands.h"
#include "foundation/MessageBox.h"
#include "localisation/Settings.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/WindowCommands.h"
#include "managers/ManagerCommands.h"
#include "managers/PlaceCommands.h"
#include "managers/Quellenverwaltung.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PlaceIndex.h"
#include "reports/ListCommands.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>

#include <algorithm>
#include <vector>

namespace wzhtest
{

// Flattens the current family's index into plain values, so that its state can still be compared
// after the index has been rebuilt. A null entry counts as a place without users and without a
// record.
TIndexPicture PictureOfPlaceIndex()
{
    TIndexPicture picture;
    for (const auto &[name, entry] : CurrentFamily().PlaceNameIndex) {
        QList<QByteArray> users = entry ? entry->Xrefs() : QList<QByteArray>();
        // Sorted, because users may have been added in a different order in a kept index than in a
        // fresh one, and that is no difference.
        std::sort(users.begin(), users.end());
        picture[name.toCaseFolded()] = {users, entry ? entry->LocationXref : QByteArray()};
    }
    return picture;
}

} // namespace wzhtest

void PlaceManagerTest::SetUp()
{
    InstallQuietProgram();
    InstallEditor();
    InstallPlaceManager();
    InstallRecordManagers();
    InstallListCommands();
    // Read before the main form is made and given back at the end of TearDown, so a test may
    // switch the question on.
    keptChangeQuestion = Settings().Allgemein.ChangePlaceQuestion;
    form = ShowQuietMainForm();
    // The main window reads the settings: the question is switched off afterwards.
    Settings().Allgemein.ChangePlaceQuestion = false;
    Settings().Allgemein.InputmodeQuestion = true;
    Settings().Allgemein.InputMode = 1;
}

void PlaceManagerTest::TearDown()
{
    // A window the test never opened yields null here and is not made just to be hidden.
    if (TOrtsverwaltungForm *window = OrtsverwaltungFormIfMade())
        window->hide();
    if (TQuellenverwaltungForm *window = QuellenverwaltungFormIfMade())
        window->hide();
    ReleasePlaceManager();
    ReleaseRecordManagers();
    ReleaseListCommands();
    SetFamilyDataChanged(false);
    form.reset();
    ClearWindowCommands();
    ReleaseEditor();
    ReleaseQuietProgram();
    Settings().Allgemein.ChangePlaceQuestion = keptChangeQuestion;
}

// Loads the lines through the main window from a file in the test's own folder. It may be called
// again within one test, since the same file is overwritten. A failed ASSERT leaves only this
// helper, not the calling test.
void PlaceManagerTest::Open(const char *lines)
{
    const QString path = folder.path() + QStringLiteral("/family.ged");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The line feed before the trailer ends the caller's last line, so the lines may come without
    // one, as kFamily does.
    file.write(QByteArray("0 HEAD\n1 CHAR UTF-8\n1 GEDC\n2 VERS 5.5.1\n") + lines + "\n0 TRLR\n");
    file.close();
    if (TOrtsverwaltungForm *window = OrtsverwaltungFormIfMade())
        window->hide();
    if (TQuellenverwaltungForm *window = QuellenverwaltungFormIfMade())
        window->hide();
    SetFamilyDataChanged(false); // no question about saving the family opened before
    TScriptedMessageBoxes boxes;
    ASSERT_TRUE(form->OpenFileByName(path));
    // Cleared once more after loading, so that FamilyDataChanged() tells a test only about its own
    // changes.
    SetFamilyDataChanged(false);
}

TPerson *PlaceManagerTest::Person(const char *xref) const
{
    return CurrentFamily().Database->FindPerson(QByteArrayView(xref));
}

TMyData *PlaceManagerTest::Record(const char *type, const char *xref) const
{
    return CurrentFamily().Database->FindRecord(QByteArrayView(type), QByteArrayView(xref));
}

TOrtsverwaltungForm &PlaceManagerTest::ShowWindow(const QString &singlePlace)
{
    TOrtsverwaltungForm &window = OrtsverwaltungForm();
    // Calling show() on a visible window does nothing, so it is hidden first; the place must be
    // set before it is shown again.
    window.hide();
    window.FSinglePlaceName = singlePlace;
    window.show();
    return window;
}

void PlaceManagerTest::Type(QLineEdit *edit, const QString &text)
{
    // As typed: the edit is marked modified before its change signals go out.
    edit->selectAll();
    // setText() would clear the modified flag. insert() replaces the selected text, and del()
    // removes it when there is nothing to insert.
    if (text.isEmpty())
        edit->del();
    else
        edit->insert(text);
}

void PlaceManagerTest::ClickPlace(const QString &name)
{
    TOrtsverwaltungForm &window = OrtsverwaltungForm();
    // MatchFixedString ignores letter case, so "Altdorf" also finds an item that reads "ALTDORF".
    const QList<QListWidgetItem *> found = window.OrteListBox->findItems(name, Qt::MatchFixedString);
    ASSERT_FALSE(found.isEmpty()) << name.toStdString();
    window.OrteListBox->setCurrentItem(found.first());
    // Setting the current item is no mouse click, so the click handler is called by hand.
    window.OrteListBoxClick();
}

void PlaceManagerTest::ExpectIndexAgreesWithData()
{
    // Taken before FillPlaceIndex() below, which replaces the very index under test. Entry
    // pointers a test got earlier should be fetched again after this check.
    const wzhtest::TIndexPicture kept = wzhtest::PictureOfPlaceIndex();
    // Every _LOC link of the file names a record.
    TAllData *db = CurrentFamily().Database;
    for (int t = 0; t < db->GetRecordTypeCount(); ++t) {
        const TRecordList *list = db->GetRecordListAt(t);
        for (int i = 0; i < list->Count(); ++i) {
            std::vector<const TMyData *> stack{list->At(i)};
            while (!stack.empty()) {
                const TMyData *node = stack.back();
                stack.pop_back();
                if (!node)
                    continue;
                // A _LOC node without a parent is the record itself; only a nested one holds a
                // link.
                if (node->GetTag() == "_LOC" && node->GetParent()) {
                    EXPECT_NE(db->FindRecord("_LOC", QStringView(node->GetValue())), nullptr)
                        << node->GetValue().toStdString();
                }
                for (int c = 0; c < node->GetChildCount(); ++c)
                    stack.push_back(node->GetChild(c));
            }
        }
    }
    FillPlaceIndex(CurrentFamily(), true);
    const wzhtest::TIndexPicture fresh = wzhtest::PictureOfPlaceIndex();
    // Equal sizes alone prove little: kept {a, b} and fresh {a, c} both count two. The first loop
    // then reports c as missing, the second b as left over.
    EXPECT_EQ(kept.size(), fresh.size());
    for (const auto &[name, users] : fresh) {
        const auto it = kept.find(name);
        if (it == kept.end()) {
            ADD_FAILURE() << "missing in the kept index: " << name.toStdString();
            continue;
        }
        EXPECT_EQ(it->second.first, users.first) << name.toStdString();
        EXPECT_EQ(it->second.second, users.second) << name.toStdString();
    }
    for (const auto &[name, users] : kept)
        EXPECT_TRUE(fresh.count(name)) << "not in a fresh index: " << name.toStdString();
}
