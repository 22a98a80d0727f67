// The person editor's fact table after a burial's date was filled in and the death's row
// clicked: the rows keep their places, the burial shows its date at once, and the highlight
// stands on the death, whose date the page shows.
#include "Screenshots.h"

#include "EditorTestSupport.h"

#include "editor/EingabeForm.h"
#include "editor/FactPanel.h"
#include "localisation/LangTexts.h"
#include "localisation/ui/LanguageSwitch.h"
#include "model/MyData.h"

#include <QApplication>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

namespace
{
using FactOrderScenes = editortest::CatalogueFamily;
} // namespace

TEST_F(FactOrderScenes, TheFactTableKeepsItsRowsWhenAFactIsFilled)
{
    TPerson *p = Person("Hans Georg", "Berger");
    TMyData *indi = p->GetIndiNode();
    indi->AddValueAt("BIRT", QString())->AddValueAt("DATE", QStringLiteral("12 MAR 1850"));
    TMyData *deat = indi->AddValueAt("DEAT", QString());
    deat->AddValueAt("DATE", QStringLiteral("1910"));
    deat->AddValueAt("PLAC", QStringLiteral("Köln"));
    indi->AddValueAt("OCCU", QStringLiteral("Tuchmacher"));
    const QString before = LoadedConstantsLanguage();
    for (const QString &language : shots::Languages()) {
        SwitchLanguage(language);
        TMyData *buri = indi->AddValueAt("BURI", QString());
        TFactPanel *panel = Open(p);
        TEingabeForm &e = Editor();
        e.resize(900, 700);
        QApplication::processEvents();
        panel->SelectFact(buri);
        editortest::TypeOver(panel->FaktDate, QStringLiteral("1911"));
        const QRect rect = panel->Tree->visualRect(panel->Model->index(panel->RowOf(deat), 0));
        QTest::mouseClick(panel->Tree->viewport(), Qt::LeftButton, {}, rect.center());
        QApplication::processEvents();
        EXPECT_EQ(panel->CurrentFact(), deat);
        shots::ExpectPicture(e, QStringLiteral("facts-rows-kept-") + language);
        e.hide();
        indi->DeleteChildAt(indi->IndexOfChild(buri));
    }
    SwitchLanguage(before.isEmpty() ? QStringLiteral("German") : before);
}
