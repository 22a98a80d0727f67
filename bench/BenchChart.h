// A male-line chart of about 8,000 frames (800 generations of ten children each) for the chart
// benchmarks: the family, the chart state and its recording, made once per program.
#pragma once

#include <QApplication>

#include "charts/ChartPreview.h"
#include "charts/ChartState.h"
#include "localisation/Settings.h"
#include "model/AllData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "platform/Metafile.h"
#include "platform/ReferenceDevice.h"

namespace benchchart
{
inline QApplication &application()
{
    static int argc = 1;
    static char name[] = "bench_chart";
    static char *argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

inline TPerson *newPerson(int n, TSexCode sex)
{
    auto *p = new TPerson(CurrentFamily().Database);
    p->SetGivenNames(QStringLiteral("Person %1").arg(n));
    p->SetSurname(QStringLiteral("Müller"));
    p->SetSex(sex);
    AppendPersonToChain(CurrentFamily(), p);
    return p;
}

/// A line of the given generations, each line person with nine further children.
inline TPerson *lineFamily(TAllData &db, int generations)
{
    TPerson *child = newPerson(0, SexMale);
    int n = 1;
    for (int g = 0; g < generations; ++g) {
        TPerson *father = newPerson(n++, SexMale);
        db.SetParentsOfChild(father, nullptr, child);
        for (int k = 0; k < 9; ++k)
            db.SetParentsOfChild(father, nullptr, newPerson(n++, SexFemale));
        child = father;
    }
    return GetFirstPersonInChain(CurrentFamily());
}

struct TChartFixture {
    TProgramDatabase db;
    TPerson *start = nullptr;
    TChartState state;
    TMetafile chart;
    TChartFixture()
    {
        application();
        SetReferenceDevice(TReferenceDevice::Fixed());
        AttachDatabase(CurrentFamily(), &db);
        Settings().Tafel.UseDefaultPic = false;
        Settings().Tafel.RahmenMitBilder = false;
        start = lineFamily(db, 800);
        state.DataFieldCodes = {102, 101, 103, 113};
    }
    int make()
    {
        TChartBuilder builder(state, chart, TChartLook{});
        TLineChartOptions options;
        options.AllSiblings = true;
        options.FrameWidthMm = 40;
        return builder.CreateMainLineChart(start, true, options, false);
    }
};

inline TChartFixture &fixture()
{
    static TChartFixture f;
    return f;
}

} // namespace benchchart
