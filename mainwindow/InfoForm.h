// The about box: the program picture, the portable-layout picture and the version.
#pragma once
#include "foundation/ui/TntForm.h"

class QLabel;
class QPushButton;

class TInfoForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TInfoForm(QWidget *parent = nullptr);
    QLabel *Image = nullptr;
    QLabel *USBImage = nullptr;
    QLabel *_VersionLabel = nullptr;
    QPushButton *OK = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};
