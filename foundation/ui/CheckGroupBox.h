// A group box whose frame caption is a live check box that enables or disables every control
// inside the frame.
#pragma once

#include <QCheckBox>
#include <QGroupBox>

#include "foundation/Alignment.h"

/// The side of the check box's caption: taLeftJustify puts it left of the square.
using TLeftRight = TAlignment;

/// The check box in the frame of a TCheckGroupBox.
class TXCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;
};

/// One QString-based class serves the narrow and the wide-text use (TTntCheckGroupBox is the
/// same class).
class TCheckGroupBox : public QGroupBox
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ GetCaption WRITE SetCaption)
    Q_PROPERTY(bool Checked READ GetChecked WRITE SetChecked)
    Q_PROPERTY(bool CheckedEnables READ GetCheckedEnables WRITE SetCheckedEnables)
public:
    explicit TCheckGroupBox(QWidget *parent = nullptr);
    explicit TCheckGroupBox(const QString &caption, QWidget *parent = nullptr);

    /// The caption lives in the check box. A box outside any layout, whose size its owner has
    /// set, refuses a caption that does not fit its width (the old one stays); in a layout the
    /// box grows instead.
    QString GetCaption() const;
    void SetCaption(const QString &caption);

    /// Sets the check box and always brings the content in line, firing OnClick and (while the
    /// box is enabled) OnCheckBoxClick, whether or not the state changed.
    bool GetChecked() const;
    void SetChecked(bool checked);

    /// Whether a ticked box enables the content (true, the default) or disables it.
    bool GetCheckedEnables() const { return m_checkedEnables; }
    void SetCheckedEnables(bool value);

    /// The side of the check box's caption.
    TLeftRight GetAlignment() const;
    void SetAlignment(TLeftRight alignment);

    /// Whether the content is enabled: the checked state equals CheckedEnables.
    bool GetEnable() const { return GetChecked() == m_checkedEnables; }

    /// Gives every control inside the box's own enabled state.
    void InitializeEnabled();

    TXCheckBox *CheckBox() const { return m_checkBox; }

    /// Left edge of the check box inside the frame.
    static constexpr int CheckBoxLeft = 6;

signals:
    /// Fired on every click of the check box and every SetChecked / SetCheckedEnables.
    void OnClick();
    /// Fired after the content was brought in line, only while the box is enabled.
    void OnCheckBoxClick(TCheckGroupBox *sender);

protected:
    /// Brings the content in line with the check box and fires the events.
    virtual void CheckBoxClick();

    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void childEvent(QChildEvent *event) override;
    bool event(QEvent *event) override;

private:
    void ApplyEnable();
    void AdjustCheckBounds();
    bool ManagedByLayout() const;
    int CaptionWidthNeeded(const QString &caption) const;

    TXCheckBox *m_checkBox = nullptr;
    bool m_checkedEnables = true;
};

using TTntCheckGroupBox = TCheckGroupBox;
