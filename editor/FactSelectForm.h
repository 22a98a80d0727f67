// The fact-type dialog: the user chooses the kind of a fact to add to a person or a family
// (or the kind that replaces a fact), keeps a list of favourite kinds, and creates, edits
// and deletes kinds of their own (TNewFactForm), each kept in a small definition file.
#pragma once

#include "foundation/ui/TntForm.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TMyData;
class TPerson;
class TTagStringList;

/// Name, description and kind of a user-defined fact type.
class TNewFactForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TNewFactForm(QWidget *parent = nullptr);
    QLineEdit *_Name = nullptr;
    QPlainTextEdit *_Description = nullptr;
    QRadioButton *EventButton = nullptr;
    QRadioButton *FactButton = nullptr;
    QPushButton *ButtonOK = nullptr;
    QPushButton *ButtonNein = nullptr;
    /// The file to write; empty for a new type.
    QString DefinitionFile;

    /// Writes the definition into the person ("EVEN_INDI") or family ("EVEN_FAM") folder of
    /// the user's data and returns the kind ("EVEN.name" or "FACT.name"); empty on failure.
    QByteArray SaveIndiDefinition();
    QByteArray SaveFamDefinition();
    QByteArray SaveDefinition(const QString &folder);
    void ButtonOKClick();

protected:
    void showEvent(QShowEvent *event) override;
};

class TFactSelectForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TFactSelectForm(QWidget *parent = nullptr);

    bool ForPerson = true;
    TPerson *FactPerson = nullptr;
    TMyData *FactFamily = nullptr;
    /// The chosen kind ("BIRT", "EVEN.Konfirmation"); empty when nothing was chosen.
    QByteArray SelectedTag;

    void SetupForPerson(TPerson *person);
    void SetupForFamily(TPerson *person, int familyIndex);
    void FillFactList();
    void FillFavoriteList();

    // ---- controls
    QTabWidget *FaktPageControl = nullptr;
    QWidget *AlleTabSheet = nullptr;
    QWidget *FavoritenTabSheet = nullptr;
    QTreeWidget *FactListTree = nullptr;
    QTreeWidget *FavoritListTree = nullptr;
    QToolButton *FavFaktUp = nullptr;
    QToolButton *FavFaktDown = nullptr;
    QPlainTextEdit *HintMemo = nullptr;
    QPushButton *EditButton = nullptr;
    QCheckBox *FavoritCheckBox = nullptr;
    QPushButton *EVENButton = nullptr;
    QPushButton *DeleteButton = nullptr;
    QPushButton *ButtonOK = nullptr;
    QPushButton *ButtonNein = nullptr;
    TNewFactForm *NewFactForm = nullptr;

    // ---- handlers
    void SelectionChanged();
    void FavoritCheckBoxClick(bool checked);
    void MoveFavourite(int step);
    void EVENButtonClick();
    void EditButtonClick();
    void DeleteButtonClick();

    /// The shown name of a kind of this mode's catalogue lists; empty when it has none.
    QString DisplayName(const QByteArray &tag) const;

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    TTagStringList &Tags() const;
    TTagStringList &Texts() const;
    TTagStringList &Files() const;
    TTagStringList &Favourites() const;
    bool Listable(const QByteArray &tag) const;
    QString UseCount(const QByteArray &tag) const;
    QByteArray RowTag(const QTreeWidgetItem *item) const;
    QTreeWidget *ActiveList() const;
    void AddRow(QTreeWidget *list, const QByteArray &tag);
    void SelectTag(const QByteArray &tag);
    /// Drops the user type's entries from the catalogue lists.
    void RemoveUserType(const QByteArray &tag);
};

/// The program's fact-type dialog, made on first use.
TFactSelectForm &FactSelectForm();
TFactSelectForm *FactSelectFormIfMade();
void ReleaseFactSelectForm();
