// The media lists of the person editor: the person's media page with its primary picture,
// the media of a fact's citation, removing, opening and the detail texts of an entry.
#include "EditorProgramFixture.h"
#include "EditorTestSupport.h"
#include "common/TestSupport.h"

#include "editor/DetailsForm.h"
#include "editor/EditorCommands.h"
#include "editor/EingabeForm.h"
#include "editor/FactPanel.h"
#include "editor/MediaPage.h"
#include "editor/NewTaskForm.h"
#include "editor/PersonMediaPage.h"
#include "foundation/AppFolders.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/EllipsisLabel.h"
#include "foundation/ui/FileDialogs.h"
#include "foundation/ui/ExtendedImage.h"
#include "foundation/ui/ExtendedListBox.h"
#include "foundation/ui/MediaDisplay.h"
#include "foundation/ui/PicView.h"
#include "foundation/ui/Preview.h"
#include "foundation/ui/WhisperSplitter.h"
#include "localisation/LangDateContext.h"
#include "localisation/LangTexts.h"
#include "localisation/MediaFolders.h"
#include "localisation/Settings.h"
#include "mainwindow/InputForm.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/NavigatorView.h"
#include "model/AllData.h"
#include "model/FactCaptions.h"
#include "model/MyData.h"
#include "model/Person.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"

#include "mainwindow/ProgramTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>

using editortest::WhenShown;

namespace
{

/// Links files where they lie (no copy into a media folder, no question).
class LinkInPlace
{
public:
    // Both settings are read before they are overwritten, since the destructor can only put back
    // what was saved here. An object of this class must therefore end before the next one begins,
    // or the inner one would save the switched-off values as if they were the user's.
    LinkInPlace()
    {
        TGeneralSettings &s = Settings().Allgemein;
        m_ask = s.AskCopyToMediaDir;
        m_copy = s.CopyToMediaDir;
        s.AskCopyToMediaDir = false;
        s.CopyToMediaDir = false;
    }
    // Restoring in the destructor keeps the settings right even when a failed ASSERT ends a test
    // early. MediaListTest holds such an object as a member, so there it runs after TearDown.
    ~LinkInPlace()
    {
        Settings().Allgemein.AskCopyToMediaDir = m_ask;
        Settings().Allgemein.CopyToMediaDir = m_copy;
    }

private:
    bool m_ask, m_copy;
};

// The picture is filled with one colour, so a test can tell from a single pixel which file is
// shown. The default size of 40 by 30 is also what the media page is expected to print as "40 x
// 30". A second call with the same name in the same folder overwrites the first file.
QString mediaPagesTestPicture(const QTemporaryDir &folder, const char *name, QColor colour, QSize size = QSize(40, 30))
{
    const QString path = folder.filePath(QString::fromLatin1(name));
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    // QImage picks the file format from the suffix of the path, so the name must end in one that
    // Qt can write, such as ".png". The result of the save is not looked at; a picture that could
    // not be written shows up only in the checks of the test that uses it.
    image.save(path);
    return path;
}

/// A new OBJE link with the file (AddValueAt would put a second FILE into the last OBJE).
TMyData *addLink(TMyData *record, const QString &file)
{
    TMyData *link = record->AddValueAt("OBJE", QString());
    // The file goes under the link just returned, so each call gives one OBJE with one FILE of its
    // own, and calls in a row keep their order as media entries 0, 1, 2.
    link->AddValueAt("FILE", file);
    return link;
}

// Plays a file manager's drop by sending the two events straight to the widget. All the files
// travel in one drop, in the order of the list, which is what lets a test check that several files
// lead to one question.
void dropFiles(QWidget *target, const QStringList &files)
{
    // The events keep only a pointer to this data. It can live on the stack because sendEvent
    // returns after the event has been handled, so both events are done before the function ends.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString &file : files)
        urls << QUrl::fromLocalFile(file);
    data.setUrls(urls);
    // The application hands a drop to the widget that accepted the drag: enter first.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // A failed ASSERT leaves only this helper: the drop is then not sent and the calling test goes
    // on, to fail at its own counts.
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

class MediaProgramTest : public editortest::EditorProgram
{
protected:
    // The settings are written on both sides of ShowMainWindow: before it so that the start runs
    // with them, after it because the start reads the settings anew and would leave other values.
    // Tests that need another value, such as input mode 2 for the facts page, set it in their body
    // before the editor opens.
    void SetUp() override
    {
        EditorProgram::SetUp();
        TGeneralSettings &s = Settings().Allgemein;
        s.InputmodeQuestion = true;
        s.InputMode = 1;
        s.PlausiBeiEingabe = false;
        ShowMainWindow();
        // The window's start read the settings: the input mode counts as chosen already.
        s.InputmodeQuestion = true;
        s.InputMode = 1;
        s.AskCopyToMediaDir = false; // files are linked where they lie
        s.CopyToMediaDir = false;
        // A picture lying in the clipboard makes the add button ask about it instead of going
        // straight to the file dialog. Clearing it keeps a picture left by an earlier test or by
        // the desktop from changing what the add button does here.
        QGuiApplication::clipboard()->clear();
    }
    TPerson *Anna()
    {
        return editortest::AppendNewPerson(QStringLiteral("Anna"), QStringLiteral("Berger"), SexFemale);
    }
};

} // namespace

// The work inside the editor is armed with WhenShown before the signal is sent, and `seen` is
// checked right after it. The editor must so have opened, run the steps and closed again within
// the emit; without the flag a window that never came up would let the checks inside pass
// unnoticed.
TEST_F(MediaProgramTest, NavigatorPictureOpensTheMediaPageWhereFilesAreAddedAndOneBecomesThePrimaryPicture)
{
    TPerson *anna = Anna();
    form->ShowPerson(anna);
    const QString red = mediaPagesTestPicture(folder, "rot.png", Qt::red);
    const QString gone = mediaPagesTestPicture(folder, "weg.png", Qt::green);
    const QString blue = mediaPagesTestPicture(folder, "blau.png", Qt::blue);
    bool seen = false;
    WhenShown<TEingabeForm>([&](TEingabeForm *e) {
        seen = true;
        EXPECT_EQ(e->PageControlMain->currentIndex(), int(PageMedia));
        TPersonMediaPage *page = e->PersonMedia;
        // No picture yet: the placeholder, no information panel.
        EXPECT_FALSE(page->PicTopPanel->isVisible());
        // The placeholder is kept as an image so that the later check can show that the profile
        // picture really changed, not only that some picture is there.
        const QImage placeholder = e->ProfileImage->pixmap().toImage();
        {
            TScriptedMessageBoxes boxes;
            // Three paths joined by line breaks are one answer to one file dialog, as if the user
            // had marked three files. Separate entries in the braces would be answers to separate
            // dialogs, one after the other.
            TScriptedFileDialogs dialogs{red + u'\n' + gone + u'\n' + blue};
            // The file goes only now, after its path is in the script and before the click, so the
            // dialog returns a name with nothing behind it. The add must report that one and still
            // take the files before and after it, hence two entries and one message.
            QFile::remove(gone);
            QTest::mouseClick(page->Media->PicAdd, Qt::LeftButton);
            ASSERT_EQ(boxes.Count(), 1);
            EXPECT_EQ(boxes.LastText(), FormatLangTextStr("CouldNotFindFile", gone));
        }
        ASSERT_EQ(page->Media->PicView->count(), 2);
        EXPECT_EQ(page->Media->CurrentIndex(), 1); // the last one added
        EXPECT_TRUE(page->cbPrimPic->isVisible());
        EXPECT_EQ(page->_PicFilename->text(), QStringLiteral("blau.png"));
        EXPECT_EQ(page->_PicFormat->text(), QStringLiteral("40 x 30"));
        // Both entries are pictures without category: the first is the primary picture.
        EXPECT_NE(e->ProfileImage->pixmap().toImage(), placeholder);
        // The files are plain red and plain blue, so this one pixel tells which of them the
        // profile image shows.
        EXPECT_EQ(e->ProfileImage->pixmap().toImage().pixelColor(19, 24), QColor(Qt::red));
        // The blue picture, added last, is still the selected entry, so the tick marks entry 1 and
        // the profile image must change from red to blue at once.
        page->cbPrimPic->click();
        EXPECT_EQ(e->ProfileImage->pixmap().toImage().pixelColor(19, 24), QColor(Qt::blue));
        // Ticking the first takes the mark from the second.
        page->Media->SelectEntry(0);
        EXPECT_FALSE(page->cbPrimPic->isChecked());
        page->cbPrimPic->click();
        EXPECT_EQ(e->ProfileImage->pixmap().toImage().pixelColor(19, 24), QColor(Qt::red));
        // Escape closes the editor and lets the emit below return. The media added here are still
        // in the record afterwards, as the checks after the emit show, so this way out does not
        // throw the changes away.
        QTest::keyClick(e, Qt::Key_Escape);
    });
    emit form->NavigatorPanel->PictureEditRequested(anna); // a click on the navigator's picture
    ASSERT_TRUE(seen);
    TMyData *record = anna->GetIndiNode();
    // An ASSERT, because the loop and the checks below read entries 0 and 1 and would otherwise go
    // on with entries that are not there.
    ASSERT_EQ(record->GetMediaCount(), 2);
    int marked = 0;
    for (int i = 0; i < 2; ++i)
        marked += record->GetMediaEntry(i)->GetValueAt("_PRIM") == QLatin1String("Y");
    // Entry 1 was ticked first and entry 0 after it. Counting the marks shows that the second tick
    // took the first mark out of the record too, not only off the screen.
    EXPECT_EQ(marked, 1);
    EXPECT_EQ(anna->GetPrimaryPictureIndex(), 0);
    EXPECT_EQ(record->GetMediaEntry(0)->GetValueAt("FILE"), red);
    EXPECT_EQ(record->GetMediaEntry(1)->GetValueAt("FILE.FORM"), QStringLiteral("png"));
}

// The date of a person's medium is read as every date field reads it, and a text kept as no date
// is said.
TEST_F(MediaProgramTest, AMediumsDateIsReadOrSaidToBeKeptAsText)
{
    Settings().Allgemein.AutoRepairDates = true;
    TPerson *anna = Anna();
    form->ShowPerson(anna);
    const QString red = mediaPagesTestPicture(folder, "rot.png", Qt::red);
    QStringList shown;
    // One answer for the whole test, and the object lives past the closing of the editor. The
    // count of 1 at the end thus covers both dates and shows that the readable one raised no
    // message.
    TScriptedMessageBoxes boxes{IDOK}; // the date kept as a text
    WhenShown<TEingabeForm>([&](TEingabeForm *e) {
        QApplication::setActiveWindow(e); // the offscreen platform activates no window by itself
        TMediaPage *media = e->PersonMedia->Media;
        {
            TScriptedFileDialogs dialogs{red};
            QTest::mouseClick(media->PicAdd, Qt::LeftButton);
        }
        for (const QString &typed : {QStringLiteral("Sept. 1890"), QStringLiteral("Ostern 1890")}) {
            media->_PicDate->setFocus();
            QWidget *focus = QApplication::focusWidget();
            ASSERT_EQ(focus, media->_PicDate);
            // Ctrl+A selects what the field holds, so the second date replaces the first instead
            // of being typed behind it.
            QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(focus, typed);
            // The text is read back only after Tab has left the field, when the typed date has
            // been turned into the form in which it is kept.
            QTest::keyClick(focus, Qt::Key_Tab);
            shown << media->_PicDate->text();
        }
        QTest::keyClick(e, Qt::Key_Escape);
    });
    emit form->NavigatorPanel->PictureEditRequested(anna); // a click on the navigator's picture
    const QChar separator = CurrentDateContext().dateSeparator;
    // "Sept. 1890" becomes month number, separator and year; with a dot as separator that is
    // "09.1890". The separator comes from the current date context, so the check does not depend
    // on the language the test runs in. "Ostern 1890" names no date that can be read and stays as
    // typed.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("09") + separator + QStringLiteral("1890"), QStringLiteral("Ostern 1890")}));
    ASSERT_EQ(boxes.Count(), 1) << boxes.Texts().join(u'|').toStdString();
    EXPECT_TRUE(boxes.LastText().contains(QStringLiteral("Ostern 1890")));
}

// A label that has to shorten its text gives different strings for ShownText and text. In a window
// 1500 wide the two must agree for the file name and for the folder, even with a long name.
TEST_F(MediaProgramTest, TheMediaPageShowsFileNameAndFolderWholeWhereThereIsRoom)
{
    TPerson *anna = Anna();
    form->ShowPerson(anna);
    const QString picture = mediaPagesTestPicture(folder, "Taufe im Kirchenbuch von St. Kolumba.png", Qt::red);
    bool seen = false;
    WhenShown<TEingabeForm>([&](TEingabeForm *e) {
        seen = true;
        e->resize(1500, 800);
        TPersonMediaPage *page = e->PersonMedia;
        {
            TScriptedMessageBoxes boxes;
            TScriptedFileDialogs dialogs{picture};
            QTest::mouseClick(page->Media->PicAdd, Qt::LeftButton);
        }
        // The resize and the new entry reach the labels through posted layout events, and handling
        // one may post the next. Several rounds let the widths settle before the shown texts are
        // compared.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        for (TEllipsisLabel *label : {page->_PicFilename, page->_PicPath1}) {
            ASSERT_FALSE(label->text().isEmpty());
            EXPECT_EQ(label->ShownText(), label->text()) << label->objectName().toStdString();
        }
        EXPECT_EQ(page->_PicFilename->text(), QFileInfo(picture).fileName());
        QTest::keyClick(e, Qt::Key_Escape);
    });
    emit form->NavigatorPanel->PictureEditRequested(anna);
    ASSERT_TRUE(seen);
}

// A family without a file has no place for a media folder yet, so adding a picture that is to be
// copied must first lead to a save. The test checks the whole chain: the message, the family file,
// the copy in its media folder and a link that no longer points to the original.
TEST_F(MediaProgramTest, AFileForTheMediaFolderOfAFamilyNeverSavedIsCopiedAfterTheSaveItOffers)
{
    // Overrides what SetUp chose for the other tests, which link files where they lie. It has to
    // be set before the picture is added, as it decides whether there is a copy at all.
    Settings().Allgemein.CopyToMediaDir = true; // copied into the media folder without asking
    TPerson *anna = Anna();
    form->ShowPerson(anna);
    const QString red = mediaPagesTestPicture(folder, "rot.png", Qt::red);
    QTemporaryDir familyFolder;
    const QString family = familyFolder.filePath(QStringLiteral("Berger.wzh"));
    bool seen = false;
    WhenShown<TEingabeForm>([&](TEingabeForm *e) {
        seen = true;
        TPersonMediaPage *page = e->PersonMedia;
        {
            TScriptedMessageBoxes boxes;
            // Two answers for two dialogs, used in this order: the open dialog for the picture,
            // then the save dialog for the family. Swapped, the picture would be looked for under
            // the name of a family file that does not exist yet.
            TScriptedFileDialogs dialogs{red, family}; // the picture, then the name of the family
            QTest::mouseClick(page->Media->PicAdd, Qt::LeftButton);
            // Comparing the whole list, not just the last text, also proves that no second message
            // appeared.
            EXPECT_EQ(boxes.Texts(), QStringList{GetLangText("SaveToCreateMediaDir")});
        }
        EXPECT_EQ(page->Media->PicView->count(), 1);
        QTest::keyClick(e, Qt::Key_Escape);
    });
    emit form->NavigatorPanel->PictureEditRequested(anna);
    ASSERT_TRUE(seen);
    EXPECT_TRUE(QFileInfo::exists(family));
    TMyData *record = anna->GetIndiNode();
    ASSERT_EQ(record->GetMediaCount(), 1);
    const QString linked = record->GetMediaEntry(0)->GetValueAt("FILE");
    // The folder is worked out from the family's path in the same way as the program does it, and
    // the copy keeps the file's own name.
    EXPECT_TRUE(QFileInfo::exists(CombinePath(GetMediaFolder(family), QStringLiteral("rot.png"))))
        << linked.toStdString();
    EXPECT_NE(linked, red);
}

// The drop falls on a fact that has no citation, so there is nothing the pictures could belong to.
// The first file leads to the question for a source name, with the file's base name as proposal;
// the second must join the citation made by the first and ask nothing.
TEST_F(MediaProgramTest, FilesDroppedOnAnEmptyCitationMediaListMakeACitationNamedByTheUser)
{
    Settings().Allgemein.InputMode = 2;
    TPerson *anna = Anna();
    TMyData *birt = anna->GetIndiNode()->AddValueAt("BIRT", QString());
    birt->AddValueAt("DATE", QStringLiteral("1900"));
    form->ShowPerson(anna);
    const QString first = mediaPagesTestPicture(folder, "taufbuch1.png", Qt::gray);
    const QString second = mediaPagesTestPicture(folder, "taufbuch2.png", Qt::darkGray);
    int asked = 0;
    WhenShown<TEingabeForm>([&](TEingabeForm *e) {
        e->PageControlMain->setCurrentIndex(PageFacts);
        TFactPanel *panel = e->FactsPanel;
        panel->SelectFact(birt);
        // The precondition of the whole test: with a citation already in the list the drop would
        // have a place to go and no name would be asked for.
        ASSERT_EQ(panel->FactSourceList->count(), 0);
        panel->PageControl->setCurrentWidget(panel->SourcesTab);
        panel->FactSourcePageControl->setCurrentWidget(panel->SourcesPicsTab);
        // Armed before the drop, because the name is asked for while the drop event is still being
        // handled.
        WhenShown<TInputForm>([&](TInputForm *input) {
            ++asked;
            EXPECT_EQ(input->windowTitle(), GetLangText("SourceName"));
            EXPECT_EQ(input->_Text->text(), QStringLiteral("taufbuch1"));
            input->_Text->setText(QStringLiteral("Taufbuch Altdorf"));
            QTest::mouseClick(input->OK, Qt::LeftButton);
        });
        TScriptedMessageBoxes boxes;
        dropFiles(panel->FactSourceMedia, {first, second});
        EXPECT_EQ(boxes.Count(), 0) << boxes.LastText().toStdString();
        EXPECT_EQ(panel->FactSourceList->count(), 1);
        EXPECT_EQ(panel->FactSourceMedia->Count(), 2);
        QTest::keyClick(e, Qt::Key_Escape);
    });
    QToolButton *edit = form->NavigatorPanel->findChild<QToolButton *>(QStringLiteral("Edit"));
    QTest::mouseClick(edit, Qt::LeftButton);
    EXPECT_EQ(asked, 1); // the second file finds the citation named
    TMyData *citation = birt->FindNthChild("SOUR", 0);
    ASSERT_TRUE(citation);
    EXPECT_EQ(citation->GetValue(), QStringLiteral("Taufbuch Altdorf"));
    EXPECT_EQ(citation->GetMediaCount(), 2);
    // The second file dropped is entry 1, so the order of the drop is kept, and its path is the
    // original one because copying is switched off in SetUp.
    EXPECT_EQ(citation->GetMediaFileValueAt(1), second);
}

// Input mode 1 from SetUp is left as it is, so the editor opens on the basics page and the birth
// is edited through its "more" button. Note, citation and picture are each entered on their own
// tab and must all end up under the same BIRT node once both windows are closed.
TEST_F(MediaProgramTest, BirthDetailsTakeANoteACitationAndAPictureInSimpleMode)
{
    TPerson *anna = Anna();
    form->ShowPerson(anna);
    const QString scan = mediaPagesTestPicture(folder, "geburt.png", Qt::cyan);
    bool seen = false;
    WhenShown<TEingabeForm>([&](TEingabeForm *e) {
        EXPECT_EQ(e->PageControlMain->currentIndex(), int(PageBasics));
        QToolButton *more = e->findChild<QToolButton *>(QStringLiteral("BasicsBirthMore"));
        ASSERT_TRUE(more);
        WhenShown<TDetailsForm>([&](TDetailsForm *d) {
            seen = true;
            EXPECT_FALSE(d->MarriageMode());
            TFactPanel *panel = d->Panel();
            // The details window reuses the fact panel for a single fact: the list of facts is
            // hidden, and the current fact must already be the birth, as the user has no way to
            // choose one here.
            EXPECT_FALSE(panel->Tree->isVisible());
            EXPECT_EQ(panel->CurrentFact()->GetTag(), QByteArray("BIRT"));
            EXPECT_FALSE(panel->PageControl->isTabVisible(panel->PageControl->indexOf(panel->PrivacyTab)));
            panel->PageControl->setCurrentWidget(panel->NotesTab);
            panel->FactNoteMemo->setFocus();
            editortest::TypeText(panel->FactNoteMemo, QStringLiteral("Hausgeburt"));
            panel->PageControl->setCurrentWidget(panel->SourcesTab);
            panel->FactSourceMemo->setFocus();
            editortest::TypeText(panel->FactSourceMemo, QStringLiteral("Kirchenbuch"));
            panel->PageControl->setCurrentWidget(panel->PicTab);
            {
                TScriptedFileDialogs dialogs{scan};
                QTest::mouseClick(panel->FactMedia->PicAdd, Qt::LeftButton);
            }
            EXPECT_EQ(panel->FactMedia->Count(), 1);
            // The inner window is closed first; only then does the click on the "more" button
            // return and the Escape reach the editor.
            QTest::mouseClick(d->CloseButton, Qt::LeftButton);
        });
        QTest::mouseClick(more, Qt::LeftButton);
        QTest::keyClick(e, Qt::Key_Escape);
    });
    QTest::mouseClick(form->NavigatorPanel->findChild<QToolButton *>(QStringLiteral("Edit")), Qt::LeftButton);
    ASSERT_TRUE(seen);
    TMyData *birt = anna->GetNthTagNode("BIRT", 0);
    ASSERT_TRUE(birt);
    EXPECT_EQ(birt->GetValueAt("NOTE"), QStringLiteral("Hausgeburt"));
    EXPECT_EQ(birt->GetValueAt("SOUR"), QStringLiteral("Kirchenbuch"));
    EXPECT_EQ(birt->GetMediaFileValueAt(0), scan);
}

// The details of a marriage carry a second event, the divorce, on a tab of its own. A date entered
// there must be written to DIV of the couple's family, beside the marriage and not in it.
TEST_F(MediaProgramTest, MarriageDetailsShowTheDivorceAndKeepAUserTypeOfAnEvent)
{
    TPerson *anna = Anna();
    auto *carl = new TPerson(CurrentFamily().Database);
    carl->SetGivenNames(QStringLiteral("Carl"));
    carl->SetSex(SexMale);
    // Carl joins the chain of persons before he is made a partner, so that the family links to a
    // person who already belongs to the data.
    AppendPersonToChain(CurrentFamily(), carl);
    anna->GetFamilyEx(0, true);
    anna->SetPartner(0, carl);
    form->ShowPerson(anna);
    bool seen = false;
    WhenShown<TEingabeForm>([&](TEingabeForm *e) {
        WhenShown<TDetailsForm>([&](TDetailsForm *d) {
            seen = true;
            ASSERT_TRUE(d->MarriageMode());
            ASSERT_TRUE(d->SecondEvent());
            EXPECT_EQ(d->SecondEvent()->GetTag(), QByteArray("DIV"));
            TSecondEventPage &page = d->FamilySecond;
            QTabWidget *tabs = d->Panel()->PageControl;
            for (QWidget *shown : {d->FamilyPanel->FactTab, d->FamilyPanel->NotesTab, d->FamilyPanel->PicTab})
                EXPECT_TRUE(tabs->isTabVisible(tabs->indexOf(shown)));
            EXPECT_EQ(tabs->tabText(tabs->indexOf(page.Fact2TabSheet)), GetLangText("DIV"));
            page._FaktDate2->setText(QStringLiteral("1931"));
            // QLineEdit::setText clears the modified flag, as it counts as a change by the
            // program. Setting the flag by hand makes the text look typed, so that the field is
            // taken as changed when the window closes.
            page._FaktDate2->setModified(true);
            QTest::mouseClick(d->CloseButton, Qt::LeftButton);
        });
        QTest::mouseClick(e->MarriageGroup(0).More, Qt::LeftButton);
        QTest::keyClick(e, Qt::Key_Escape);
    });
    QTest::mouseClick(form->NavigatorPanel->findChild<QToolButton *>(QStringLiteral("Edit")), Qt::LeftButton);
    ASSERT_TRUE(seen);
    EXPECT_EQ(anna->GetFamily(0)->GetValueAt("DIV.DATE"), QStringLiteral("1931"));
}

// The note of a new task is filled from where the user stands: caption of the fact, its tab, the
// sub-tab and the selected word. Cancel must then leave the person without a task.
TEST_F(MediaProgramTest, TheTaskButtonNotesTheFactItsSubPageAndTheSelectedWord)
{
    Settings().Allgemein.InputMode = 2;
    TPerson *anna = Anna();
    TMyData *birt = anna->GetIndiNode()->AddValueAt("BIRT", QString());
    birt->AddValueAt("SOUR", QStringLiteral("Kirchenbuch Kolumba Köln"));
    form->ShowPerson(anna);
    QString note;
    // The value -1 means that the task dialog was never tried. It stays so when the memo has no
    // keyboard focus, and the test then ends as unchecked instead of passing or failing.
    int tasksAfterCancel = -1;
    WhenShown<TEingabeForm>([&](TEingabeForm *e) {
        e->PageControlMain->setCurrentIndex(PageFacts);
        TFactPanel *panel = e->FactsPanel;
        panel->SelectFact(birt);
        panel->PageControl->setCurrentWidget(panel->SourcesTab);
        panel->FactSourcePageControl->setCurrentWidget(panel->SourcesTextTab);
        QPlainTextEdit *memo = panel->FactSourceMemo;
        e->activateWindow();
        QApplication::setActiveWindow(e); // the offscreen platform activates no window by itself
        memo->setFocus();
        QTextCursor cursor = memo->textCursor();
        // "Kirchenbuch" takes positions 0 to 10 and the blank position 11, so "Kolumba" starts at
        // 12 and, with its 7 letters, ends before 19.
        cursor.setPosition(12);
        cursor.setPosition(19, QTextCursor::KeepAnchor); // "Kolumba"
        memo->setTextCursor(cursor);
        // The label is put together from the texts the tabs show at the moment, so the check holds
        // in each language of the interface.
        const QString expected = GetFactCaption(birt, false) + QStringLiteral(" / ") +
                                 panel->PageControl->tabText(panel->PageControl->indexOf(panel->SourcesTab)) +
                                 QStringLiteral(" / ") +
                                 panel->FactSourcePageControl->tabText(
                                     panel->FactSourcePageControl->indexOf(panel->SourcesTextTab));
        EXPECT_EQ(e->TaskContextLabel(), expected);
        WhenShown<TNewTaskForm>([&](TNewTaskForm *d) {
            note = d->_TaskDetails->toPlainText();
            EXPECT_FALSE(d->OK->isEnabled());
            QTest::mouseClick(d->Abbruch, Qt::LeftButton);
        });
        // The selected word can be taken over only while the memo has the focus, and some
        // platforms do not give it to a window of a test. Without it the button is not pressed at
        // all.
        if (QApplication::focusWidget() == memo) {
            QTest::mouseClick(e->SBtnTask, Qt::LeftButton);
            tasksAfterCancel = anna->GetTagCount("_TODO");
            EXPECT_EQ(note, expected + QStringLiteral(":\n...Kolumba..."));
        }
        QTest::keyClick(e, Qt::Key_Escape);
    });
    QTest::mouseClick(form->NavigatorPanel->findChild<QToolButton *>(QStringLiteral("Edit")), Qt::LeftButton);
    if (tasksAfterCancel < 0)
        return wzhtest::NoteUnchecked("the platform gave the memo no keyboard focus");
    EXPECT_EQ(tasksAfterCancel, 0); // Cancel writes nothing
}

// ---- the media list on its own -------------------------------------------------------------

class MediaListTest : public editortest::EditorFamily
{
protected:
    // The open handler stands in for the desktop: it notes each path in `opened` and reports
    // success, so no other program is started by a test. It captures the fixture, so it must not
    // outlive it, which is why TearDown sets an empty one.
    void SetUp() override
    {
        anna = Person("Anna", "Berger", SexFemale);
        CurrentFamily().MoveCurrentPerson(anna);
        SetMediaOpenHandler([this](const QString &path) {
            opened << path;
            return true;
        });
    }
    void TearDown() override { SetMediaOpenHandler({}); }
    TPerson *anna = nullptr;
    QStringList opened;
    QTemporaryDir folder;
    LinkInPlace inPlace;
};

// The list has to count a bare FILE line as an entry just like an OBJE link, or a row number would
// point to the wrong medium. The record starts as a, b, c with b as the bare line; moving c up
// gives a, c, b, and removing c leaves a, b.
TEST_F(MediaListTest, EveryListCommandActsOnTheEntryShownAlsoBesideFileLinesOfTheRecord)
{
    // A record with a FILE line of its own between its OBJE links.
    TMyData *record = anna->GetIndiNode();
    addLink(record, QStringLiteral("/nirgends/a.jpg"));
    record->AddValueAt("FILE", QStringLiteral("/nirgends/b.jpg"));
    addLink(record, QStringLiteral("/nirgends/c.jpg"));
    TMediaPage page;
    page.ShowRecord(record);
    ASSERT_EQ(page.Count(), 3);
    page.SelectEntry(2);
    page._PicTitle->setText(QStringLiteral("Drittes"));
    // The title is marked as typed, because setText alone counts as a change by the program, and
    // MoveSelected is expected to store a pending title first. If it moved first, the title could
    // land on the entry that takes the old place.
    page._PicTitle->setModified(true);
    page.MoveSelected(-1); // stores the title into c, then c moves before b
    EXPECT_EQ(record->GetMediaFileValueAt(1), QStringLiteral("/nirgends/c.jpg"));
    EXPECT_EQ(record->GetMediaTitleAt(1), QStringLiteral("Drittes"));
    EXPECT_EQ(page.PicView->item(1)->text(), QStringLiteral("Drittes"));
    page.RemoveSelected(false);
    ASSERT_EQ(record->GetMediaCount(), 2);
    EXPECT_EQ(record->GetMediaFileValueAt(0), QStringLiteral("/nirgends/a.jpg"));
    EXPECT_EQ(record->GetMediaFileValueAt(1), QStringLiteral("/nirgends/b.jpg"));
    // Row 1 stays selected after the removal and now stands for b, the entry that moved up into
    // the gap.
    EXPECT_EQ(page.CurrentIndex(), 1);
    EXPECT_EQ(page.PicView->item(1)->text(), record->GetMediaTitleAt(1));
}

// Four links are opened in turn: a file that can start a program, a web address, a mail address
// and a file address. The handler must have seen just the two in the middle, in their order, and
// the refusal must be told with at least one message.
TEST_F(MediaListTest, OpeningRefusesProgramsAndHandsWebAndMailAddressesToTheDesktop)
{
    const QString desktop = folder.filePath(QStringLiteral("start.desktop"));
    QFile file(desktop);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is really written, so it is refused for its kind and not because it cannot be
    // found.
    file.write("[Desktop Entry]\nExec=rm -rf ~\n");
    file.close();
    TMyData *record = anna->GetIndiNode();
    for (const QString &value :
         {desktop, QStringLiteral("https://example.org/bild"), QStringLiteral("mailto:archiv@example.org"),
          QStringLiteral("file:///etc/passwd")})
        addLink(record, value);
    TMediaPage page;
    page.ShowRecord(record);
    TScriptedMessageBoxes boxes;
    for (int i = 0; i < 4; ++i) {
        page.SelectEntry(i);
        page.PicOpenPicClick();
    }
    EXPECT_EQ(opened, (QStringList{QStringLiteral("https://example.org/bild"),
                                   QStringLiteral("mailto:archiv@example.org")}));
    EXPECT_GE(boxes.Count(), 1);
    page.SelectEntry(1);
    EXPECT_FALSE(page.PicOpenPath->isEnabled()); // a web address has no folder
}

// The question whether to delete the file as well may come only for the last link to it. The
// shared picture is linked by Bert and by Anna, so removing Anna's link asks once; her own picture
// is linked nowhere else and brings the second question.
TEST_F(MediaListTest, RemovingOffersToDeleteAFileOfTheMediaFolderOnlyWhenNothingElseLinksIt)
{
    // The family file has a name, so it has a media folder beside it.
    const QString familyFile = folder.filePath(QStringLiteral("familie.wzh"));
    SetCurrentFamilyFileName(familyFile);
    // The pictures are saved into the returned folder right away, so it has to exist after this
    // call.
    const QString media = GetMediaFolderFor(familyFile, true);
    QTemporaryDir unused;
    const QString shared = media + QStringLiteral("/geteilt.png");
    const QString own = media + QStringLiteral("/eigen.png");
    for (const QString &path : {shared, own}) {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::yellow);
        image.save(path);
    }
    TPerson *bert = Person("Bert", "Berger");
    addLink(bert->GetIndiNode(), shared);
    TMyData *record = anna->GetIndiNode();
    addLink(record, shared);
    addLink(record, own);
    TMediaPage page;
    page.ShowRecord(record);
    {
        // One answer, and the whole list of messages is compared, so an offer to delete the shared
        // file would be noticed.
        TScriptedMessageBoxes boxes{IDYES};
        page.SelectEntry(0);
        page.PicDelClick(); // only "RemoveLink": Bert still links the file
        EXPECT_EQ(boxes.Texts(), QStringList{GetLangText("RemoveLink")});
        EXPECT_TRUE(QFile::exists(shared));
    }
    {
        TScriptedMessageBoxes boxes{IDYES, IDNO};
        // Index 0 again, but another picture: with the shared link gone, the own one has moved up
        // to the first place.
        page.SelectEntry(0);
        page.PicDelClick();
        EXPECT_EQ(boxes.Count(), 2);
        EXPECT_EQ(boxes.LastText(), FormatLangTextStr("DeleteFileAlso", own));
        EXPECT_TRUE(QFile::exists(own)); // No keeps the file
    }
    EXPECT_EQ(record->GetMediaCount(), 0);
    // The page is never shown in this test, so isVisible would be false for each of its buttons.
    // isVisibleTo tells whether the button itself was hidden, here because the list is empty.
    EXPECT_FALSE(page.PicDel->isVisibleTo(&page));
    // The name belongs to the current family, which is shared state. It is emptied again so that
    // what follows does not work with a folder that is deleted together with the fixture.
    SetCurrentFamilyFileName(QString());
}

TEST_F(MediaListTest, DetailTextsOfAnEntry)
{
    const QString png = mediaPagesTestPicture(folder, "bild.png", Qt::black, QSize(1200, 24));
    const QString pdf = folder.filePath(QStringLiteral("urkunde.pdf"));
    const QString badJpeg = folder.filePath(QStringLiteral("kaputt.jpg"));
    // The length 8 is given because the bytes hold a zero; without it QByteArray would take the
    // zero as the end and write only the first four.
    for (const auto &[path, bytes] :
         {std::pair{pdf, QByteArray("%PDF-1.4\n")},
          std::pair{badJpeg, QByteArray("\xFF\xD8\xFF\xE0\x00\x02\xFF\xD9", 8)}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    struct Case {
        QString path;
        QString format;
    };
    // One case for each outcome: a readable picture gives its size in pixels, another kind of file
    // its suffix, a picture that cannot be read no format at all, and a file that is not there
    // "NotFound" for both texts. The width of 1200 is written without a thousands separator.
    for (const Case &c :
         {Case{png, QStringLiteral("1200 x 24")}, Case{pdf, QStringLiteral(".pdf")}, Case{badJpeg, QString()},
          Case{folder.filePath(QStringLiteral("fehlt.jpg")), GetLangText("NotFound")}}) {
        QString size, format;
        MediaFileSizeTexts(c.path, size, format);
        EXPECT_EQ(format, c.format) << c.path.toStdString();
        // The expected size is taken from the disk, so the damaged picture must still show its
        // bytes although its format stays empty.
        if (QFile::exists(c.path))
            EXPECT_EQ(size, FormatLangTextCount("NumBytes", int(QFileInfo(c.path).size())));
        else
            EXPECT_EQ(size, GetLangText("NotFound"));
    }
}

// The rule for the primary picture: a marked entry comes first, and without a mark the entry of
// category "person" goes before an earlier one without category. SetPrimaryMediaEntry returns
// whether it changed something, so the same tick a second time gives false.
TEST_F(MediaListTest, ThePrimaryMarkIsOnOneEntryAtMostAndADocumentNeverGetsTheBox)
{
    TMyData *record = anna->GetIndiNode();
    addLink(record, QStringLiteral("/a/eins.jpg"));
    addLink(record, QStringLiteral("/a/zwei.jpg"));
    record->GetMediaEntry(1)->SetValueAt("FILE._CTYP", QStringLiteral("person"));
    addLink(record, QStringLiteral("/a/akte.pdf"));
    EXPECT_EQ(anna->GetPrimaryPictureIndex(), 1); // category "person" wins when none is marked
    EXPECT_TRUE(SetPrimaryMediaEntry(anna, 0, true));
    EXPECT_EQ(anna->GetPrimaryPictureIndex(), 0);
    EXPECT_TRUE(SetPrimaryMediaEntry(anna, 1, true));
    // The old mark is taken out of the record altogether; it does not stay behind as a _PRIM line
    // with another value.
    EXPECT_FALSE(record->GetMediaEntry(0)->HasPath("_PRIM"));
    EXPECT_EQ(anna->GetPrimaryPictureIndex(), 1);
    EXPECT_FALSE(SetPrimaryMediaEntry(anna, 1, true)); // nothing to change
    TPersonMediaPage page;
    page.ShowPerson(anna);
    page.Media->SelectEntry(2);
    // Entry 2 is a PDF and cannot be a profile picture, so the box is hidden for it. Selecting
    // entry 1 must bring the box back, ticked, as the same widget serves all the entries.
    EXPECT_FALSE(page.cbPrimPic->isVisibleTo(&page));
    EXPECT_EQ(page._PicFilename->text(), QStringLiteral("akte.pdf"));
    EXPECT_EQ(page._PicSize->text(), GetLangText("NotFound"));
    page.Media->SelectEntry(1);
    EXPECT_TRUE(page.cbPrimPic->isVisibleTo(&page));
    EXPECT_TRUE(page.cbPrimPic->isChecked());
}

// ---- the family with pictures, opened as the user opens it -------------------------------------

namespace
{

class PicturesFamilyTest : public MediaProgramTest
{
protected:
    // The family and its pictures are copied into the temporary folder, so the links are found
    // beside the family file, and tests that add pictures do not write into the shared test data.
    // The persons are looked up only after the open, as they belong to the family just loaded.
    void SetUp() override
    {
        MediaProgramTest::SetUp();
        const QString source = wzhtest::testDataDir() + QStringLiteral("/export/pictures");
        for (const QString &name : QDir(source).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(source + u'/' + name, folder.filePath(name)));
        TScriptedMessageBoxes boxes{IDNO, IDNO};
        ASSERT_TRUE(form->OpenFileByName(folder.filePath(QStringLiteral("pictures.ged"))));
        // The progress windows of the open are gone: the main window is the active one again
        // (the offscreen platform activates no window by itself).
        QApplication::setActiveWindow(form.get());
        karl = CurrentFamily().Database->FindPerson(QByteArrayView("@I1@"));
        anna = CurrentFamily().Database->FindPerson(QByteArrayView("@I2@"));
        ASSERT_TRUE(karl && anna);
    }
    /// The editor on Karl's media page (as a click on the navigator's picture), `act` in it.
    void OnKarlsMediaPage(const std::function<void(TEingabeForm *, TMediaPage *)> &act)
    {
        bool seen = false;
        WhenShown<TEingabeForm>([&](TEingabeForm *e) {
            seen = true;
            e->activateWindow();
            QApplication::setActiveWindow(e);
            act(e, e->PersonMedia->Media);
            QTest::keyClick(e, Qt::Key_Escape);
        });
        emit form->NavigatorPanel->PictureEditRequested(karl);
        ASSERT_TRUE(seen);
    }
    // Finds the first row whose text begins with `start`, or -1. The callers must check for -1
    // before they ask the list for the row, since the viewer's rows begin with the number of media
    // in brackets and a wrong count finds nothing.
    static int rowOf(const QListWidget *list, const QString &start)
    {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().startsWith(start))
                return i;
        return -1;
    }

    TPerson *karl = nullptr;
    TPerson *anna = nullptr;
};

} // namespace

// Extras, "Alle Profilbilder zeigen..." (Ctrl+M): each person with pictures, his picture found
// beside the family file, and "Gehe zu" makes the chosen one the navigator's person and opens
// the editor on his media.
TEST_F(PicturesFamilyTest, AllProfilePicturesShowTheFilesAndGoToTheChosenPerson)
{
    form->ShowPerson(karl);
    bool viewed = false;
    WhenShown<TPicViewForm>([&](TPicViewForm *v) {
        viewed = true;
        EXPECT_EQ(v->PersList->count(), 2) << "Karl's PDF is no picture, Otto has none";
        const int row = rowOf(v->PersList, QStringLiteral("[1] ") + anna->GetFullNameSurnameFirst());
        ASSERT_GE(row, 0);
        // An item view gets its mouse events through its viewport, and visualItemRect is in the
        // viewport's coordinates, so the click has to go there and not to the list itself.
        QTest::mouseClick(v->PersList->viewport(), Qt::LeftButton, {},
                          v->PersList->visualItemRect(v->PersList->item(row)).center());
        EXPECT_EQ(v->ViewPerson, anna);
        EXPECT_EQ(v->windowTitle(), anna->GetFullNameSurnameFirst() + QStringLiteral(" [") +
                                        FormatLangTextIntInt("XFromY", 1, 1) +
                                        QStringLiteral("] -  [IMG_1234.jpg]"));
        EXPECT_TRUE(v->PicturePanel->text().isEmpty()) << v->PicturePanel->text().toStdString();
        EXPECT_FALSE(v->BigPicture->GetPicture().isNull());
        // The button closes the viewer and leads to the editor, whose steps are armed below,
        // before the key is pressed: both windows open within the one key click.
        QTest::mouseClick(v->GoButton, Qt::LeftButton);
    });
    bool edited = false;
    WhenShown<TEingabeForm>([&](TEingabeForm *e) {
        edited = true;
        EXPECT_EQ(CurrentFamily().CurrentPerson, anna);
        EXPECT_EQ(e->PageControlMain->currentIndex(), int(PageMedia));
        QTest::keyClick(e, Qt::Key_Escape);
    });
    // A window's shortcut works only while that window is active, which SetUp arranged after the
    // open.
    QTest::keyClick(form.get(), Qt::Key_M, Qt::ControlModifier);
    ASSERT_TRUE(viewed);
    EXPECT_TRUE(edited);
    EXPECT_EQ(form->NavigatorPanel->Model().Centre(), anna);
}

// "Alle Bilder/Dateien zeigen..." counts every medium but shows pictures only: Karl's first
// picture is his second medium. Closing leaves the navigator where it was.
TEST_F(PicturesFamilyTest, AllMediaCountDocumentsButShowPictures)
{
    form->ShowPerson(anna);
    bool viewed = false;
    WhenShown<TPicViewForm>([&](TPicViewForm *v) {
        viewed = true;
        // The number in brackets counts both of Karl's media, the PDF included, while the title
        // checked below belongs to the picture, his second medium.
        const int row = rowOf(v->PersList, QStringLiteral("[2] ") + karl->GetFullNameSurnameFirst());
        ASSERT_GE(row, 0);
        QTest::mouseClick(v->PersList->viewport(), Qt::LeftButton, {},
                          v->PersList->visualItemRect(v->PersList->item(row)).center());
        EXPECT_TRUE(v->windowTitle().endsWith(QStringLiteral("] - Hochzeitsbild [Hochzeit_Anna.jpg]")))
            << v->windowTitle().toStdString();
        EXPECT_FALSE(v->BigPicture->GetPicture().isNull());
        QTest::mouseClick(v->SBtnCancel, Qt::LeftButton);
    });
    QAction *all = form->Item("AlleBilderzeigen");
    ASSERT_TRUE(all);
    all->trigger();
    ASSERT_TRUE(viewed);
    // Choosing Karl in the viewer and then closing it must not move the navigator; only the go
    // button of the other test does that.
    EXPECT_EQ(form->NavigatorPanel->Model().Centre(), anna);
}

// A picture from the clipboard saved on the person's media page is named after the person.
TEST_F(PicturesFamilyTest, AClipboardPictureIsNamedAfterThePersonBeingEdited)
{
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // Set before the editor opens and after SetUp has emptied the clipboard, so this picture is
    // the one the add button finds. No file dialog is scripted, as the clipboard picture takes its
    // place.
    QGuiApplication::clipboard()->setImage(picture);
    OnKarlsMediaPage([&](TEingabeForm *, TMediaPage *media) {
        TScriptedMessageBoxes boxes{IDYES}; // "PictureInClipboardFound"
        bool asked = false;
        WhenShown<TInputForm>([&](TInputForm *input) {
            asked = true;
            EXPECT_EQ(input->windowTitle(), GetLangText("PictureTitle"));
            QTest::keyClicks(input->_Text, QStringLiteral("Taufe"));
            QTest::mouseClick(input->OK, Qt::LeftButton);
        });
        QTest::mouseClick(media->PicAdd, Qt::LeftButton);
        EXPECT_TRUE(asked);
        // Karl's two media from the file and the new one make three, so the new entry has index 2.
        ASSERT_EQ(media->Count(), 3);
        EXPECT_EQ(QFileInfo(media->PathAt(2)).fileName(),
                  karl->GetDisplayName() + QStringLiteral(" - Taufe.jpg"));
        EXPECT_TRUE(QFileInfo::exists(media->PathAt(2)));
    });
}

// A double-click on a picture of the modal editor opens the preview above it, where it takes
// the mouse.
TEST_F(PicturesFamilyTest, ThePreviewOfAModalEditorTakesTheMouse)
{
    OnKarlsMediaPage([&](TEingabeForm *, TMediaPage *media) {
        // Entry 1 is Karl's wedding picture; entry 0 is his PDF.
        media->SelectEntry(1);
        const QPoint row = media->PicView->visualItemRect(media->PicView->item(1)).center();
        QTest::mouseClick(media->PicView->viewport(), Qt::LeftButton, {}, row);
        QTest::mouseDClick(media->PicView->viewport(), Qt::LeftButton, {}, row);
        TPreviewForm *preview = PreviewForm();
        ASSERT_TRUE(preview->isVisible());
        EXPECT_TRUE(preview->windowTitle().endsWith(QStringLiteral("Hochzeit_Anna.jpg")));
        const int before = preview->TrackBar->value();
        QWidget *bigger = preview->BiggerButton;
        // The click goes to the native window and so takes the way of a real one, on which Qt
        // holds back input for windows blocked by a modal one. A click sent to the button widget
        // itself would skip that and pass even if the editor blocked the preview. The position is
        // therefore given in the coordinates of the preview window.
        QTest::mouseClick(preview->windowHandle(), Qt::LeftButton, {},
                          bigger->mapTo(preview, bigger->rect().center()));
        // One click on the button moves the slider by 4 steps from wherever it stood.
        EXPECT_EQ(preview->TrackBar->value(), before + 4);
        preview->close();
    });
}

// Messages of a drop on a media page belong to the window of the page.
TEST_F(PicturesFamilyTest, ADropOnAMediaPageOwnsItsMessages)
{
    OnKarlsMediaPage([&](TEingabeForm *e, TMediaPage *media) {
        TScriptedMessageBoxes boxes;
        const QString gone = folder.filePath(QStringLiteral("weg.jpg"));
        // The file was never written, so the drop must end in a message. It is dropped on the list
        // inside the page, as a user would do it.
        dropFiles(media->PicView, {gone});
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.LastText(), FormatLangTextStr("CouldNotFindFile", gone));
        // A message owned by another window could come up behind the modal editor, where the user
        // cannot reach it.
        EXPECT_EQ(boxes.Shown().first().owner, e);
    });
}

// The lists of relatives and associates are the tall lists with a button on each row: the
// partner page lists Karl's son surname first, hints him and goes to him by the row's button.
TEST_F(PicturesFamilyTest, RelativesListsGoToThePersonByTheRowsButton)
{
    TPerson *fritz = CurrentFamily().Database->FindPerson(QByteArrayView("@I4@"));
    ASSERT_TRUE(fritz);
    EditFromNavigator(karl, 2, [&](TEingabeForm *e) {
        for (const char *name :
             {"_IndiSiblingList", "_IndiSpouseList", "_KinderChildList", "TaufpatenList", "TrauzeugenList"})
            EXPECT_TRUE(e->findChild<TTntExtendedListBox *>(QString::fromLatin1(name))) << name;
        e->PageControlMain->setCurrentWidget(e->TSPartner);
        auto *children = qobject_cast<TTntExtendedListBox *>(e->KinderChildList);
        // With exactly one child the row's place and its button can be taken from item 0 without a
        // search.
        ASSERT_TRUE(children && children->count() == 1);
        EXPECT_EQ(children->item(0)->text(), fritz->GetPrimaryNameSurnameFirst());
        const QRect row = children->visualItemRect(children->item(0));
        const QRect button = children->GetButtonRect(row);
        // Sends a plain move, with no button held, straight to the viewport, so the hint does not
        // depend on where the real mouse pointer is.
        const auto moveTo = [children](QPoint at) {
            QMouseEvent move(QEvent::MouseMove, at, children->viewport()->mapToGlobal(at), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(children->viewport(), &move);
        };
        // The text of the row is visited before its button, so the second check shows that the
        // hint changes within one row, from the item's own tip to that of the button.
        moveTo(children->GetTextRect(row).center());
        EXPECT_TRUE(children->HintWindow()->isVisible());
        EXPECT_EQ(children->HintWindow()->text(), children->item(0)->toolTip());
        moveTo(button.center());
        EXPECT_EQ(children->HintWindow()->text(), GetLangText("RelativeGoToHint"));
        QTest::mouseClick(children->viewport(), Qt::LeftButton, {}, button.center());
        EXPECT_EQ(CurrentFamily().CurrentPerson, fritz);
    });
}

// The bars of the partner page halve their room again on a double click; the bar above the
// family's pages gives the pages their least height.
TEST_F(PicturesFamilyTest, PartnerPageBarsSetTheirPanesOnADoubleClick)
{
    EditFromNavigator(karl, 2, [&](TEingabeForm *e) {
        e->PageControlMain->setCurrentWidget(e->TSPartner);
        // The editor is made large so that the panes have room to take the sizes asked for without
        // being held back by their least sizes.
        e->resize(1200, 1600);
        QApplication::processEvents();
        struct Bar {
            const char *name;
            int pane;
            std::function<int(const TWhisperSplitter *)> wanted;
        };
        // The handle takes its own share of the room, so it is taken off before halving: a
        // splitter 605 wide with a handle of 5 gives each pane 300.
        const auto half = [](const TWhisperSplitter *s) {
            const int extent = s->orientation() == Qt::Horizontal ? s->width() : s->height();
            return (extent - s->handleWidth()) / 2;
        };
        const Bar bars[] = {
            {"LittleSpousesSplitter", 0, half},
            {"SpousePartnerChildSplitter", 0, half},
            {"SpouseFactSplitter", 1,
             [](const TWhisperSplitter *s) { return qMax(132, s->widget(1)->minimumHeight()); }},
        };
        for (const Bar &bar : bars) {
            SCOPED_TRACE(bar.name);
            auto *splitter = e->TSPartner->findChild<TWhisperSplitter *>(QString::fromLatin1(bar.name));
            ASSERT_TRUE(splitter && splitter->isVisible());
            QList<int> sizes = splitter->sizes();
            const int total = sizes[0] + sizes[1];
            // The panes start at three quarters to one, so a double click that does nothing cannot
            // pass as a halving. The second part is the remainder, which keeps the sum whole in
            // spite of the integer division: a total of 401 gives 300 and 101.
            splitter->setSizes({total * 3 / 4, total - total * 3 / 4});
            // Handle 1 lies between panes 0 and 1; handle 0 of a QSplitter is in front of the
            // first pane and always hidden.
            QSplitterHandle *handle = splitter->handle(1);
            QTest::mouseDClick(handle, Qt::LeftButton, {}, handle->rect().center());
            // Only one pane is compared for each bar. For the bar above the family's pages it is
            // the lower one, which gets at least 132 pixels, or more if the pages' own least
            // height is greater.
            EXPECT_EQ(splitter->sizes()[bar.pane], bar.wanted(splitter));
        }
    });
}
