// A one-line edit that completes typed text inline from a list of known values (places,
// surnames, occupations ...).
#pragma once

#include <QLineEdit>
#include <QStringList>

/// The rest of the first entry that begins with the typed text is appended and selected. One
/// QString-based class serves the narrow and the wide-text use (TTntLookupEdit is the same).
class TLookupEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(bool Sorted READ GetSorted WRITE SetSorted)
public:
    explicit TLookupEdit(QWidget *parent = nullptr);

    /// The list to complete from; it belongs to the caller and must outlive the edit or be
    /// replaced first. With Sorted the caller's list is sorted at once without regard to case
    /// and entries that differ only in case are dropped. Null switches completion off.
    void SetStringList(QStringList *list);
    QStringList *GetStringList() const { return m_list; }

    /// Whether SetStringList sorts the list (true after creation); takes effect at the next
    /// SetStringList.
    bool GetSorted() const { return m_sorted; }
    void SetSorted(bool sorted) { m_sorted = sorted; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    /// Appends and selects the rest of the first entry that begins with the text.
    void Complete();

    bool m_armed = false;
    QStringList *m_list = nullptr;
    bool m_sorted = true;
};

using TTntLookupEdit = TLookupEdit;
