// The helpers of other test folders that these tests use as well: the quiet program set-up
// of the main-window tests and the link checker of the person tests.
#include "mainwindow/ProgramTestSupport.cpp"
#include "model/GedcomFixture.cpp"
#include "model/PersonFixture.cpp"

#include "foundation/MessageBox.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/MainForm.h"

#include <QFile>
#include <QRegularExpression>

namespace wzhtest
{

/// LoadPersons, with a GIVN and a SURN part added to every "1 NAME Given /Surname/" line
/// that has none, as a file read from disk would have them.
void LoadNamedPersons(TAllData &db, const std::string &gedcom)
{
    static const QRegularExpression name(QStringLiteral("^1 NAME ([^/\\n]*?) ?/([^/\\n]*)/$(?!\\n2 GIVN)"),
                                         QRegularExpression::MultilineOption);
    QString text = QString::fromStdString(gedcom);
    text.replace(name, QStringLiteral("1 NAME \\1 /\\2/\n2 GIVN \\1\n2 SURN \\2"));
    LoadPersons(db, text.toStdString().c_str());
}

/// Writes the GEDCOM lines as "family.ged" into the folder and opens it in the main window,
/// marked unchanged.
void OpenGedcomLines(TMainForm &form, const QString &folder, const char *lines)
{
    const QString path = folder + QStringLiteral("/family.ged");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("0 HEAD\n1 CHAR UTF-8\n1 GEDC\n2 VERS 5.5.1\n") + lines + "\n0 TRLR\n");
    file.close();
    TScriptedMessageBoxes boxes;
    ASSERT_TRUE(form.OpenFileByName(path));
    SetFamilyDataChanged(false);
}

} // namespace wzhtest
