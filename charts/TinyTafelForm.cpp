/*
 * Lets the user confirm or change the researcher's name, address and telephone number, which
 * belong to the current family. Each showing copies the three texts into the fields, and only OK,
 * once its checks pass, writes them back, so cancelling leaves the family unchanged. The address
 * has CR LF line ends in the family but plain line feeds in the memo, and is converted on the way
 * in and out. The install function at the end registers the dialog with the export and must run
 * before an export can ask for it.
 */
#include "charts/TinyTafelForm.h"
#include "mainwindow/ProgramFamily.h"

#include "fileformats/TinyTafelFile.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"
#include "model/OpenFileState.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
constexpr int kTinyTafelFormHelpTopic = 4155;

// The memo's lines as an edit control counts them: an empty last line after a line break
// is no line of its own.
QStringList memoLines(const QPlainTextEdit *memo)
{
    const QString text = memo->toPlainText();
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(u'\n');
    // Removes a single empty line at the end: "A\n" gives one line, "A\n\n" gives "A" and an empty
    // one. A lone line break also leaves one empty line, so OKClick counts it as an address.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}
} // namespace

TTinyTafelForm::TTinyTafelForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("TinyTafelForm"));
    setWindowTitle(QStringLiteral("TinyTafel - Ahnenforscheradresse"));
    SetHelpContext(kTinyTafelFormHelpTopic);
    resize(346, 303);

    auto *layout = new QVBoxLayout(this);
    auto *fields = new QGridLayout;
    Label1 = new QLabel(QStringLiteral("Name:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    TTName = new QLineEdit(this);
    TTName->setObjectName(QStringLiteral("TTName"));
    Label1->setBuddy(TTName);
    Label2 = new QLabel(QStringLiteral("Adresse:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    TTAdresse = new QPlainTextEdit(this);
    TTAdresse->setObjectName(QStringLiteral("TTAdresse"));
    TTAdresse->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab moves on to the telephone field instead of putting a tab character into the address.
    TTAdresse->setTabChangesFocus(true);
    Label2->setBuddy(TTAdresse);
    Telefonnummer = new QLabel(QStringLiteral("Telefonnummer:"), this);
    Telefonnummer->setObjectName(QStringLiteral("Telefonnummer"));
    TTTelefon = new QLineEdit(this);
    TTTelefon->setObjectName(QStringLiteral("TTTelefon"));
    Telefonnummer->setBuddy(TTTelefon);
    fields->addWidget(Label1, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    fields->addWidget(TTName, 0, 1);
    fields->addWidget(Label2, 1, 0, Qt::AlignLeft | Qt::AlignTop);
    fields->addWidget(TTAdresse, 1, 1);
    fields->addWidget(Telefonnummer, 2, 0, Qt::AlignLeft | Qt::AlignVCenter);
    fields->addWidget(TTTelefon, 2, 1);
    fields->setRowStretch(1, 1);
    layout->addLayout(fields, 1);

    // Sets OK and Abbruch, which are null until here, so the connect must follow.
    AddOkCancelRow(layout, OK, Abbruch);
    connect(OK, &QPushButton::clicked, this, &TTinyTafelForm::OKClick);
    PrepareForm(this);
}

// Fills the fields on showing, not in the constructor, so they take the family's texts as they are
// at that moment.
void TTinyTafelForm::showEvent(QShowEvent *event)
{
    TTntForm::showEvent(event);
    CenterOnMainForm(this);
    FormShow();
}

void TTinyTafelForm::FormShow()
{
    TTName->setText(CurrentFamily().TinyTafelResearcherName());
    QString address = CurrentFamily().TinyTafelResearcherAddress();
    // The memo gets line feeds only; OKClick adds the carriage returns again. "A\r\nB\r\n" is
    // shown as two lines and, left unedited, is stored back identically.
    address.remove(u'\r');
    TTAdresse->setPlainText(address);
    TTTelefon->setText(CurrentFamily().TinyTafelResearcherPhone());
    TTName->setFocus();
}

void TTinyTafelForm::OKClick()
{
    // Texts are taken as typed: a name of blanks is a name.
    if (TTName->text().isEmpty()) {
        ShowAppMessageBox(GetLangText("MustEnterName"), MB_OK | MB_ICONEXCLAMATION);
        TTName->setFocus();
        return;
    }
    const QStringList lines = memoLines(TTAdresse);
    // Either of the two is enough; the message appears only when both are missing.
    if (lines.isEmpty() && TTTelefon->text().isEmpty()) {
        ShowAppMessageBox(GetLangText("MustEnterAdressOrTelephone"), MB_OK | MB_ICONEXCLAMATION);
        TTAdresse->setFocus();
        return;
    }
    CurrentFamily().TinyTafelResearcherName() = TTName->text();
    QString address;
    // Every line gets a line end, the last one too; with no lines the stored address becomes
    // empty.
    for (const QString &line : lines)
        address += line + QStringLiteral("\r\n");
    CurrentFamily().TinyTafelResearcherAddress() = address;
    CurrentFamily().TinyTafelResearcherPhone() = TTTelefon->text();
    accept();
}

void InstallTinyTafelResearcherDialog()
{
    // The form is built anew for each call and destroyed on return, so no typed text is carried
    // from one export to the next except through the family.
    SetTinyTafelResearcherDialog([] {
        TTinyTafelForm form(QApplication::activeWindow());
        return form.exec() == QDialog::Accepted;
    });
}
