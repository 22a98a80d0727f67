// A month calendar for looking dates up: month list, year field and the grid.
#pragma once
#include "foundation/ui/TntForm.h"

class QCalendarWidget;
class QComboBox;
class QPushButton;
class QSpinBox;

class TKalenderForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TKalenderForm(QWidget *parent = nullptr);
    QCalendarWidget *CalView = nullptr;
    QComboBox *MonatCB = nullptr;
    QSpinBox *JahrSE = nullptr;
    QPushButton *OK = nullptr;
    /// Shows the month of the date with that day selected (today when showing).
    void ShowDate(const QDate &date);

protected:
    void showEvent(QShowEvent *event) override;
};
