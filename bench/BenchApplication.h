// The application object of the benchmarks that show windows: made once, offscreen unless
// asked otherwise, and never destroyed.
#pragma once

#include <QApplication>

namespace wzhbench
{

/// The process's application, made on the first call. It is left to the end of the process
/// on purpose: destroyed among the statics after main, it would end Qt's per-thread data
/// (the offscreen OpenGL context) after Qt's own statics are gone, and crash.
inline QApplication &BenchApplication(const char *name)
{
    static int argc = 1;
    static QByteArray program(name);
    static char *argv[] = {program.data(), nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication *application = new QApplication(argc, argv);
    return *application;
}

} // namespace wzhbench
