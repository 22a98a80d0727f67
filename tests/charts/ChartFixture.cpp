/*
 * Prepares and clears the surroundings the chart tests run in, and gives them short calls to build
 * families and boards. The base fixture saves the settings and empties the family chain and the
 * frame counter before a test, then closes the family and puts the settings back after it. Persons
 * come first, then couples, then frames on a board, then links between frames. The free functions
 * read a board back as plain lists that a test can compare.
 */
#include "ChartFixture.h"
#include "mainwindow/ProgramFamily.h"

#include "charts/ChartState.h"
#include "common/ProgramStateKeeper.h"
#include "localisation/LangTexts.h"
#include "model/PersonChain.h"
#include "platform/ReferenceDevice.h"

namespace charttest
{

namespace
{
// The chart commands measure charts on the printer's page; a test after them starts without.
const bool chartDevicePutBack = wzhtest::AlsoPutBack([] { SetChartDeviceProvider({}); });
} // namespace

ChartTest::ChartTest() : m_saved(Settings())
{
    CurrentFamily().PersonChainHead = nullptr;
    CurrentFamily().DataChanged = false;
    CurrentFamily().ChangedSinceRecoverySave = false;
    LiveFrameCount = 0;
}

// A test's boards are locals or members of a derived fixture, so they are destroyed before this
// body closes the family their frames point into.
ChartTest::~ChartTest()
{
    CloseFamilyData(CurrentFamily());
    Settings() = m_saved;
}

// The base constructor has already saved the settings and emptied the chain, so the persons made
// here are the whole family, chained in this order.
MusterFamilyTest::MusterFamilyTest()
{
    SetReferenceDevice(TReferenceDevice::Fixed());
    LoadLangConstants(QStringLiteral("English"));
    georg = person("Georg");
    gerda = person("Gerda", "Muster", SexFemale);
    franz = person("Franz");
    ulrich = person("Ulrich");
    maria = person("Maria", "Kern", SexFemale);
    hilde = person("Hilde", "Berg", SexFemale);
    anna = person("Anna", "Muster", SexFemale);
    berta = person("Berta", "Muster", SexFemale);
    hans = person("Hans");
    couple(georg, gerda, {franz, ulrich});
    couple(franz, maria, {anna, berta});
    couple(franz, hilde, {hans});
}

MusterFamilyTest::~MusterFamilyTest()
{
    ClearLangConstants();
    ResetReferenceDevice();
}

TPerson *ChartTest::person(const char *given, const char *surname, TSexCode sex)
{
    auto *p = new TPerson(CurrentFamily().Database);
    p->SetGivenNames(QString::fromUtf8(given));
    p->SetSurname(QString::fromUtf8(surname));
    p->SetSex(sex);
    AppendPersonToChain(CurrentFamily(), p);
    return p;
}

// With an empty child list nothing is called, so a childless couple leaves no trace in the family.
void ChartTest::couple(TPerson *father, TPerson *mother, std::initializer_list<TPerson *> children)
{
    for (TPerson *c : children)
        db.SetParentsOfChild(father, mother, c);
}

// NewFrame alone puts a frame in no row; AddFrame appends it, and Row is set here so that tests
// can compare it.
TRahmenData *ChartTest::frame(TArray &board, int row, TPerson *person)
{
    TRahmenData *f = board.NewFrame(person);
    board.AddFrame(row, f);
    f->Row = row;
    return f;
}

QStringList FrameNames(const TFrameList &frames)
{
    QStringList list;
    for (const TRahmenData *f : frames)
        list.append(f && f->Person ? f->Person->GetGivenNames() : QStringLiteral("-"));
    return list;
}

QStringList RowNames(const TArray &board, int row)
{
    QStringList names;
    for (const TRahmenData *f : board.RowFrames(row))
        names.append(f->Person ? f->Person->GetGivenNames() : QStringLiteral("?"));
    return names;
}

// Both directions are needed, since each frame keeps its own lists.
void ChartTest::parentChild(TRahmenData *parent, TRahmenData *child)
{
    parent->AddChild(child);
    child->AddParent(parent);
}

void ChartTest::partners(TRahmenData *a, TRahmenData *b)
{
    a->AddPartner(b);
    b->AddPartner(a);
}

void ChartTest::siblings(TRahmenData *a, TRahmenData *b)
{
    a->AddSibling(b);
    b->AddSibling(a);
}

// An empty row still gives an empty list, so row r is at index r - 1.
std::vector<std::vector<int>> Positions(const TArray &board)
{
    std::vector<std::vector<int>> xs;
    for (int r = 1; r <= board.RowCount(); ++r) {
        xs.emplace_back();
        for (const TRahmenData *f : board.RowFrames(r))
            xs.back().push_back(f->X);
    }
    return xs;
}

bool AllGroupsCleared(const TArray &board)
{
    for (int r = 1; r <= board.RowCount(); ++r)
        for (const TRahmenData *f : board.RowFrames(r))
            if (f->Group != 0)
                return false;
    return true;
}

} // namespace charttest
