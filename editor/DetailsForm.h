// The details dialog of the quick-entry page: one fact of the edited person, or the marriage
// of one of its families, with all its sub-pages (the fact pages of the complete input mode
// without their fact list) and a page for the event that belongs to it (confirmation or
// blessing after a christening, divorce after a marriage). It stores the fact when it closes
// and stays open while the store is refused.
#pragma once

#include "foundation/ui/TntForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class TFactPanel;
class TLookupEdit;
class TMyData;
class TPerson;

/// The page of the second event inside a fact panel's page control.
struct TSecondEventPage {
    QWidget *Fact2TabSheet = nullptr;
    QLabel *DateLabel2 = nullptr, *PlaceLabel2 = nullptr, *ReliLabel2 = nullptr;
    QLineEdit *_FaktDate2 = nullptr;
    TLookupEdit *_FaktPlace2 = nullptr, *_FaktReli2 = nullptr;
    QCheckBox *NoKnownData2 = nullptr;
};

class TDetailsForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TDetailsForm(QWidget *parent = nullptr);
    ~TDetailsForm() override;

    /// Prepares the dialog for the current person's fact with the tag (for OCCU the primary
    /// occupation), appended when the person has none.
    void ShowPersonFact(const QString &title, const QByteArray &tag);
    /// Prepares it for the marriage of the current person's family with the index (its first
    /// MARR, appended when missing).
    void ShowFamilyFact(const QString &title, const QByteArray &tag, int familyIndex);
    /// Writes the dialog back into its fact; false keeps the dialog open.
    bool StoreFactDetails();
    /// The fact shown (null before the first opening).
    TMyData *Fact() const { return m_fact; }
    /// The person the user chose to go to from the dialog (null: none).
    TPerson *PersonToGoTo = nullptr;
    /// The event shown on the second-event page (null: none for this fact).
    TMyData *SecondEvent() const { return m_second; }

    TFactPanel *PersonPanel = nullptr;
    TFactPanel *FamilyPanel = nullptr;
    TSecondEventPage PersonSecond, FamilySecond;
    QStackedWidget *Panels = nullptr;
    QPushButton *CloseButton = nullptr;

    /// The active fact panel (marriage mode: the family panel).
    TFactPanel *Panel() const;
    bool MarriageMode() const;

public slots:
    void done(int result) override;

private:
    TSecondEventPage buildSecondPage(TFactPanel *panel);
    void showFact(TFactPanel *panel, TMyData *fact);
    void showSecondEvent();
    void storeSecondEvent();
    /// Marriage mode: "unverheiratet" follows "Datum und Ort unbekannt".
    void followMarriageBoxes();
    TSecondEventPage &second();

    TMyData *m_fact = nullptr;
    TMyData *m_second = nullptr;
};

/// The program's details dialog, made on first use; released with the editor.
TDetailsForm &DetailsForm();
void ReleaseDetailsForm();
