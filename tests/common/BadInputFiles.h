// Where the files the program must survive lie: the hand-made and fuzzer-found bad input beside
// the public samples (../shared/testdata/badinput).
#pragma once

#include "common/TestSupport.h"

#include <QFileInfo>
#include <QString>

namespace wzhtest
{

/// A file of the bad input; empty when it is missing.
inline QString badInputFile(const char *name)
{
    const QString base = testDataDir();
    const QString path = base + QStringLiteral("/badinput/") + QString::fromUtf8(name);
    return !base.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

} // namespace wzhtest
