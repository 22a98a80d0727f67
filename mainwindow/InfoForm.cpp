/*
 * Builds the about dialog once in the constructor and refreshes the version text at each showing.
 * Both pictures come from the splash form, in a variant picked by the screen's colour depth. OK
 * ends the dialog through accept; showEvent sets the text first, then lets the base class show,
 * centres the window and moves the focus.
 */
#include "mainwindow/InfoForm.h"

#include "foundation/AppFolders.h"
#include "foundation/IniValues.h"
#include "foundation/ProgramHelpers.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/Splash.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TInfoForm::TInfoForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("InfoForm"));
    setWindowTitle(QStringLiteral("Info über Wurzelhain"));
    SetHelpContext(486);
    auto *layout = new QVBoxLayout(this);
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("_Panel1"));
    panel->setFrameShape(QFrame::Box);
    // Without this the frame would not paint its own background, and the white set in the palette
    // below would not appear.
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    panel->setPalette(palette);
    auto *panelLayout = new QVBoxLayout(panel);
    const bool fullColour = GetScreenColorDepth() > 8;
    Image = new QLabel(panel);
    Image->setObjectName(QStringLiteral("_Image"));
    Image->setPixmap(TSplashForm::StartPicture(fullColour));
    panelLayout->addWidget(Image);
    USBImage = new QLabel(panel);
    USBImage->setObjectName(QStringLiteral("_USBImage"));
    USBImage->setPixmap(TSplashForm::PortablePicture(fullColour));
    // A hidden label takes no room in the layout, so a copy that is not portable shows no gap
    // here.
    USBImage->setVisible(IsPortableMode());
    panelLayout->addWidget(USBImage, 0, Qt::AlignHCenter);
    _VersionLabel = new QLabel(panel);
    _VersionLabel->setObjectName(QStringLiteral("_VersionLabel"));
    _VersionLabel->setAlignment(Qt::AlignCenter);
    panelLayout->addWidget(_VersionLabel);
    layout->addWidget(panel);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    OK = new QPushButton(QStringLiteral("&OK"), this);
    OK->setObjectName(QStringLiteral("OK"));
    OK->setDefault(true);
    connect(OK, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(OK);
    row->addWidget(HelpButton());
    layout->addLayout(row);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    PrepareForm(this);
}

void TInfoForm::showEvent(QShowEvent *event)
{
    // Read at every showing, not in the constructor, so a language changed in between is followed.
    _VersionLabel->setText(GetLangText("Version") + QStringLiteral(" ") + ProgramVersion());
    TTntForm::showEvent(event);
    CenterOnMainForm(this);
    OK->setFocus();
}
