#include "tools/GeschlechterForm.h"

#include "foundation/ui/FormSetup.h"
#include "foundation/ui/ImageList.h"
#include "foundation/ui/PictureComboBox.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"
#include "localisation/SettingsAllgemein.h"
#include "tools/FamilyLinkRepair.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

/// A round badge in the navigator's colour of the sex with its sign.
QPixmap SexPicture(TWinColor colour, const QString &sign)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(WinRed(colour), WinGreen(colour), WinBlue(colour)));
    painter.setPen(QColor(90, 90, 90));
    painter.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    QFont font = painter.font();
    font.setPixelSize(12);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, sign);
    return picture;
}

TPictureComboBox *SexBox(QWidget *parent, TImageList *images, const char *name)
{
    auto *box = new TPictureComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->SetIconList(images);
    box->addItems({QStringLiteral("männlich"), QStringLiteral("weiblich"), QStringLiteral("unbekannt")});
    return box;
}

QLineEdit *NameEdit(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    edit->setMinimumWidth(260);
    return edit;
}

} // namespace

TGeschlechterForm::TGeschlechterForm(QWidget *parent) : TTntForm(parent), m_sexImages(new TImageList(16, 16))
{
    setObjectName(QStringLiteral("GeschlechterForm"));
    setWindowTitle(QStringLiteral("Reparatur"));
    m_sexImages->Add(SexPicture(NavigatorDefaults::Male, QStringLiteral("♂")));
    m_sexImages->Add(SexPicture(NavigatorDefaults::Female, QStringLiteral("♀")));
    m_sexImages->Add(SexPicture(NavigatorDefaults::Unknown, QStringLiteral("?")));

    auto *layout = new QVBoxLayout(this);
    GroupBox1 = new QGroupBox(QStringLiteral("Geschlechter"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *group = new QVBoxLayout(GroupBox1);
    auto *first = new QGridLayout;
    _Partner1 = NameEdit(GroupBox1, "_Partner1");
    Label1 = new QLabel(QStringLiteral("Geschlecht:"), GroupBox1);
    Label1->setObjectName(QStringLiteral("Label1"));
    GeschlechtCB1 = SexBox(GroupBox1, m_sexImages, "GeschlechtCB1");
    first->addWidget(_Partner1, 0, 0, 1, 2);
    first->addWidget(Label1, 1, 0);
    first->addWidget(GeschlechtCB1, 1, 1);
    group->addLayout(first);
    Partner2Panel = new QWidget(GroupBox1);
    Partner2Panel->setObjectName(QStringLiteral("Partner2Panel"));
    auto *second = new QGridLayout(Partner2Panel);
    second->setContentsMargins(0, 8, 0, 0);
    _Partner2 = NameEdit(Partner2Panel, "_Partner2");
    Label2 = new QLabel(QStringLiteral("Geschlecht:"), Partner2Panel);
    Label2->setObjectName(QStringLiteral("Label2"));
    GeschlechtCB2 = SexBox(Partner2Panel, m_sexImages, "GeschlechtCB2");
    second->addWidget(_Partner2, 0, 0, 1, 2);
    second->addWidget(Label2, 1, 0);
    second->addWidget(GeschlechtCB2, 1, 1);
    group->addWidget(Partner2Panel);
    SameSex = new QCheckBox(QStringLiteral("gleichgeschlechtlich"), GroupBox1);
    SameSex->setObjectName(QStringLiteral("SameSex"));
    group->addWidget(SameSex);
    layout->addWidget(GroupBox1);

    AddOkCancelRow(layout, OK, Abbruch, QStringLiteral("&OK"), false);
    connect(OK, &QPushButton::clicked, this, &QDialog::accept);
    PrepareForm(this);
}

TGeschlechterForm::~TGeschlechterForm()
{
    delete m_sexImages;
}

int TGeschlechterForm::Execute(int index, int count)
{
    setWindowTitle(GetLangText("AdjustGender") + QStringLiteral(" [") + QString::number(index) + u'/' +
                   QString::number(count) + u']');
    return exec() == QDialog::Accepted ? 1 : 2;
}

void TGeschlechterForm::showEvent(QShowEvent *event)
{
    TTntForm::showEvent(event);
    CenterOnMainForm(this);
    FormShow();
}

void TGeschlechterForm::FormShow()
{
    Partner2Panel->setVisible(!_Partner2->text().isEmpty());
    adjustSize();
    OK->setFocus();
}

void TGeschlechterForm::Fill(const TGenderQuestion &question)
{
    _Partner1->setText(question.Name1);
    GeschlechtCB1->setCurrentIndex(question.Sex1 - 1);
    _Partner2->setText(question.Name2);
    GeschlechtCB2->setCurrentIndex(question.Sex2 - 1);
    SameSex->setChecked(question.SameSex);
}

void TGeschlechterForm::ReadBack(TGenderQuestion &question) const
{
    question.Sex1 = GeschlechtCB1->currentIndex() + 1;
    question.Sex2 = GeschlechtCB2->currentIndex() + 1;
    question.SameSex = SameSex->isChecked();
}

bool AskGendersInDialog(TGenderQuestion &question, int index, int count)
{
    TGeschlechterForm form(QApplication::activeWindow());
    form.Fill(question);
    if (form.Execute(index, count) != 1)
        return false;
    form.ReadBack(question);
    return true;
}
