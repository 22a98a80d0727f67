#include "BenchFamily.h"
#include "mainwindow/ProgramFamily.h"

#include "model/AllData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"

#include <QStringList>

#include <map>
#include <memory>
#include <random>
#include <vector>

namespace wzhbench
{
namespace
{

const QStringList Surnames = {QStringLiteral("Müller"), QStringLiteral("Schmidt"),  QStringLiteral("Weber"),
                              QStringLiteral("Becker"), QStringLiteral("Schröder"), QStringLiteral("Koch")};
const QStringList GivenNames = {QStringLiteral("Anna"), QStringLiteral("Hans Peter"),
                                QStringLiteral("Karl"), QStringLiteral("Sophie"),
                                QStringLiteral("Emil"), QStringLiteral("Clara")};

// One person of the family's chain, to make it the open chain again.
TPerson *chainPerson = nullptr;

std::unique_ptr<TAllData> &familyOfSize(int n)
{
    static std::map<int, std::unique_ptr<TAllData>> files;
    auto it = files.find(n);
    if (it != files.end()) {
        AttachDatabase(CurrentFamily(), it->second.get());
        CurrentFamily().PersonChainHead = chainPerson;
        return it->second;
    }
    for (auto &[size, db] : files) {
        AttachDatabase(CurrentFamily(), db.get());
        CurrentFamily().PersonChainHead = nullptr;
        db.reset();
    }
    files.clear();
    auto &db = files[n];
    db = std::make_unique<TProgramDatabase>();
    AttachDatabase(CurrentFamily(), db.get());
    CurrentFamily().PersonChainHead = nullptr;
    AppendGeneratedFamily(n);
    chainPerson = CurrentFamily().PersonChainHead;
    return db;
}

} // namespace

void AppendGeneratedFamily(int n)
{
    std::mt19937 random(4711);
    std::vector<TPerson *> persons;
    persons.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        auto *p = new TPerson(CurrentFamily().Database);
        p->SetSurname(Surnames[int(random() % Surnames.size())]);
        p->SetGivenNames(GivenNames[int(random() % GivenNames.size())]);
        p->SetSex(i % 2 == 0 ? SexMale : SexFemale);
        p->SetBirthDate(QStringLiteral("%1.%2.%3")
                            .arg(1 + random() % 28)
                            .arg(1 + random() % 12)
                            .arg(1700 + random() % 300));
        p->SetBirthPlace(QStringLiteral("Ort %1").arg(random() % 1000));
        p->SetOccupation(QStringLiteral("Bauer"));
        if (i % 10 == 0)
            p->SetNote(QStringLiteral("Eine Notiz mit mehreren Zeilen.\r\nZweite Zeile mit @ Zeichen."));
        AppendPersonToChain(CurrentFamily(), p);
        persons.push_back(p);
    }
    int nextChild = 2;
    for (int k = 0; 2 * k + 1 < n; ++k) {
        persons[std::size_t(2 * k)]->SetPartner(0, persons[std::size_t(2 * k + 1)]);
        for (int c = 0; c < 3 && nextChild < n; ++c, ++nextChild)
            persons[std::size_t(2 * k)]->AddChild(persons[std::size_t(nextChild)]);
    }
}

TAllData &BenchFamily(int n)
{
    return *familyOfSize(n);
}

std::vector<TPerson *> ChainPersons()
{
    std::vector<TPerson *> persons;
    for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext())
        persons.push_back(p);
    return persons;
}

} // namespace wzhbench
