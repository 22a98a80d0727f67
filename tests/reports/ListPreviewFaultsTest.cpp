// Lists through the real main window where a path used to show more than asked or report a
// failure as something else: the task list's person headings with the default settings, a
// printer that fails, the completeness table within its page, every list kind as a LaTeX file
// that pdflatex compiles, an HTML list under the name the user typed, and the name and place
// lists' UTF-8 signature.
#include "foundation/IniValues.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/FileDialogs.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/PrinterHook.h"
#include "mainwindow/ProgramFamily.h"
#include "model/AllData.h"
#include "model/OpenFamily.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "platform/ReferenceDevice.h"
#include "reports/HTMLOptionenForm.h"
#include "reports/ListCommands.h"
#include "reports/ListDispatch.h"
#include "reports/ListDruckForm.h"
#include "reports/ListPagePrinter.h"
#include "reports/ListPreview.h"
#include "reports/PagePrinter.h"
#include "reports/PersonenAuswahlForm2.h"
#include "reports/PrintDialogForm.h"
#include "reports/PrinterCommands.h"
#include "reports/PrinterSelectForm.h"

#include "common/ModalWindows.h"
#include "common/TestSupport.h"
#include "mainwindow/ProgramTestSupport.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace
{

const char *const kTaskFamily = "0 HEAD\n1 CHAR UTF-8\n"
                                "0 @I1@ INDI\n1 NAME Hans /Meier/\n1 SEX M\n1 BIRT\n2 DATE 1901\n2 PLAC Ulm\n"
                                "1 OCCU Bäcker\n1 _TODO\n2 DESC Taufe suchen\n2 STAT open\n"
                                "0 @I2@ INDI\n1 NAME Eva /Adler/\n1 SEX F\n1 DEAT\n2 DATE 1970\n"
                                "1 _TODO\n2 DESC Grab finden\n1 _TODO\n2 DESC Testament lesen\n"
                                "0 TRLR\n";

QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class ListPreviewFaultsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedDirectory = PrinterDirectory();
        PrinterDirectory().installed = [] { return QStringList(); };
        PrinterDirectory().systemDefault = [] { return QString(); };
        WriteIniString("Druck", "Drucker", BuiltInPdfPrinterName().toUtf8());
        kept = Settings().Druck;
        InstallQuietProgram();
        InstallPrinterCommands();
        InstallListCommands();
        SetListPersonChoice([this](const QString &, int, bool &cancelled) {
            cancelled = chosen == nullptr;
            return chosen;
        });
        form = std::make_unique<TMainForm>();
        form->SetStartArguments({QStringLiteral("wurzelhain")});
        form->show();
        form->FormShow();
        form->TippTimer->stop();
    }
    void TearDown() override
    {
        PreviewPagePrinter().SetTargetPrinter(nullptr);
        form.reset();
        SetListPersonChoice(nullptr);
        ReleaseListCommands();
        ReleaseQuietProgram();
        PrinterHooks().ensurePrinter = nullptr;
        SetListPagePrinter(nullptr);
        PrinterDirectory() = savedDirectory;
        WriteIniString("Druck", "Drucker", QByteArray());
        SetProgramPrinterName(QString());
        Settings().Druck = kept;
    }

    bool open(const QString &path)
    {
        TScriptedMessageBoxes boxes{IDYES, IDNO};
        if (!form->OpenFileByName(path))
            return false;
        chosen = CurrentFamily().CurrentPerson;
        form->UpdateMenuStates();
        return true;
    }
    bool openLines(const char *gedcom)
    {
        const QString path = dir.filePath(QStringLiteral("fixture.ged"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(gedcom) < 0)
            return false;
        file.close();
        return open(path);
    }

    /// Erstellen > Liste > the kind, its dialog answered with OK; the check list of the
    /// personal sheets, when it comes, with every person ticked.
    void runList(int kind)
    {
        QTimer::singleShot(0, form.get(), [kind] {
            TListDruckForm &dialog = ListDruckForm();
            ASSERT_TRUE(dialog.isVisible());
            dialog.NaviList->setCurrentRow(kind);
            dialog.OK->click();
        });
        if (kind == 4)
            wzhtest::OnceShown<TPersonenAuswahlForm2>(
                [](TPersonenAuswahlForm2 *choice) { choice->OK->click(); });
        form->Menu("Erstellen1")->actions()[kind]->trigger();
    }

    /// The preview's "Speichern" entry into `path`; the offer to open the file is declined.
    /// The messages shown are in `boxes`.
    void saveShown(const char *entry, const QString &path, TScriptedMessageBoxes &boxes)
    {
        TScriptedFileDialogs dialogs{path};
        boxes.Answer(IDNO);
        QMenu *menu = preview().SavePopupMenu;
        emit menu->aboutToShow();
        menu->findChild<QAction *>(QString::fromLatin1(entry))->trigger();
    }

    TListPreview &preview() { return *ListPreviewOf(*form); }

    std::unique_ptr<TMainForm> form;
    TPerson *chosen = nullptr;
    TPrinterDirectory savedDirectory;
    TPrintSettings kept;
    QTemporaryDir dir;
};

// With the default settings (the whole data text in the lists) the task list heads each person's
// tasks with the person's name only, as a heading.
TEST_F(ListPreviewFaultsTest, TaskListHeadingsAreTheNamesWithTheDefaultSettings)
{
    ASSERT_TRUE(openLines(kTaskFamily));
    Settings().Druck.PrintAllData3 = true;
    Settings().Druck.TLSort = 2; // by person
    runList(8);
    ASSERT_TRUE(preview().IsShowing());
    const QString saved = dir.filePath(QStringLiteral("tasks.txt"));
    TScriptedMessageBoxes boxes;
    saveShown("FileFormat3", saved, boxes);
    const QStringList lines = readText(saved).split(QStringLiteral("\r\n"));
    ASSERT_GT(lines.size(), 4) << readText(saved).toStdString();
    EXPECT_EQ(lines.filter(QStringLiteral("Adler")), QStringList{QStringLiteral("Adler, Eva")})
        << readText(saved).toStdString();
    EXPECT_EQ(lines.filter(QStringLiteral("Meier")), QStringList{QStringLiteral("Meier, Hans")})
        << readText(saved).toStdString();
    EXPECT_FALSE(readText(saved).contains(QStringLiteral("Bäcker")));
    EXPECT_FALSE(readText(saved).contains(QStringLiteral("1970")));
}

// A printer that cannot start printing is named in a message that says printing failed; it is
// not reported as a cancelled print.
TEST_F(ListPreviewFaultsTest, APrinterThatFailsIsToldAsAFailureWithItsReason)
{
    ASSERT_TRUE(openLines(kTaskFamily));
    runList(6);
    ASSERT_TRUE(preview().IsShowing());
    QPrinter broken(QPrinter::HighResolution);
    broken.setOutputFormat(QPrinter::PdfFormat);
    const QString nowhere = dir.filePath(QStringLiteral("no such folder/list.pdf"));
    broken.setOutputFileName(nowhere);
    PreviewPagePrinter().SetTargetPrinter(&broken);
    QTimer::singleShot(0, form.get(), [] {
        TPrintDialogForm &dialog = PrintDialogForm();
        ASSERT_TRUE(dialog.isVisible());
        dialog.OK->click();
    });
    TScriptedMessageBoxes boxes{IDOK};
    preview().TBPPPrint->trigger();
    ASSERT_EQ(boxes.Count(), 1) << boxes.Texts().join(u'|').toStdString();
    EXPECT_EQ(boxes.LastText(),
              FormatLangTextStr("PrintingFailed", FormatLangTextStr("PrinterNotStarted", nowhere)));
    EXPECT_NE(boxes.LastText(), GetLangText("PrintingCancelled"));
}

// The completeness table of a person with many generations stays within its page: in the page's
// text every row keeps its cells on one line, the percentage last, and no header word is split.
TEST_F(ListPreviewFaultsTest, TheCompletenessTableFitsItsPage)
{
    if (!QFile::exists(wzhtest::Royal92()))
        GTEST_SKIP() << "no public GEDCOM samples";
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    ASSERT_TRUE(open(wzhtest::Royal92()));
    chosen = CurrentFamily().Database->FindPerson(QByteArrayView("@I1@"));
    ASSERT_TRUE(chosen);
    Settings().Druck.VAPersonenSumme = true;
    Settings().Druck.VADoppelte = true;
    runList(12);
    ASSERT_TRUE(preview().IsShowing());
    const QString pdf = dir.filePath(QStringLiteral("table.pdf"));
    TScriptedMessageBoxes boxes;
    saveShown("PDFItem", pdf, boxes);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QStringList lines = QString::fromUtf8(text.readAllStandardOutput()).split(u'\n');
    const QStringList header = lines.filter(GetLangText("Generation"));
    ASSERT_EQ(header.size(), 1) << lines.join(u'\n').toStdString();
    for (const char *key : {"Persons", "Possible", "Existing", "Double", "Completeness"})
        EXPECT_TRUE(header[0].contains(GetLangText(key))) << key << ": " << header[0].toStdString();
    // Generation rows: a number first, the percentage at the end of the same line.
    const QRegularExpression row(QStringLiteral("^\\s*(\\d+)\\s+\\S.*%\\s*$"));
    int rows = 0;
    for (const QString &line : lines)
        rows += row.match(line).hasMatch() ? 1 : 0;
    EXPECT_GT(rows, 10) << lines.join(u'\n').toStdString();
    for (const QString &line : lines)
        EXPECT_FALSE(line.trimmed().startsWith(u'%') ||
                     QRegularExpression(QStringLiteral("^\\s*[\\d.,]+\\s*%\\s*$")).match(line).hasMatch())
            << "a percentage on a line of its own: " << line.toStdString();
}

// Every list kind saved from the preview as a LaTeX file compiles with pdflatex without an error,
// also with names in Icelandic letters (ð, þ).
TEST_F(ListPreviewFaultsTest, EveryListKindAsLatexCompilesWithPdflatex)
{
    const QString queen = wzhtest::gedcomDir() + QStringLiteral("/large/Queen.ged");
    if (!QFile::exists(queen))
        GTEST_SKIP() << "no public GEDCOM samples";
    if (QStandardPaths::findExecutable(QStringLiteral("pdflatex")).isEmpty())
        GTEST_SKIP() << "pdflatex is not installed";
    ASSERT_TRUE(open(queen));
    // The start person of the lists that need one: the bearer of "Hlöðvir" when the file has one.
    for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext())
        if (p->GetFullNameSurnameFirst().contains(QStringLiteral("ð")))
            chosen = p;
    ASSERT_TRUE(chosen);
    for (int kind = 0; kind < ListPageCount; ++kind) {
        SCOPED_TRACE(kind);
        TScriptedMessageBoxes boxes;
        runList(kind);
        if (!preview().IsShowing())
            continue; // an empty register: nothing to save
        const QString tex = dir.filePath(QStringLiteral("list%1.tex").arg(kind));
        TScriptedMessageBoxes saving;
        saveShown("FileFormat6", tex, saving);
        preview().PPCloseClick();
        ASSERT_TRUE(QFile::exists(tex)) << saving.Texts().join(u'|').toStdString();
        QProcess latex;
        latex.setWorkingDirectory(dir.path());
        latex.start(QStringLiteral("pdflatex"),
                    {QStringLiteral("-interaction=nonstopmode"), QStringLiteral("-halt-on-error"), tex});
        ASSERT_TRUE(latex.waitForFinished(120000));
        const QString log = QString::fromUtf8(latex.readAllStandardOutput());
        const QStringList errors = log.split(u'\n').filter(QRegularExpression(QStringLiteral("^!")));
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
        EXPECT_EQ(latex.exitCode(), 0) << log.right(1500).toStdString();
    }
}

// A line of a LaTeX list that starts with "*" (every birth) or "[" after a line break keeps that
// character in the PDF: LaTeX would take "\\*" for its starred line break and "\\[" for the
// break's optional space. The ancestor list and the family list, saved from the preview.
TEST_F(ListPreviewFaultsTest, BirthMarksAndBracketsAfterALatexLineBreakReachThePdf)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdflatex")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdflatex or pdftotext is not installed";
    ASSERT_TRUE(openLines("0 HEAD\n1 CHAR UTF-8\n"
                          "0 @I1@ INDI\n1 NAME Karl /Stern/\n1 SEX M\n1 BIRT\n2 DATE 23 SEP 1913\n2 PLAC Hamburg\n"
                          "1 NOTE Erste Zeile\n2 CONT [unsicher] zweite Zeile\n1 FAMC @F1@\n"
                          "0 @I2@ INDI\n1 NAME Otto /Stern/\n1 SEX M\n1 BIRT\n2 DATE 2 MAY 1880\n2 PLAC Altona\n"
                          "1 FAMS @F1@\n"
                          "0 @I3@ INDI\n1 NAME Anna /Kreuz/\n1 SEX F\n1 BIRT\n2 DATE 7 JUL 1885\n2 PLAC Bremen\n"
                          "1 FAMS @F1@\n"
                          "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I3@\n1 MARR\n2 DATE 1910\n1 CHIL @I1@\n0 TRLR\n"));
    const struct {
        int kind;
        const char *person;
    } lists[] = {{0, "@I1@"}, {2, "@I2@"}};
    for (const auto &list : lists) {
        SCOPED_TRACE(list.kind);
        chosen = CurrentFamily().Database->FindPerson(QByteArrayView(list.person));
        runList(list.kind);
        ASSERT_TRUE(preview().IsShowing());
        const QString name = QStringLiteral("stars%1").arg(list.kind);
        const QString tex = dir.filePath(name + QStringLiteral(".tex"));
        {
            TScriptedMessageBoxes boxes;
            saveShown("FileFormat6", tex, boxes);
        }
        preview().PPCloseClick();
        const QString source = readText(tex);
        ASSERT_TRUE(source.contains(QStringLiteral("Hamburg"))) << source.toStdString();
        QProcess latex;
        latex.setWorkingDirectory(dir.path());
        latex.start(QStringLiteral("pdflatex"),
                    {QStringLiteral("-interaction=nonstopmode"), QStringLiteral("-halt-on-error"), tex});
        ASSERT_TRUE(latex.waitForFinished(120000));
        ASSERT_EQ(latex.exitCode(), 0) << QString::fromUtf8(latex.readAllStandardOutput()).right(1500).toStdString();
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {dir.filePath(name + QStringLiteral(".pdf")), QStringLiteral("-")});
        ASSERT_TRUE(text.waitForFinished(30000));
        const QString shown = QString::fromUtf8(text.readAllStandardOutput());
        // Every birth the LaTeX source marks at a line's start keeps its mark in the PDF.
        const QRegularExpression birthLine(QStringLiteral("^\\* "), QRegularExpression::MultilineOption);
        const QString body = source.mid(source.indexOf(QStringLiteral("\\begin{document}")));
        const qsizetype births =
            body.count(QRegularExpression(QStringLiteral("^(\\{\\})?\\* "), QRegularExpression::MultilineOption));
        EXPECT_GE(births, 3) << body.toStdString();
        EXPECT_EQ(shown.count(birthLine), births) << shown.toStdString() << "\n---\n" << body.toStdString();
        for (const char *place : {"Hamburg", "Altona", "Bremen"}) {
            if (source.contains(QString::fromLatin1(place)))
                EXPECT_TRUE(shown.contains(QRegularExpression(QStringLiteral("\\*\\s*") + QString::fromLatin1(place))))
                    << place << " in " << shown.toStdString();
        }
        if (source.contains(QStringLiteral("[unsicher]")))
            EXPECT_TRUE(shown.contains(QStringLiteral("[unsicher] zweite Zeile"))) << shown.toStdString();
    }
}

// A Greek surname in a list saved as LaTeX is written in Greek text letters, so it keeps the bold
// of the surname (math letters would come out italic and light); pdflatex sets it in the bold
// Greek font where TeX has the textalpha package.
TEST_F(ListPreviewFaultsTest, GreekAndCyrillicSurnamesInALatexListKeepTheirLettersAndBold)
{
    ASSERT_TRUE(openLines("0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Νίκος /Παπαδόπουλος/\n1 SEX M\n"
                          "1 BIRT\n2 DATE 1901\n2 PLAC Αθήνα\n1 FAMC @F1@\n"
                          "0 @I2@ INDI\n1 NAME Иван /Петров/\n1 SEX M\n1 BIRT\n2 DATE 1870\n2 PLAC Москва\n"
                          "1 FAMS @F1@\n0 @F1@ FAM\n1 HUSB @I2@\n1 CHIL @I1@\n0 TRLR\n"));
    chosen = CurrentFamily().Database->FindPerson(QByteArrayView("@I1@"));
    runList(0);
    ASSERT_TRUE(preview().IsShowing());
    const QString tex = dir.filePath(QStringLiteral("greek.tex"));
    {
        TScriptedMessageBoxes boxes;
        saveShown("FileFormat6", tex, boxes);
    }
    preview().PPCloseClick();
    QFile file(tex);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray source = file.readAll();
    const QByteArray surname =
        "\\textPi\\textalpha\\textpi\\textalpha\\textdelta\\acctonos\\textomicron\\textpi"
        "\\textomicron\\textupsilon\\textlambda\\textomicron\\textfinalsigma";
    const QByteArray body = source.mid(source.indexOf("\\begin{document}"));
    EXPECT_TRUE(body.contains("{\\bf" + surname + '}')) << body.toStdString();
    EXPECT_FALSE(body.contains('$')) << "no Greek letter in math mode: " << body.toStdString();
    EXPECT_TRUE(body.contains("{\\bf{\\wzhcyr\\CYRP\\cyre\\cyrt\\cyrr\\cyro\\cyrv}}")) << body.toStdString();
    if (QStandardPaths::findExecutable(QStringLiteral("pdflatex")).isEmpty())
        return wzhtest::NoteUnchecked("pdflatex is not installed: the Greek list was not set");
    QProcess latex;
    latex.setWorkingDirectory(dir.path());
    latex.start(QStringLiteral("pdflatex"),
                {QStringLiteral("-interaction=nonstopmode"), QStringLiteral("-halt-on-error"), tex});
    ASSERT_TRUE(latex.waitForFinished(120000));
    const QString log = QString::fromUtf8(latex.readAllStandardOutput());
    ASSERT_EQ(latex.exitCode(), 0) << log.right(1500).toStdString();
    // Both scripts come back from the PDF (Greek accents built from parts come back apart).
    if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        QProcess text;
        text.start(QStringLiteral("pdftotext"),
                   {dir.filePath(QStringLiteral("greek.pdf")), QStringLiteral("-")});
        ASSERT_TRUE(text.waitForFinished(30000));
        const QString shown = QString::fromUtf8(text.readAllStandardOutput());
        for (const char *name : {"Παπαδ", "πουλος", "Петров", "Иван", "Москва"})
            EXPECT_TRUE(shown.contains(QString::fromUtf8(name))) << name << " in " << shown.toStdString();
    }
    QProcess kpsewhich;
    kpsewhich.start(QStringLiteral("kpsewhich"), {QStringLiteral("textalpha.sty")});
    kpsewhich.waitForFinished(30000);
    if (kpsewhich.readAllStandardOutput().trimmed().isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdffonts")).isEmpty())
        return wzhtest::NoteUnchecked("textalpha or pdffonts missing: the Greek font was not checked");
    QProcess fonts;
    fonts.start(QStringLiteral("pdffonts"), {dir.filePath(QStringLiteral("greek.pdf"))});
    ASSERT_TRUE(fonts.waitForFinished(30000));
    // The Greek fonts of TeX: grmn the normal weight, grxn the bold one.
    EXPECT_TRUE(fonts.readAllStandardOutput().contains("+grxn")) << "no bold Greek font in the PDF";
}

// A list saved as "anc.html" keeps that name; the name and place lists as text files begin with
// the UTF-8 signature as the event list does.
TEST_F(ListPreviewFaultsTest, ListFilesKeepTheTypedNameAndTheTextSignature)
{
    ASSERT_TRUE(openLines(kTaskFamily));
    chosen = CurrentFamily().Database->FindPerson(QByteArrayView("@I1@"));
    runList(0);
    ASSERT_TRUE(preview().IsShowing());
    const QString html = dir.filePath(QStringLiteral("anc.html"));
    {
        wzhtest::OnceShown<THTMLOptionenForm>([](THTMLOptionenForm *options) { options->OK->click(); });
        TScriptedMessageBoxes boxes;
        saveShown("FileFormat4", html, boxes);
    }
    EXPECT_TRUE(QFile::exists(html));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("anc.htm"))));
    preview().PPCloseClick();
    for (const int kind : {5, 6}) {
        SCOPED_TRACE(kind);
        runList(kind);
        ASSERT_TRUE(preview().IsShowing());
        const QString text = dir.filePath(QStringLiteral("list%1.txt").arg(kind));
        TScriptedMessageBoxes boxes;
        saveShown("FileFormat3", text, boxes);
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().startsWith("\xEF\xBB\xBF"));
        preview().PPCloseClick();
    }
}

} // namespace
