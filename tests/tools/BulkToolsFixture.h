// The bulk tools' tests: the real main window with a family opened from GEDCOM lines, the
// editor hook replaced by a recorder.
#pragma once

#include "mainwindow/EditorHooks.h"
#include "mainwindow/MainForm.h"

#include "common/ModalWindows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

class TPerson;

namespace wzhtest
{
void OpenGedcomLines(TMainForm &form, const QString &folder, const char *lines);

} // namespace wzhtest

class BulkToolsTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    void Open(const char *lines);
    TPerson *Person(const char *xref) const;

    QTemporaryDir folder;
    std::unique_ptr<TMainForm> form;
    QList<TPerson *> edited;
    std::function<void(TPerson *)> keptEditHook;
};
