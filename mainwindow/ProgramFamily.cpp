#include "mainwindow/ProgramFamily.h"

#include "localisation/LangDateContext.h"

#include <QtGlobal>

#include <thread>

namespace
{

// The family and the thread it belongs to: the one that starts the program, the window thread.
struct TProgramFamily {
    TProgramFamily() { family.ShownInWindows = true; }
    TOpenFamily family;
    std::thread::id windowThread = std::this_thread::get_id();
};

TProgramFamily &programFamily()
{
    static TProgramFamily program;
    return program;
}

// From the start on, the date texts the windows show and the format they set are the program
// family's.
[[maybe_unused]] const bool s_datesProviderInstalled = [] {
    programFamily();
    InstallFamilyDatesProvider({[]() -> const TFamilyDates & { return CurrentFamily().Dates; },
                                []() -> TFamilyDates & { return CurrentFamily().Dates; }});
    return true;
}();

} // namespace

TOpenFamily &CurrentFamily()
{
    TProgramFamily &program = programFamily();
    if (std::this_thread::get_id() != program.windowThread)
        qFatal("The program's family was reached off the window thread");
    return program.family;
}

TProgramDatabase::TProgramDatabase()
{
    if (!CurrentFamily().Database)
        AttachDatabase(CurrentFamily(), this);
}
