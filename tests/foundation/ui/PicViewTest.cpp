// The picture viewer of persons in its three modes: stepping through the pictures of one
// person and from person to person, the caption, missing files and web addresses, opening the
// shown file and choosing a person.
#include "foundation/ui/PicView.h"

#include "foundation/ColorUtils.h"
#include "foundation/FileHelpers.h"
#include "foundation/ui/ExtendedImage.h"
#include "foundation/ui/MediaDisplay.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include "common/MediaFixtures.h"
#include "common/QtPrinters.h"
#include "common/TestSupport.h"

using namespace wzhtest;

namespace
{

struct FakeMedia {
    QString path;
    QString title;
};

// A person as the viewer sees it: a name and media links, pictures told by their extension.
struct FakePerson {
    QString name;
    QList<FakeMedia> media;

    // Maps picture numbers to media indices: the n-th element is the position of the n-th picture
    // in media. For c0.png, c.mp3, c1.png the result is {0, 2}. Only the path is judged, so a
    // missing file or a web address with a picture extension counts as well.
    QList<int> pictures() const
    {
        QList<int> result;
        for (int i = 0; i < media.size(); ++i) {
            if (IsPictureFile(media[i].path))
                result << i;
        }
        return result;
    }
};

// Passes a fake off as the opaque person pointer that the viewer handles. The result may be
// stored, compared and handed back, but not dereferenced as a TPerson; the services cast it back
// with fake.
TPerson *asPerson(FakePerson &person)
{
    return reinterpret_cast<TPerson *>(&person);
}
// Undoes asPerson and is valid only for pointers that came from it. Null is not allowed, so
// callers with an optional person check first.
FakePerson &fake(TPerson *person)
{
    return *reinterpret_cast<FakePerson *>(person);
}

// Puts the viewer on fake persons by replacing the process-wide services, settings, language texts
// and open handler. Since these are shared by the whole test program, TearDown has to reset them.
class PicViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder has to be set before the constants are loaded from it. The German texts
        // matter because the expected captions contain "von".
        SetLangFileFolder(sourceDir() + QStringLiteral("/data"));
        LoadLangConstants(QStringLiteral("German"));
        Settings() = TSettings();
        TPicViewServices &s = PicViewServices();
        // Starts from default services, so nothing an earlier test installed remains in a member
        // that is not assigned below.
        s = TPicViewServices();
        s.countPictures = [](TPerson *p) { return int(fake(p).pictures().size()); };
        // Returns -1 for a picture number out of range. For person C, picture 1 gives media index
        // 2, as the song in between is skipped.
        s.pictureMediaIndex = [](TPerson *p, int n) { return fake(p).pictures().value(n, -1); };
        // QList::value returns a default entry for an index out of range, so the -1 from
        // pictureMediaIndex leads to an empty path and not to a failed access.
        s.mediaFilePath = [](TPerson *p, int m) { return fake(p).media.value(m).path; };
        s.mediaTitle = [](TPerson *p, int m) { return fake(p).media.value(m).title; };
        s.mediaFileName = [](TPerson *p, int m) { return ExtractNamePart(fake(p).media.value(m).path); };
        s.fullNameSurnameFirst = [](TPerson *p) { return fake(p).name; };
        s.currentPerson = [this] { return current; };
        s.setCurrentPerson = [this](TPerson *p) { current = p; };
        s.editorPictureCount = [this] { return current ? int(fake(current).pictures().size()) : 0; };
        // Records the path instead of starting a program, so tests can check what would have been
        // opened.
        SetMediaOpenHandler([this](const QString &p) {
            opened << p;
            return true;
        });
    }
    void TearDown() override
    {
        // The installed functions capture this fixture, so they must be gone before it is
        // destroyed.
        PicViewServices() = TPicViewServices();
        SetMediaOpenHandler({});
        SetLangFileFolder(QString());
        ClearLangConstants();
    }

    QString picture(const QString &name)
    {
        const QString path = dir.filePath(name);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and so can't be
        // used in a function that returns one.
        EXPECT_TRUE(writePicture(path, twoHalvesImage(120, 80), "png"));
        return path;
    }
    // The enabled state of first, previous, next and last.
    static QString buttons(const TPicViewForm &form)
    {
        QString s;
        for (const TTntExtendedImage *b :
             {form.SBtnZZZurueck, form.SBtnZurueck, form.SBtnVor, form.SBtnVVVor})
            s += b->isEnabled() ? u'+' : u'-';
        return s;
    }

    QTemporaryDir dir;
    TPerson *current = nullptr;
    QStringList opened;
};

} // namespace

TEST_F(PicViewTest, OnlyPicturesCountAndTheCaptionNamesThem)
{
    // The letter is media entry 0 but no picture, so picture 0 is media entry 1 and the caption
    // counts "1 von 1".
    FakePerson anna{"Berg, Anna", {{dir.filePath("Brief.pdf"), "Brief"}, {picture("Foto.png"), "Hochzeit"}}};
    ASSERT_TRUE(writePdf(anna.media[0].path));
    TPicViewForm form;
    form.AddPerson("Anna Berg", asPerson(anna));
    form.SetPersonListMode(true);
    form.PictureIndex = 0;
    form.show();
    // The name comes from the fullNameSurnameFirst service, not from the text given to AddPerson;
    // title and file name of the picture follow.
    EXPECT_EQ(form.windowTitle(), "Berg, Anna [1 von 1] - Hochzeit [Foto.png]");
    EXPECT_EQ(buttons(form), "----");
    EXPECT_FALSE(form.BigPicture->GetPicture().isNull());
    EXPECT_TRUE(form.PicturePanel->text().isEmpty());
    form.BigPictureClick();
    EXPECT_EQ(opened, QStringList{anna.media[1].path}); // the picture, not the letter
}

TEST_F(PicViewTest, SteppingFromPersonToPerson)
{
    FakePerson a{"A", {{picture("a0.png"), "a0"}, {picture("a1.png"), "a1"}}};
    FakePerson b{"B", {{picture("b0.png"), "b0"}}};
    FakePerson c{"C",
                 {{picture("c0.png"), "c0"}, {dir.filePath("c.mp3"), "Lied"}, {picture("c1.png"), "c1"}}};
    TPicViewForm form;
    form.AddPerson("A", asPerson(a));
    form.AddPerson("B", asPerson(b));
    form.AddPerson("C", asPerson(c));
    form.SetPersonListMode(true);
    form.PictureIndex = 0;
    form.show();

    // Person and picture number in one string, such as "B0". PictureIndex counts pictures only, so
    // c1.png is "C1" although its media index is 2.
    const auto at = [&] { return fake(form.ViewPerson).name + QString::number(form.PictureIndex); };
    EXPECT_EQ(at(), "A0");
    EXPECT_EQ(buttons(form), "--++");
    // Each row starts where the previous one ended, so the order is part of the test. Stepping
    // forward passes from A1 to B0 and stays at C1 at the end; stepping back from B0 reaches A1,
    // the last picture of the person before, not the first. The outer buttons jump across persons
    // to C1 and A0.
    const struct {
        void (TPicViewForm::*step)();
        const char *where, *buttons;
    } steps[] = {
        {&TPicViewForm::SBtnVorClick, "A1", "++++"},     {&TPicViewForm::SBtnVorClick, "B0", "++++"},
        {&TPicViewForm::SBtnVorClick, "C0", "++++"},     {&TPicViewForm::SBtnVorClick, "C1", "++--"},
        {&TPicViewForm::SBtnVorClick, "C1", "++--"},     {&TPicViewForm::SBtnZurueckClick, "C0", "++++"},
        {&TPicViewForm::SBtnZurueckClick, "B0", "++++"}, {&TPicViewForm::SBtnZurueckClick, "A1", "++++"},
        {&TPicViewForm::SBtnVVVorClick, "C1", "++--"},   {&TPicViewForm::SBtnZZZurueckClick, "A0", "--++"},
    };
    for (const auto &s : steps) {
        (form.*s.step)();
        EXPECT_EQ(at(), s.where);
        EXPECT_EQ(buttons(form), s.buttons) << s.where;
    }
    EXPECT_EQ(form.windowTitle(), "A [1 von 2] - a0 [a0.png]");

    // A click in the list shows that person's first picture; "go to" chooses the person.
    form.PersList->setCurrentRow(1);
    // The handler is called directly because selecting the row by code is not a click.
    form.PersListClick();
    EXPECT_EQ(at(), "B0");
    form.GoButtonClick();
    EXPECT_EQ(current, asPerson(b));
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(PicViewTest, EditorModeShowsTheCurrentPerson)
{
    // Neither a person list nor a single file is set, so the viewer takes its person from the
    // currentPerson service.
    FakePerson p{"P", {{picture("p0.png"), ""}, {picture("p1.png"), ""}, {picture("p2.png"), ""}}};
    current = asPerson(p);
    TPicViewForm form;
    form.setWindowTitle("Bilder");
    form.show();
    EXPECT_EQ(form.ViewPerson, asPerson(p));
    EXPECT_EQ(form.PictureIndex, 0);
    form.SBtnVVVorClick();
    EXPECT_EQ(form.PictureIndex, 2);
    EXPECT_EQ(buttons(form), "++--");
    form.SBtnZurueckClick();
    EXPECT_EQ(form.PictureIndex, 1);
    EXPECT_EQ(form.windowTitle(), "Bilder"); // the editor's caption stays
    form.SBtnCancelClick();
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST_F(PicViewTest, SingleFilesMissingFilesAndWebAddresses)
{
    const QString single = picture("ort.png");
    TPicViewForm form;
    form.SingleFile = single;
    form.show();
    // A single file belongs to no person, so there is no picture number, and the caption is the
    // plain path.
    EXPECT_EQ(form.PictureIndex, -1);
    EXPECT_EQ(form.windowTitle(), single);
    EXPECT_FALSE(form.BottomPanel->isVisible());
    form.BigPictureClick();
    EXPECT_EQ(opened, QStringList{single});
    // Closing clears SingleFile; without that the second half of the test, which reuses this form
    // for the current person, would show the old file again.
    form.reject();
    EXPECT_TRUE(form.SingleFile.isEmpty()); // each caller sets its mode anew

    // weg.jpg is never written to disk. It still counts as a picture by its extension, so the
    // viewer has to show a notice in its place.
    FakePerson p{"P", {{dir.filePath("weg.jpg"), "weg"}, {"https://example.org/bild.jpg", "Netz"}}};
    current = asPerson(p);
    form.show();
    EXPECT_EQ(form.PicturePanel->text(), GetLangText("PicNotFound"));
    EXPECT_EQ(form.PicturePanel->palette().color(QPalette::Window), WinColorToQColor(clSilver));
    EXPECT_TRUE(form.BigPicture->GetPicture().isNull());
    form.BigPictureClick();
    // The one entry is the single file opened earlier; a click on the missing picture must not add
    // another.
    EXPECT_EQ(opened.size(), 1); // nothing to open

    form.SBtnVorClick();
    EXPECT_TRUE(form.PicturePanel->text().isEmpty());
    // The panel must lose the silver colour of the notice when the next picture is shown.
    EXPECT_EQ(form.PicturePanel->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_FALSE(form.BigPicture->GetPicture().isNull()); // the address with the browser's icon
    form.BigPictureClick();
    EXPECT_EQ(opened.last(), "https://example.org/bild.jpg");
}
