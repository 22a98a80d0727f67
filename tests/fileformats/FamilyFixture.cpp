// The fixtures of the model tests, built into this test program as well.
#include "FamilyFixture.h"

#include "model/GedcomFixture.cpp"
#include "model/PersonFixture.cpp"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace wzhtest
{

QByteArray FamilyFileTest::readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool RunProgram(const QString &program, const QStringList &args, int &exitCode, QByteArray &output)
{
    if (QStandardPaths::findExecutable(program).isEmpty())
        return false;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    if (!process.waitForStarted() || !process.waitForFinished(60000))
        return false;
    exitCode = process.exitCode();
    output = process.readAll();
    return true;
}

bool RunPython(const QString &script, const QStringList &args, QByteArray &output)
{
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
        return false;
    QProcess process;
    process.start(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), script} + args);
    if (!process.waitForStarted() || !process.waitForFinished(60000))
        return false;
    output = process.readAllStandardOutput();
    return process.exitCode() == 0;
}

} // namespace wzhtest
