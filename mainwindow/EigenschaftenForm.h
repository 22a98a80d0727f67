// The properties of the open family file: its originator, the person shown first
// after opening, the date format of its dates, and what is known of the file.
#pragma once
#include "foundation/ui/TntForm.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TMyData;
class TPerson;

class TEigenschaftenForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TEigenschaftenForm(QWidget *parent = nullptr);

    QTabWidget *PageControl = nullptr;
    QLineEdit *Namenzeile = nullptr;
    QPlainTextEdit *Adressenzeilen = nullptr;
    QLabel *_Startperson = nullptr;
    QRadioButton *StartPersonOption1 = nullptr;
    QRadioButton *StartPersonOption2 = nullptr;
    QPushButton *Personenwahl = nullptr;
    QLabel *Datumsbeispiel = nullptr;
    QComboBox *cbDatumsformat = nullptr;
    QComboBox *_cbDatumstrenner = nullptr;
    QCheckBox *cbDateSeparatorAtEnd = nullptr;
    QLabel *_FileName = nullptr;
    QLabel *_FileType = nullptr;
    QLabel *_FileDir = nullptr;
    QLabel *_FileSize = nullptr;
    QLabel *_OrgProg = nullptr;
    QCheckBox *cbSchreibschutz = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Abbruch = nullptr;

    /// Chooses a person for the start person; no chooser: the button is disabled.
    static void SetPersonChooser(std::function<TPerson *()> chooser);

    /// Fills the pages from the open family (as showing does).
    void FormShow();
    /// Stores the pages into the open family.
    void OKClick();
    /// The edited date format and separator.
    const QString &EditedFormat() const { return m_format; }
    QChar EditedSeparator() const { return m_separator; }

    /// The submitter record of the database: the one HEAD.SUBM names, else the
    /// first SUBM record, else "@SUBM@"; created only when `create`.
    static TMyData *SubmitterRecord(bool create);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormatChange();
    void UpdateExample();
    void PersonenwahlClick();

    TPerson *m_chosen = nullptr;
    QString m_format;
    QChar m_separator;
};
