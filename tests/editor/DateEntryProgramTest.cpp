// Dates typed into the person editor through the real main window: what is read as a date in
// each language (short month forms included), what is kept as a text and said so, and that a
// date kept as a text gives no age.
#include "EditorProgramFixture.h"
#include "EditorTestSupport.h"

#include "editor/EingabeForm.h"
#include "foundation/DateFormat.h"
#include "foundation/MessageBox.h"
#include "localisation/LangDateContext.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/ui/LanguageSwitch.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/NavigatorView.h"
#include "model/AllData.h"
#include "model/OpenFamily.h"
#include "model/PersonChain.h"

#include "common/TestSupport.h"
#include "mainwindow/ProgramTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <vector>

using editortest::WhenShown;

namespace
{
class DateEntryProgramTest : public editortest::EditorProgram
{
protected:
    void SetUp() override
    {
        EditorProgram::SetUp();
        ShowMainWindow();
        QCoreApplication::sendPostedEvents(); // the start's own language comes first
        languageBefore = LoadedConstantsLanguage();
        Settings().Allgemein.AutoRepairDates = true;
    }
    void TearDown() override
    {
        const int item = int(LanguageMenuFiles().indexOf(languageBefore));
        if (item >= 0)
            form->LanguageItemClick(item);
        ResetFamilyDateFormat();
        EditorProgram::TearDown();
    }
    /// Switches the program's language in its language menu, on a new family.
    void ChooseLanguage(const char *language)
    {
        form->ResetToNewFamily();
        const int item = int(LanguageMenuFiles().indexOf(QString::fromLatin1(language)));
        ASSERT_GE(item, 0);
        form->LanguageItemClick(item);
        ASSERT_EQ(LoadedConstantsLanguage(), QString::fromLatin1(language));
    }
    /// Opens the editor on its quick-entry page, runs `act` and leaves the editor with Escape.
    void EditBasics(TPerson *person, const std::function<void(TEingabeForm *)> &act)
    {
        EditFromNavigator(person, 1, [&act](TEingabeForm *e) {
            e->PageControlMain->setCurrentIndex(PageBasics);
            act(e);
        });
    }
    /// Types the text over the field's text as a keyboard does and leaves the field with Tab.
    static void TypeDate(QLineEdit *field, const QString &text)
    {
        field->setFocus();
        QWidget *focus = QApplication::focusWidget();
        ASSERT_EQ(focus, field);
        QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(focus, Qt::Key_Delete);
        editortest::TypeText(focus, text);
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    static QString KeptAsTextMessage(const QString &typed)
    {
        const TDateContext dates = CurrentDateContext();
        return FormatLangTextStrStr("DateKeptAsText", typed,
                                    FormatShortDate(dates.shortDateFormat, dates.dateSeparator, 1950, 3, 12));
    }
    QString languageBefore;
};

struct TTypedDate {
    const char *typed;
    const char *shown; // nullptr: kept as typed, and the user is told
};

struct TLanguageDates {
    const char *language;
    TFamilyDateFormat format;
    std::vector<TTypedDate> cases;
};

// Every form a date field reads, in both languages, typed as birth date of a person who died in
// 1950: the field shows the date read, or keeps the text and says so in the one message; a date
// kept as a text counts for no age.
TEST_F(DateEntryProgramTest, EveryTypedFormIsReadOrSaidToBeKeptAsText)
{
    const TLanguageDates languages[] = {
        {"German",
         {QChar(u'.'), QByteArrayLiteral("dd.MM.yyyy")},
         {{"05011900", "05.01.1900"},
          {"19000105", "05.01.1900"},
          {"19000000", "1900"},
          {"19000500", "05.1900"},
          {"18??", "18??"}, // a year with unknown digits counts by those it has
          {"1900", "1900"},
          {"5.1.1900", "05.01.1900"},
          {"01.1900", "01.1900"},
          {"1950-03-12", "12.03.1950"},
          {"5 JAN 1900", "05.01.1900"},
          {"ca. 5.1.1900", "ca. 05.01.1900"},
          {"um 1900", "ca. 1900"},
          {"vor 1900", "vor 1900"},
          {"1900-1910", "von 1900 bis 1910"},
          {"5. Januar 1900", "05.01.1900"},
          {"5 Jan. 1900", "05.01.1900"},
          {"März 1890", "03.1890"},
          {"Mrz 1890", "03.1890"},
          {"Mrz. 1890", "03.1890"},
          {"Okt. 1890", "10.1890"},
          {"Okt 1890", "10.1890"},
          {"Sept. 1890", "09.1890"},
          {"Sept 1890", "09.1890"},
          {"3. Mrz 1890", "03.03.1890"},
          {"ca. Okt. 1890", "ca. 10.1890"},
          {"zw. 1880 und 1885", "zw. 1880 und 1885"},
          {"zw. 1880 u. 1885", "zw. 1880 und 1885"}, // the words as German users shorten them
          {"ungef. 1880", "ca. 1880"},
          {"ber. 1880", "errechnet 1880"},
          {"3/1890", nullptr},
          {"Fürth", nullptr},
          {"31.02.1900", nullptr},
          {"31. Februar 1900", nullptr},
          {"nach dem Krieg", nullptr}}},
        {"English",
         {QChar(u'/'), QByteArrayLiteral("MM/dd/yyyy")},
         {{"01051900", "01/05/1900"},
          {"1900", "1900"},
          {"1/5/1900", "01/05/1900"},
          {"3/1890", "03/1890"},
          {"12.03.1950", "03/12/1950"},
          {"1950-03-12", "03/12/1950"},
          {"5 JAN 1900", "01/05/1900"},
          {"January 5 1900", "01/05/1900"},
          {"June 20, 1872", "06/20/1872"},
          {"abt 1860", "abt. 1860"},
          {"Sept 1890", "09/1890"},
          {"Sept. 1890", "09/1890"},
          {"Oct. 1890", "10/1890"},
          {"Sept. 20, 1890", "09/20/1890"},
          {"31 Feb 1900", nullptr},
          {"02/31/1900", nullptr},
          {"Fürth", nullptr},
          {"after the war", nullptr}}},
    };
    for (const TLanguageDates &language : languages) {
        SCOPED_TRACE(language.language);
        ChooseLanguage(language.language);
        SetFamilyDateFormat(language.format);
        TPerson *anna =
            editortest::AppendNewPerson(QStringLiteral("Anna"), QStringLiteral("Berger"), SexFemale);
        anna->GetIndiNode()->AddValueAt("DEAT", QString())->AddValueAt("DATE", QStringLiteral("1950"));
        for (const TTypedDate &c : language.cases) {
            SCOPED_TRACE(c.typed);
            const QString typed = QString::fromUtf8(c.typed);
            TScriptedMessageBoxes boxes{IDOK}; // only the word on a date kept as a text may come
            QString shown;
            EditBasics(anna, [&](TEingabeForm *e) {
                TypeDate(e->GeburtDatumEdit, typed);
                shown = e->GeburtDatumEdit->text();
            });
            if (c.shown) {
                EXPECT_EQ(shown, QString::fromUtf8(c.shown));
                EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().join(u'|').toStdString();
                EXPECT_NE(anna->GetAge(), UnknownAge);
            } else {
                EXPECT_EQ(shown, typed);
                EXPECT_EQ(boxes.Texts(), QStringList{KeptAsTextMessage(typed)});
                EXPECT_EQ(anna->GetAge(), UnknownAge) << "a date kept as a text gives no age";
            }
            EXPECT_EQ(anna->GetBirthDate(), shown);
        }
    }
}

// Born "abt 1860", died on a day February does not have: the user is told once, and the editor
// shows no age beside the name.
TEST_F(DateEntryProgramTest, ADeathDateKeptAsTextGivesNoAge)
{
    ChooseLanguage("English");
    SetFamilyDateFormat({QChar(u'/'), QByteArrayLiteral("MM/dd/yyyy")});
    TPerson *anna = editortest::AppendNewPerson(QStringLiteral("Anna"), QStringLiteral("Berger"), SexFemale);
    TScriptedMessageBoxes boxes{IDOK}; // the date kept as a text
    EditBasics(anna, [&](TEingabeForm *e) {
        TypeDate(e->GeburtDatumEdit, QStringLiteral("abt 1860"));
        TypeDate(e->TodDatumEdit, QStringLiteral("31 Feb 1900"));
    });
    EXPECT_EQ(boxes.Texts(), QStringList{KeptAsTextMessage(QStringLiteral("31 Feb 1900"))});
    EXPECT_EQ(anna->GetDeathDate(), QStringLiteral("31 Feb 1900"));
    QString hint;
    EditBasics(anna, [&](TEingabeForm *e) { hint = e->_Hint->text(); });
    // A text date the editor only shows is not told of when the user passes through its field.
    TPerson *bert = editortest::AppendNewPerson(QStringLiteral("Bert"), QStringLiteral("Berger"), SexMale);
    bert->SetDeathDate(QStringLiteral("Ostern 1900"));
    EditBasics(bert, [&](TEingabeForm *e) {
        e->TodDatumEdit->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    });
    EXPECT_EQ(hint, QString());
    EXPECT_EQ(anna->GetAge(), UnknownAge);
    EXPECT_EQ(boxes.Count(), 1);
}
} // namespace
