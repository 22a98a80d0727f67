#include "EditorTestSupport.h"

#include "editor/EditorCommands.h"
#include "editor/EingabeForm.h"
#include "localisation/Settings.h"
#include "model/MyData.h"

#include <QTest>
#include <QTimer>

namespace editortest
{
namespace
{
int waitGeneration = 0;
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
        if (c.unicode() < 128)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

EditorFamily::EditorFamily()
{
    CurrentFamily().PersonChainHead = nullptr;
    TGeneralSettings &s = Settings().Allgemein;
    keptMode = s.InputMode;
    keptQuestion = s.InputmodeQuestion;
    s.InputMode = 1;
    s.InputmodeQuestion = true;
}

EditorFamily::~EditorFamily()
{
    CancelWaiting();
    ReleaseEditor();
    ClearPersonGroup();
    CloseFamilyData();
    Settings().Allgemein.InputMode = keptMode;
    Settings().Allgemein.InputmodeQuestion = keptQuestion;
}

TPerson *EditorFamily::Person(const char *given, const char *surname, TSexCode sex)
{
    auto *p = new TPerson();
    p->SetGivenNames(QString::fromUtf8(given));
    p->SetSurname(QString::fromUtf8(surname));
    p->SetSex(sex);
    AppendPersonToChain(p);
    p->ClearChangedFlag();
    return p;
}

TMyData *EditorFamily::Marry(TPerson *person, TPerson *partner)
{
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
} // namespace editortest
