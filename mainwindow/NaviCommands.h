// The navigator's commands in the main window: the box, picture and colour-coding menus,
// the display options of the "Ansicht" menu, the start and colour-coding persons, deleting
// a person, the person text on the clipboard, relinking media, the list of all pictures,
// and the application-wide Ctrl keys that move through the navigator.
#pragma once

#include <QObject>

class QAction;
class TMainForm;
class TNavigatorView;
class TPerson;

class TNaviCommands : public QObject
{
    Q_OBJECT
public:
    /// Builds the navigator's menus, connects the main window's items and installs the
    /// application-wide key hook; lives as long as the main window.
    explicit TNaviCommands(TMainForm *form);

    // ---- box menu
    void PersonPopupMenuPopup();
    void alsStartpersonfestlegenClick();
    void zurStartpersongehenClick();
    void GotoColorCodingPersonClick();
    void LoeschePersonClick();
    // ---- display options
    void PersonentextinKurzform1Click();
    void VornamenzuerstanzeigenClick();
    void nurRufnamenanzeigenClick();
    void ShowMiniPicsClick();
    void NavigatorfarbeFestlegenClick();
    void PersonentextkopierenClick();
    // ---- picture
    void BildausblendenClick();
    void BildPopupMenuPopup();
    void Bildersuchen1Click();
    void AlleBilderzeigenClick(QAction *sender);
    // ---- colour coding
    void ColorCodingPopupMenuPopup();
    void SetNewColorCodingClick();
    void RemoveAllColorCodingClick();

    // ---- adding relatives (NaviAddCommands.cpp)
    /// An empty father, mother (slot 2 and up) or partner (slot 0) box was clicked.
    void AddRelativeClick(int slot);
    /// The add-partner button: a partner in a new family of the centre person.
    void AddEheClick();
    /// The add-child button, an empty child box or Ctrl+digit: a child of the centre person.
    void AddChildClick(int childBox);

    /// The menu states that follow the start and colour-coding persons.
    void UpdateNaviMenuStates();
    /// The person a file opened with: the stored start person when it still belongs to the
    /// file, else the default start person; null for a family without persons.
    static TPerson *StartPersonAfterLoad();

    /// Every person's colour code -1; no colour-coding person.
    static void ClearColourCoding();
    /// Colours the person, its descendants and its ancestors (null: only clears).
    static void SetColourCodingPerson(TPerson *person);

private:
    TNavigatorView *view() const;
    /// Opens the person editor on the person (on its media page) through the editor's hooks.
    void editPerson(TPerson *person, bool mediaPage);
    void finish();
    /// Opens the editor on the added relative, then shows the person it was added for again.
    void openAddedRelative(TPerson *addedFor, TPerson *relative, bool asPartner);
    QAction *menuItem(const char *name, const char *textKey, bool checkable = false);

    TMainForm *m_form = nullptr;
};

/// The commands of the main window's navigator (null before the window is built).
TNaviCommands *NaviCommands();
