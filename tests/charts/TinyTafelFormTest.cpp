// The Tiny Tafel researcher dialog: what it accepts and refuses, how it hands the texts to the
// export, where the texts come from first, and that they last only as long as the open family.
#include "charts/TinyTafelForm.h"
#include "mainwindow/ProgramFamily.h"

#include "fileformats/FileFormats.h"
#include "fileformats/TinyTafelFile.h"
#include "foundation/MessageBox.h"
#include "localisation/FormTexts.h"
#include "localisation/LangTexts.h"
#include "localisation/ui/FormTranslation.h"
#include "model/AllData.h"
#include "model/OpenFileState.h"
#include "platform/IniFile.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace
{

class TinyTafelFormTest : public ::testing::Test
{
protected:
    TinyTafelFormTest()
    {
        AttachDatabase(CurrentFamily(), &db);
        CurrentFamily().TinyTafelHeader = {};
        m_previousBoxes = SetMessageBoxHandler([this](const TMessageBoxRequest &request) {
            boxes << request.text;
            boxFlags << request.flags;
            return IDOK;
        });
        m_previousDialog = SetTinyTafelResearcherDialog({});
        InstallTinyTafelResearcherDialog();
    }
    ~TinyTafelFormTest() override
    {
        SetTinyTafelResearcherDialog(m_previousDialog);
        SetMessageBoxHandler(m_previousBoxes);
        CloseFamilyData(CurrentFamily());
        AttachDatabase(CurrentFamily(), nullptr);
    }

    static QByteArray readBytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TProgramDatabase db;
    QTemporaryDir dir;
    QStringList boxes;
    QList<int> boxFlags;

private:
    TMessageBoxHandler m_previousBoxes;
    TTinyTafelResearcherDialog m_previousDialog;
};

TEST_F(TinyTafelFormTest, OkAcceptsANameWithAnAddressOrATelephoneNumber)
{
    const struct {
        const char *name, *address, *phone;
        const char *refusal; // language key of the message, null when accepted
        const char *focus;   // the field that gets the focus after a refusal
    } cases[] = {
        {"", "Weg 1", "030 123", "MustEnterName", "TTName"},
        {"", "", "", "MustEnterName", "TTName"},
        {"Anna", "", "", "MustEnterAdressOrTelephone", "TTAdresse"},
        {"Anna", "Weg 1", "", nullptr, nullptr},
        {"Anna", "", "030 123", nullptr, nullptr},
        {"   ", "", "030 123", nullptr, nullptr}, // texts are not trimmed
        {"Anna", "\n", "", nullptr, nullptr},     // one empty address line is a line
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + "|" + c.address + "|" + c.phone);
        CurrentFamily().TinyTafelResearcherName() = QStringLiteral("before");
        CurrentFamily().TinyTafelResearcherAddress() = QStringLiteral("Alte Str. 2\r\n");
        CurrentFamily().TinyTafelResearcherPhone() = QStringLiteral("000");
        boxes.clear();
        boxFlags.clear();
        TTinyTafelForm form;
        form.show();
        form.TTName->setText(QString::fromUtf8(c.name));
        form.TTAdresse->setPlainText(QString::fromUtf8(c.address));
        form.TTTelefon->setText(QString::fromUtf8(c.phone));
        form.OKClick();
        if (c.refusal) {
            EXPECT_EQ(boxes, QStringList{GetLangText(c.refusal)});
            EXPECT_EQ(boxFlags, QList<int>{MB_OK | MB_ICONEXCLAMATION});
            EXPECT_TRUE(form.isVisible());
            EXPECT_EQ(form.focusWidget()->objectName(), QLatin1String(c.focus));
            EXPECT_EQ(CurrentFamily().TinyTafelResearcherName(), QStringLiteral("before"));
            EXPECT_EQ(CurrentFamily().TinyTafelResearcherAddress(), QStringLiteral("Alte Str. 2\r\n"));
            EXPECT_EQ(CurrentFamily().TinyTafelResearcherPhone(), QStringLiteral("000"));
        } else {
            EXPECT_TRUE(boxes.isEmpty());
            EXPECT_FALSE(form.isVisible());
            EXPECT_EQ(form.result(), QDialog::Accepted);
            EXPECT_EQ(CurrentFamily().TinyTafelResearcherName(), QString::fromUtf8(c.name));
            EXPECT_EQ(CurrentFamily().TinyTafelResearcherPhone(), QString::fromUtf8(c.phone));
        }
    }
}

TEST_F(TinyTafelFormTest, AddressLinesEndInCrLfAndCancelKeepsTheTexts)
{
    CurrentFamily().TinyTafelResearcherName() = QStringLiteral("Jörg Sucher");
    CurrentFamily().TinyTafelResearcherAddress() = QStringLiteral("Hauptstr. 1\r\n12345 Dorf\r\n");
    {
        TTinyTafelForm form;
        form.show();
        // Shown as two lines, the name focused.
        EXPECT_EQ(form.TTName->text(), QStringLiteral("Jörg Sucher"));
        EXPECT_EQ(form.TTAdresse->toPlainText(), QStringLiteral("Hauptstr. 1\n12345 Dorf\n"));
        EXPECT_EQ(form.focusWidget(), form.TTName);
        form.TTAdresse->setPlainText(QStringLiteral("Weg 3\nOrt"));
        form.OK->click();
        EXPECT_EQ(CurrentFamily().TinyTafelResearcherAddress(), QStringLiteral("Weg 3\r\nOrt\r\n"));
    }
    {
        TTinyTafelForm form;
        form.show();
        EXPECT_EQ(form.TTAdresse->toPlainText(), QStringLiteral("Weg 3\nOrt\n"));
        form.TTName->setText(QStringLiteral("Someone else"));
        form.TTTelefon->setText(QStringLiteral("555"));
        form.Abbruch->click();
        EXPECT_EQ(form.result(), QDialog::Rejected);
    }
    EXPECT_EQ(CurrentFamily().TinyTafelResearcherName(), QStringLiteral("Jörg Sucher"));
    EXPECT_EQ(CurrentFamily().TinyTafelResearcherAddress(), QStringLiteral("Weg 3\r\nOrt\r\n"));
    EXPECT_EQ(CurrentFamily().TinyTafelResearcherPhone(), QString());
}

// Runs the export with the installed dialog; `answer` sees the shown form and closes it.
bool exportWith(const QString &path, const std::function<void(TTinyTafelForm &)> &answer)
{
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto *form = qobject_cast<TTinyTafelForm *>(QApplication::activeModalWidget());
        if (!form)
            return;
        seen = true;
        answer(*form);
    });
    const bool written = ExportTinyTafelFile(CurrentFamily(), path);
    EXPECT_TRUE(seen) << "the dialog was not shown";
    return written;
}

TEST_F(TinyTafelFormTest, TheExportOffersTheSubmitterAndWritesOnlyAfterOk)
{
    db.SetSubmitter(QStringLiteral("Hans Muster\nWeg 1\n12345 Ort"));
    const QString file = dir.filePath(QStringLiteral("family.tt"));

    // Cancel: nothing written, but the submitter's texts were offered.
    EXPECT_FALSE(exportWith(file, [](TTinyTafelForm &form) {
        EXPECT_EQ(form.TTName->text(), QStringLiteral("Hans Muster"));
        EXPECT_EQ(form.TTAdresse->toPlainText(), QStringLiteral("Weg 1\n12345 Ort"));
        EXPECT_EQ(form.TTTelefon->text(), QString());
        form.Abbruch->click();
    }));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(CurrentFamily().TinyTafelResearcherName(), QStringLiteral("Hans Muster"));
    EXPECT_EQ(CurrentFamily().TinyTafelResearcherAddress(), QStringLiteral("Weg 1\r\n12345 Ort"));

    // Confirmed texts are written, and offered again next time instead of the submitter's.
    EXPECT_TRUE(exportWith(file, [](TTinyTafelForm &form) {
        form.TTTelefon->setText(QStringLiteral("0123 456"));
        form.OK->click();
    }));
    const QByteArray written = readBytes(file);
    EXPECT_TRUE(written.startsWith("N Hans Muster\r\nA Weg 1\r\nA 12345 Ort\r\nT 0123 456\r\n"))
        << written.constData();
    db.SetSubmitter(QStringLiteral("Somebody Else"));
    EXPECT_FALSE(exportWith(file, [](TTinyTafelForm &form) {
        EXPECT_EQ(form.TTName->text(), QStringLiteral("Hans Muster"));
        EXPECT_EQ(form.TTTelefon->text(), QStringLiteral("0123 456"));
        form.reject();
    }));
}

TEST_F(TinyTafelFormTest, TheTextsLastOnlyAsLongAsTheOpenFamily)
{
    const auto fill = [] {
        CurrentFamily().TinyTafelResearcherName() = QStringLiteral("Anna");
        CurrentFamily().TinyTafelResearcherAddress() = QStringLiteral("Weg 1\r\n");
        CurrentFamily().TinyTafelResearcherPhone() = QStringLiteral("030");
    };
    const auto empty = [] {
        return CurrentFamily().TinyTafelResearcherName().isEmpty() &&
               CurrentFamily().TinyTafelResearcherAddress().isEmpty() &&
               CurrentFamily().TinyTafelResearcherPhone().isEmpty();
    };
    // Closing the family and starting a new one both free the open data.
    fill();
    CloseFamilyData(CurrentFamily());
    EXPECT_TRUE(empty());

    const QString ged = dir.filePath(QStringLiteral("family.ged"));
    {
        QFile file(ged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("0 HEAD\r\n1 CHAR UTF-8\r\n1 GEDC\r\n2 VERS 5.5.1\r\n0 @I1@ INDI\r\n1 NAME Otto "
                   "/Neu/\r\n0 TRLR\r\n");
    }
    fill();
    EXPECT_GE(ReadFamilyFile(CurrentFamily(), ged, false), 0) << boxes.join(u'|').toStdString();
    EXPECT_EQ(db.GetPersonCount(), 1);
    EXPECT_TRUE(empty());
    fill();
    EXPECT_GE(ReadFamilyFile(CurrentFamily(), ged, true), 0) << boxes.join(u'|').toStdString();
    EXPECT_TRUE(empty());
}

TEST_F(TinyTafelFormTest, LanguageFilesNameTheDialogsControls)
{
    TTinyTafelForm form;
    QSet<QByteArray> keysOf[2];
    int n = 0;
    for (const char *language : {"German", "English"}) {
        const TIniFile file(GetLangFilePath(QLatin1String(language)), IniReadMode::LanguageFile);
        for (const QByteArray &key : file.ReadSection("TinyTafelForm")) {
            keysOf[n].insert(key);
            if (key != "$CAPTION") {
                EXPECT_NE(form.findChild<QObject *>(QString::fromUtf8(key)), nullptr)
                    << language << " " << key.constData();
            }
        }
        ++n;
    }
    EXPECT_EQ(keysOf[0], keysOf[1]);
    EXPECT_TRUE(keysOf[0].contains("Telefonnummer"));

    TranslateFormWith(TLangFilePair(QStringLiteral("English")), &form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("TinyTafel - Researcher's address"));
    EXPECT_EQ(form.Telefonnummer->text(), QStringLiteral("Telephone number:"));
    TranslateFormWith(TLangFilePair(QStringLiteral("German")), &form);
    EXPECT_EQ(form.Abbruch->text(), QStringLiteral("&Abbrechen"));
}

} // namespace
