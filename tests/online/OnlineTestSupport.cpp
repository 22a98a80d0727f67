// The online search's test fixture.
#include "OnlineTestSupport.h"
#include "mainwindow/ProgramTestSupport.h"

#include "editor/EditorCommands.h"
#include "foundation/MessageBox.h"
#include "localisation/Settings.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/WindowCommands.h"
#include "model/AllData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/OpenFileState.h"
#include "online/InternetSearch.h"
#include "online/InternetSearchCommands.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QTimer>

void OnlineTest::SetUp()
{
    InstallQuietProgram();
    InstallEditor();
    InstallInternetSearch();
    form = ShowQuietMainForm();
    TInternetSearchSettings &s = Settings().InternetSearch;
    s = TInternetSearchSettings();
    s.InternetSearchVariant = 2;
    s.MyHeritageClientKey = QStringLiteral("client");
    service.Configure();
    MatchServiceTimeouts().BusyWaitMs = 200;
}

void OnlineTest::TearDown()
{
    ReleaseInternetSearch();
    SetFamilyDataChanged(false);
    form.reset();
    ClearWindowCommands();
    ReleaseEditor();
    ReleaseQuietProgram();
    Settings().InternetSearch = TInternetSearchSettings();
    MatchServiceTimeouts() = TMatchServiceTimeouts();
    MatchServiceSettings() = TMatchServiceSettings();
}

void OnlineTest::Open(const QByteArray &lines)
{
    const QString path = folder.path() + QStringLiteral("/family.ged");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0 HEAD\n1 CHAR UTF-8\n1 GEDC\n2 VERS 5.5.1\n" + lines + "\n0 TRLR\n");
    file.close();
    SetFamilyDataChanged(false);
    TScriptedMessageBoxes boxes;
    ASSERT_TRUE(form->OpenFileByName(path));
    SetFamilyDataChanged(false);
}

TPerson *OnlineTest::Person(const char *xref) const
{
    return CurrentFamily().Database->FindPerson(QByteArrayView(xref));
}

bool OnlineTest::WaitFor(const std::function<bool()> &condition, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

bool OnlineTest::RunWalk()
{
    InternetSearchActive = true;
    StartInternetSearch();
    return WaitFor([] { return !InternetSearchThread() || !InternetSearchThread()->Running; });
}

QByteArray DeadPerson(const char *xref, const char *name, const QByteArray &more)
{
    return QByteArray("0 ") + xref + " INDI\n1 NAME " + name + " /Test/\n1 _UID " + name + "\n1 DEAT Y\n" +
           more;
}

QByteArray DaysAgo(int days)
{
    static const char *months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                   "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const QDate day = QDate::currentDate().addDays(-days);
    return QByteArray::number(day.day()).rightJustified(2, '0') + ' ' + months[day.month() - 1] + ' ' +
           QByteArray::number(day.year());
}
