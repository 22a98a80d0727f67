// A small family for the person editor's tests, and a way to act inside modal dialogs.
#pragma once

#include "localisation/Settings.h"
#include "mainwindow/ProgramFamily.h"
#include "model/AllData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

class QLineEdit;
class QWidget;
class TEingabeForm;
class TFactPanel;

namespace editortest
{
/// Runs `action` on the modal dialog of type T as soon as it is shown (checked every 10 ms,
/// for at most 5 s).
template <typename T> void WhenShown(std::function<void(T *)> action, int triesLeft = 500);
/// Drops every WhenShown still waiting (the end of each test).
void CancelWaiting();
/// The count of CancelWaiting calls, which a waiting action checks.
int WaitGeneration();

/// A person's INDI record as GEDCOM text: "0 <xref> INDI", NAME with GIVN and SURN, SEX, then
/// one level-1 line for each of `links` ("FAMS @F1@", "FAMC @F2@").
std::string Indi(const char *xref, const char *given, const char *surname, const char *sex,
                 std::initializer_list<const char *> links = {});

/// Types the text into the widget key by key (letters beyond ASCII as text-only key events).
void TypeText(QWidget *widget, const QString &text);
/// Focuses the edit and types the text over what it holds.
void TypeOver(QLineEdit *edit, const QString &text);

/// A new person of the program's family, named and of the sex given, appended to the chain.
TPerson *AppendNewPerson(const QString &given, const QString &surname, TSexCode sex);

/// A fresh open family with the editor in the given input mode, asked once already; the
/// general settings go back to what they were when the test ends.
class EditorFamily : public ::testing::Test
{
protected:
    EditorFamily();
    ~EditorFamily() override;

    /// New relatives are made without the question whether to open them, and are not opened.
    static void KeepNewRelativesClosed();

    /// A person appended to the chain (chain order = the order of the calls).
    TPerson *Person(const char *given, const char *surname, TSexCode sex = SexMale);
    /// Gives the person a new family with the partner (null: a family without partner).
    TMyData *Marry(TPerson *person, TPerson *partner);
    TEingabeForm &Editor();

    TProgramDatabase db;
    TGeneralSettings keptGeneral;
};

/// The family in complete input mode with the program's tag catalogue (user types in a
/// private folder).
class CatalogueFamily : public EditorFamily
{
protected:
    CatalogueFamily();
    ~CatalogueFamily() override;
    /// Opens the editor (not modal) on the person and its facts page.
    TFactPanel *Open(TPerson *p);
    /// Loads the GEDCOM text and opens the editor on the person of the xref and its partner
    /// page; with `unchanged` the persons carry no change date, as when read from a file.
    TPerson *OpenPartnerPage(const char *gedcom, const char *xref, bool unchanged = false);
    QTemporaryDir folder;
};
} // namespace editortest

#include <QApplication>
#include <QTimer>
template <typename T> void editortest::WhenShown(std::function<void(T *)> action, int triesLeft)
{
    QTimer::singleShot(10, qApp, [action, triesLeft, generation = WaitGeneration()] {
        if (generation != WaitGeneration())
            return;
        T *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible()) {
            action(dialog);
            return;
        }
        if (triesLeft > 0)
            editortest::WhenShown<T>(action, triesLeft - 1);
        else
            ADD_FAILURE() << "the dialog was not shown";
    });
}
