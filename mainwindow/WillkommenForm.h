// The welcome dialog: a start page that opens the last file, starts a new family,
// opens family, GEDCOM or sample files and leads to the help and the web sites.
#pragma once
#include "foundation/ui/TntForm.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class TMainForm;

class TWillkommenForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TWillkommenForm(TMainForm *mainForm, QWidget *parent = nullptr);

    QLabel *_Image = nullptr;
    QFrame *_MainPanel = nullptr;
    QPushButton *WurzelbuchLast = nullptr;
    QComboBox *WurzelbuchLastList = nullptr;
    QPushButton *WurzelbuchNew = nullptr;
    QPushButton *WurzelbuchWzh = nullptr;
    QPushButton *WurzelbuchGed = nullptr;
    QPushButton *AhnenSamples = nullptr;
    QComboBox *AhnenSamplesList = nullptr;
    QPushButton *WurzelbuchSearch = nullptr;
    QFrame *Bevel2 = nullptr;
    QPushButton *HilfeTippsZurEingabe = nullptr;
    QPushButton *Hilfe = nullptr;
    QFrame *Bevel1 = nullptr;
    QPushButton *WurzelhainWebseite = nullptr;
    QPushButton *WurzelhainportalWebseite = nullptr;
    QCheckBox *ShowOnProgramStart = nullptr;
    QPushButton *CloseButton = nullptr;

    /// Fills the lists and sets the controls as showing does.
    void FormShow();
    /// The folder the sample files are listed from, and the name mask of the language.
    static QString SampleFolder();
    static QString SampleMask();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;

private:
    void WurzelbuchLastClick();
    void AhnenSamplesClick();
    void ApplyPanelColour();
    void StoreShowOnStart();

    TMainForm *m_mainForm;
    QStringList m_recentPaths;
};
