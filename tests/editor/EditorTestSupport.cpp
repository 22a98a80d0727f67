/*
 * Sets up and tears down the global current family for the editor tests and drives its widgets
 * with key events. EditorFamily keeps the general settings, and its destructor restores them after
 * the editor and the persons are gone. CatalogueFamily adds the tag catalogue and input mode 2,
 * and clears its hooks before the base class cleans up. A test creates persons first and then
 * calls Open, which makes one current and returns the facts panel.
 */
#include "EditorTestSupport.h"

#include "common/TestSupport.h"
#include "editor/EditorCommands.h"
#include "editor/EingabeForm.h"
#include "editor/FactPanel.h"
#include "editor/FactSelectForm.h"
#include "localisation/Settings.h"
#include "model/GedcomTagInfo.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/PersonFixture.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace editortest
{
namespace
{
// Raised by each cancellation, so code that noted an earlier number can tell that its wait is
// over.
int waitGeneration = 0;
}

std::string Indi(const char *xref, const char *given, const char *surname, const char *sex,
                 std::initializer_list<const char *> links)
{
    std::string text = std::string("0 ") + xref + " INDI\n1 NAME\n2 GIVN " + given + "\n2 SURN " + surname +
                       "\n1 SEX " + sex + "\n";
    for (const char *link : links)
        text += std::string("1 ") + link + "\n";
    return text;
}

void CancelWaiting()
{
    ++waitGeneration;
}

int WaitGeneration()
{
    return waitGeneration;
}

void TypeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        // Characters from 128 on, such as ä with 228, are sent as the event's text with no known
        // key.
        if (c.unicode() < 128)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The first key replaces the selected text. An empty text sends no key, so the old content stays.
void TypeOver(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    TypeText(edit, text);
}

EditorFamily::EditorFamily()
{
    CurrentFamily().PersonChainHead = nullptr;
    TGeneralSettings &s = Settings().Allgemein;
    keptGeneral = s;
    s.InputMode = 1;
    s.InputmodeQuestion = true;
}

EditorFamily::~EditorFamily()
{
    // Waits end first, so none acts on a released editor. The editor goes before the persons it
    // shows, and they go before their database is closed.
    CancelWaiting();
    ReleaseEditor();
    ClearPersonGroup(CurrentFamily());
    CloseFamilyData(CurrentFamily());
    Settings().Allgemein = keptGeneral;
}

void EditorFamily::KeepNewRelativesClosed()
{
    TGeneralSettings &s = Settings().Allgemein;
    s.AskNewPersonChange = false;
    s.NewPersonChange = false;
}

TPerson *EditorFamily::Person(const char *given, const char *surname, TSexCode sex)
{
    TPerson *p = editortest::AppendNewPerson(QString::fromUtf8(given), QString::fromUtf8(surname), sex);
    // Cleared so that a later changed flag comes from the test and not from creating the person.
    p->ClearChangedFlag();
    return p;
}

TMyData *EditorFamily::Marry(TPerson *person, TPerson *partner)
{
    // The count is the index of the next family: with none yet, i is 0 and family 0 is created. A
    // null partner leaves the person alone in it.
    const int i = person->GetFamilyCount();
    person->GetFamilyEx(i, true);
    if (partner)
        person->SetPartner(i, partner);
    return person->GetFamily(i);
}

TEingabeForm &EditorFamily::Editor()
{
    return EingabeForm();
}

CatalogueFamily::CatalogueFamily()
{
    Settings().Allgemein.InputMode = 2;
    Settings().Allgemein.ShowUserdefinedEventMessage = false;
    TGedcomTagInfoSources s;
    s.CatalogueFile = wzhtest::sourceDir() + QStringLiteral("/data/GedcomTags.ini");
    s.PersonFolder = folder.filePath(QStringLiteral("EVEN_INDI"));
    s.FamilyFolder = folder.filePath(QStringLiteral("EVEN_FAM"));
    s.LangId = 1031;
    SetGedcomTagInfo(new TGedcomTagInfo(s));
}

CatalogueFamily::~CatalogueFamily()
{
    // Asks for an existing form only, so that cleaning up does not create one.
    if (TEingabeForm *e = EingabeFormIfMade())
        e->hide();
    ReleaseFactSelectForm();
    SetFactUrlOpener(nullptr);
    SetFactSourceHooks({});
    FreeGedcomTagInfo();
}

TFactPanel *CatalogueFamily::Open(TPerson *p)
{
    CurrentFamily().MoveCurrentPerson(p);
    TEingabeForm &e = Editor();
    e.show();
    e.PageControlMain->setCurrentIndex(PageFacts);
    return e.FactsPanel;
}

TPerson *CatalogueFamily::OpenPartnerPage(const char *gedcom, const char *xref, bool unchanged)
{
    wzhtest::LoadPersons(db, gedcom);
    TPerson *person = db.FindPerson(QByteArrayView(xref));
    if (unchanged) {
        // Walks the whole chain, not just this person, and must run before the editor opens.
        for (TPerson *p = GetFirstPersonInChain(person); p; p = p->GetNext())
            p->GetIndiNode()->DeleteAt("CHAN");
    }
    Open(person);
    Editor().PageControlMain->setCurrentIndex(PagePartners);
    return person;
}
TPerson *AppendNewPerson(const QString &given, const QString &surname, TSexCode sex)
{
    auto *p = new TPerson(CurrentFamily().Database);
    p->SetGivenNames(given);
    p->SetSurname(surname);
    p->SetSex(sex);
    AppendPersonToChain(CurrentFamily(), p);
    return p;
}

} // namespace editortest
