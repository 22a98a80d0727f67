// Godparent and witness back-references and person names over a whole file:
// N persons, each christened with two godparents, and N/3 families whose
// marriage names a witness and whose record names another. Rebuilding all
// back-references, destroying every christening (each drops itself from its
// godparents' lists) and naming every person must grow linearly with N.
#include "BenchSupport.h"
#include "mainwindow/ProgramFamily.h"

#include "model/AllData.h"
#include "model/BackReferences.h"
#include "model/GedcomTagInfo.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

const char *const Given[] = {"Johann Georg", "Maria", "Anna Katharina", "Friedrich", "Elisabeth", "Karl"};
const char *const Surnames[] = {"Müller", "Schmidt", "Schneider", "Fischer", "Weber", "Meyer"};

QByteArray xrefOf(char letter, qint64 n)
{
    return '@' + QByteArray(1, letter) + QByteArray::number(n) + '@';
}

using Catalogue = wzhbench::TTagCatalogue;

void addLink(TMyData *event, const char *tag, const QByteArray &xref, const char *subTag, const char *word)
{
    event->AddChild(tag, QString::fromLatin1(xref))->AddChild(subTag, QString::fromLatin1(word));
}

/// N persons in the chain and N/3 families.
void buildFile(TAllData &db, qint64 n)
{
    TPerson *last = nullptr; // linked here: appending through the chain head walks the whole chain
    for (qint64 i = 1; i <= n; ++i) {
        auto *person = new TPerson(xrefOf('I', i), CurrentFamily().Database);
        TMyData *indi = person->GetIndiNode();
        TMyData *name = indi->AddChild("NAME");
        name->AddChild("GIVN", QString::fromUtf8(Given[i % 6]));
        name->AddChild("SURN", QString::fromUtf8(Surnames[(i / 6) % 6]));
        if (i % 4 == 0)
            name->AddChild("_RUFNAME", QStringLiteral("Maria"));
        indi->AddChild("SEX", i % 2 ? QStringLiteral("M") : QStringLiteral("F"));
        TMyData *chr = indi->AddChild("CHR");
        chr->AddChild("DATE", QStringLiteral("1 JAN 1850"));
        addLink(chr, "ASSO", xrefOf('I', (i * 7) % n + 1), "RELA", "Godparent");
        addLink(chr, "_WTN", xrefOf('I', (i * 13) % n + 1), "TYPE", "GODPARENT");
        person->SetPrev(last);
        if (last)
            last->SetNext(person);
        else
            CurrentFamily().PersonChainHead = person;
        last = person;
    }
    for (qint64 f = 1; f <= n / 3; ++f) {
        TMyData *family = db.CreateRecord("FAM", xrefOf('F', f));
        family->AddChild("HUSB", QString::fromLatin1(xrefOf('I', 3 * f - 2)));
        family->AddChild("WIFE", QString::fromLatin1(xrefOf('I', 3 * f - 1)));
        TMyData *marr = family->AddChild("MARR");
        addLink(marr, "ASSO", xrefOf('I', (f * 11) % n + 1), "RELA", "Witness");
        addLink(family, "_ASSO", xrefOf('I', (f * 17) % n + 1), "RELA", "Witness_of_Marriage");
    }
}

void BM_RebuildBackReferences(benchmark::State &state)
{
    const Catalogue catalogue;
    TProgramDatabase db;
    buildFile(db, state.range(0));
    for (auto _ : state)
        db.RebuildPersonBackReferences(true);
    state.SetComplexityN(state.range(0));
    CloseFamilyData(CurrentFamily());
}

void BM_DestroyEveryChristening(benchmark::State &state)
{
    const Catalogue catalogue;
    for (auto _ : state) {
        state.PauseTiming();
        TProgramDatabase db;
        buildFile(db, state.range(0));
        db.RebuildPersonBackReferences(false);
        state.ResumeTiming();
        for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext())
            delete p->GetIndiNode()->FindChild("CHR");
        state.PauseTiming();
        CloseFamilyData(CurrentFamily());
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void BM_NameEveryPerson(benchmark::State &state)
{
    const Catalogue catalogue;
    TProgramDatabase db;
    buildFile(db, state.range(0));
    qint64 characters = 0;
    for (auto _ : state) {
        for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext()) {
            characters += p->GetDisplayName().size();
            characters += p->GetPrimaryNameSurnameFirst().size();
            characters += TPerson::BuildNameTextSurnameFirst(p, nullptr, false, true).size();
        }
    }
    benchmark::DoNotOptimize(characters);
    state.SetComplexityN(state.range(0));
    CloseFamilyData(CurrentFamily());
}

} // namespace

BENCHMARK(BM_RebuildBackReferences)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_DestroyEveryChristening)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_NameEveryPerson)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
