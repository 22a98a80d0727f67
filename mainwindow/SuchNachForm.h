// The search dialog: search terms and options on four pages (search text, word list, replace,
// identifier), then the search run and the way to its hits: the hit list, the person editor on
// the page where the match lies, or the replace in the data of every hit.
#pragma once

#include "foundation/ui/TntForm.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TRadioGroup;
class TPerson;
class TMyData;

class TSuchNachForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TSuchNachForm(QWidget *parent = nullptr);

    QTabWidget *PageControl = nullptr;
    QWidget *SuchSeite = nullptr;
    QWidget *SuchlistSeite = nullptr;
    QWidget *ErsetzSeite = nullptr;
    QWidget *KennzeichenSeite = nullptr;
    QLineEdit *Suchbegriff = nullptr;
    QRadioButton *alleWoerter = nullptr;
    QRadioButton *einesderWoerter = nullptr;
    QRadioButton *genauerText = nullptr;
    QCheckBox *PhonetischeSuche = nullptr;
    QCheckBox *CompleteField = nullptr;
    QPlainTextEdit *SWListe = nullptr;
    QPushButton *Laden = nullptr;
    QPushButton *Speichern = nullptr;
    QLineEdit *Suchwoerter = nullptr;
    QLineEdit *Ersetzwoerter = nullptr;
    QLineEdit *KennzeichenText = nullptr;
    TRadioGroup *KennzeichenGroup = nullptr;
    TRadioGroup *SuchbegriffGroup = nullptr;
    QCheckBox *Suchliste = nullptr;
    QCheckBox *GeschlosseneGruppe = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Abbruch = nullptr;
    QPushButton *Optionen = nullptr;

    /// Set by the search and identifier commands, cleared by the replace command.
    bool SearchOnly = true;
    /// Set by the identifier command before Execute; cleared when the dialog closes.
    bool ShowIdentifierPage = false;

    /// The whole search: the dialog, the search run and the way to the hits.
    void Execute(bool searchOnly);

    /// The terms a text gives: one term with "genauer Text" (split only at line breaks),
    /// else the words between blanks and control characters.
    static QStringList SplitSearchText(const QString &text, bool completePhrase);

    void OKClick();
    void OptionenClick();
    void LadenClick();
    void SpeichernClick();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void FormShow();
    void PageControlChange();
    /// Opens the editor on the person at the node where the search matched.
    void OpenHit(TPerson *person);
    /// The replace of the replace page over every hit, after the user agreed.
    void ReplaceAllHits(int hits);
};

/// The one search dialog of the program, made on first use.
TSuchNachForm &SuchNachForm();
/// Frees it (program end, tests).
void ReleaseSuchNachForm();

/// The start page of the person editor for a node where the search matched (the person's
/// first NOTE or SOUR node opens the notes or sources page, a family the partners page, media
/// the media page, any other node the facts page); the node becomes the editor's target.
int SearchHitStartPage(TPerson *person, TMyData *&node);

/// Replaces the replace page's search text by its replacement in the data of every person
/// of the group (and in the place records by the search areas), then shows the count.
void ReplaceInAllData();
/// Asks once, with the number of places the replace of the hits will change, whether to do it;
/// true when the user said yes (nothing to change is told and gives false).
bool ConfirmReplaceInAllData();

/// Loads a word list chosen in the open dialog into the current search terms.
bool LoadSearchWordList();
/// Saves the current search terms into a word list chosen in the save dialog.
void SaveSearchWordList();
