// The HTML options dialog every HTML output passes through: the title of the output,
// the page colours and font family of HTML pages with a sample, and for the hypertext
// book its options (pictures, privacy, the submitter's address). Also the choice of a
// style sheet (".css") lying in the target folder of an HTML output.
#pragma once

#include "foundation/ui/TntForm.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

class THTMLOptionenForm : public TTntForm
{
    Q_OBJECT
public:
    explicit THTMLOptionenForm(QWidget *parent = nullptr);

    QGroupBox *GroupBox1 = nullptr;
    QLineEdit *HTMLTitel = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    /// HTMLCol (background), HTMLCol1 to HTMLCol5 (text, link, active, visited, mouse-over).
    std::array<QToolButton *, 6> HTMLColButtons{};
    QComboBox *_HTMLFontCB = nullptr;
    QWidget *SamplePanel = nullptr;
    std::array<QLabel *, 5> SampleTexts{};
    QGroupBox *GroupBox3 = nullptr;
    QCheckBox *Bildausgabe = nullptr;
    QCheckBox *nurerstesBild = nullptr;
    QCheckBox *Datenschutz = nullptr;
    QCheckBox *WithAuthorsAdress = nullptr;
    QPushButton *DatenschutzOptionen = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Abbruch = nullptr;

    /// The working colours (Windows colour values) the buttons change; OK keeps them.
    std::array<unsigned, 6> WorkColors{};

    void FormShow();
    void ShowColors();
    void HTMLColClick(int index);
    void HTMLFontCBChange();
    void BildausgabeClick();
    void DatenschutzOptionenClick();
    void OKClick();
    /// Shows or hides the hypertext book's options (hidden for lists).
    void ShowBookOptions(bool pictures, bool privacy);

protected:
    void showEvent(QShowEvent *event) override;
};

/// The program's HTML options dialog, made on first use.
THTMLOptionenForm &HTMLOptionenForm();
/// Shows it with the title; on OK the edited title replaces it. False when cancelled.
bool EditHtmlTitle(QString &title);

class TCSSSelectForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TCSSSelectForm(QWidget *parent = nullptr);

    QGroupBox *GroupBox1 = nullptr;
    QComboBox *cbCSSFile = nullptr;
    QPushButton *OK = nullptr;
};

/// The program's style-sheet choice, made on first use.
TCSSSelectForm &CSSSelectForm();
/// The style sheet for an output written into the folder: the chosen file name, or empty
/// for none; asks only when the folder holds a ".css" file.
QString SelectStyleSheet(const QString &outputFolder);

/// Makes these dialogs the ones the list files use for their HTML title and style sheet.
void InstallHtmlListDialogs();
