// Offering to open a written file: asked only when a program can open it,
// opened only on Yes, an error box when opening fails.
#include "localisation/OutputFileOpening.h"

#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"

#include <gtest/gtest.h>

#include "common/QtPrinters.h"

TEST(OutputFileOpening, AsksOpensAndReportsFailure)
{
    bool associated = true;
    bool opens = true;
    QStringList opened;
    SetOutputFileOpening({[&](const QString &) { return associated; },
                          [&](const QString &path) {
                              opened.append(path);
                              return opens;
                          }});
    const QString ask = GetLangText("OpenOutputFileNow");
    const QString error = GetLangText("ErrorWhileOpening");

    {
        TScriptedMessageBoxes boxes{IDYES};
        AskAndOpenOutputFile(QString());
        associated = false;
        AskAndOpenOutputFile("/tmp/x.unknown");
        EXPECT_EQ(boxes.Count(), 0);
        associated = true;
    }
    {
        TScriptedMessageBoxes boxes{IDNO};
        AskAndOpenOutputFile("/tmp/list.html");
        EXPECT_EQ(boxes.Texts(), QStringList{ask});
        EXPECT_EQ(boxes.Shown().first().flags, MB_YESNO | MB_ICONQUESTION);
        EXPECT_TRUE(opened.isEmpty());
    }
    {
        TScriptedMessageBoxes boxes{IDYES};
        AskAndOpenOutputFile("/tmp/list.html");
        EXPECT_EQ(opened, QStringList{"/tmp/list.html"});
        EXPECT_EQ(boxes.Count(), 1);
    }
    {
        opens = false;
        TScriptedMessageBoxes boxes{IDYES};
        AskAndOpenOutputFile("/tmp/list.html");
        EXPECT_EQ(boxes.Texts(), (QStringList{ask, error}));
        EXPECT_EQ(boxes.Shown().last().flags, MB_ICONERROR);
    }
    SetOutputFileOpening({});
}
