// The place manager's tests: the real main window with a small family opened from GEDCOM
// lines, the window driven without waiting for clicks, and the checks that the place-name
// index and the place links agree with the data after every change.
#pragma once

#include "mainwindow/MainForm.h"
#include "managers/Ortsverwaltung.h"

#include "common/ModalWindows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <utility>

class TPerson;
class QLineEdit;

namespace wzhtest
{

/// The index as comparable data: folded name -> (users, record xref).
using TIndexPicture = std::map<QString, std::pair<QList<QByteArray>, QByteArray>>;
TIndexPicture PictureOfPlaceIndex();

} // namespace wzhtest

class PlaceManagerTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Opens a GEDCOM file written from the lines (marked unchanged).
    void Open(const char *lines);
    TPerson *Person(const char *xref) const;
    TMyData *Record(const char *type, const char *xref) const;
    /// The window shown (not modally) in full mode, or on one place.
    TOrtsverwaltungForm &ShowWindow(const QString &singlePlace = QString());
    /// Types into an edit as the user does (its Modified flag is set).
    static void Type(QLineEdit *edit, const QString &text);
    /// Clicks the list item of the name.
    void ClickPlace(const QString &name);
    /// The index equals one built afresh, and every "_LOC" link names a record.
    void ExpectIndexAgreesWithData();

    QTemporaryDir folder;
    std::unique_ptr<TMainForm> form;
    bool keptChangeQuestion = true;
};
