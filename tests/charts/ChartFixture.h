// Test-only helpers of the chart engine tests: a family built with the model's own calls,
// frames made on a board and linked both ways, and the settings restored after each test.
#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include <QStringList>

#include <gtest/gtest.h>

#include "charts/ChartBoard.h"
#include "localisation/Settings.h"
#include "mainwindow/ProgramFamily.h"
#include "model/AllData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"

namespace charttest
{

class ChartTest : public ::testing::Test
{
protected:
    ChartTest();
    ~ChartTest() override;

    /// A person of the open family (registered, in the chain).
    TPerson *person(const char *given, const char *surname = "Muster", TSexCode sex = SexMale);
    /// Makes the children the couple's (one family per couple).
    void couple(TPerson *father, TPerson *mother, std::initializer_list<TPerson *> children);

    /// A frame of the person on the board in the row (appended).
    TRahmenData *frame(TArray &board, int row, TPerson *person);
    static void parentChild(TRahmenData *parent, TRahmenData *child);
    static void partners(TRahmenData *a, TRahmenData *b);
    static void siblings(TRahmenData *a, TRahmenData *b);

    TProgramDatabase db;

private:
    TSettings m_saved;
};

/// The small family of the line and pair chart tests, in English on the fixed reference device:
/// Georg and Gerda have Franz and Ulrich; Franz has Anna and Berta with Maria, and Hans with
/// Hilde (a half brother).
class MusterFamilyTest : public ChartTest
{
protected:
    MusterFamilyTest();
    ~MusterFamilyTest() override;

public:
    TPerson *georg, *gerda, *franz, *ulrich, *maria, *hilde, *anna, *berta, *hans;
};

/// Given names of the frames' persons ("-" for none).
QStringList FrameNames(const TFrameList &frames);
/// Given names of the persons of a board row ("?" for none).
QStringList RowNames(const TArray &board, int row);

/// X of every frame, row by row.
std::vector<std::vector<int>> Positions(const TArray &board);
/// True when every frame's Group is 0.
bool AllGroupsCleared(const TArray &board);

} // namespace charttest
