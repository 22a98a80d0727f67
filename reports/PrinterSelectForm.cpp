/*
 * Decides which printer the program uses and asks the user only when neither the stored choice nor
 * the system default will do. Every printer query goes through the functions in PrinterDirectory,
 * and CanUse is the one test a name must pass before it is accepted. EnsurePrinter tries the
 * stored name, then the default, then runs the dialog; there FormShow fills the list, and OKClick
 * tests the name again before StorePrinterChoice keeps it.
 */
#include "reports/PrinterSelectForm.h"

#include "foundation/IniValues.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"
#include "platform/ReferenceDevice.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
constexpr int kPrinterChoiceHelp = 615;

// Each function asks Qt anew when called, so printers added or removed while the program runs are
// noticed.
TPrinterDirectory QtPrinterDirectory()
{
    TPrinterDirectory directory;
    directory.installed = [] { return QPrinterInfo::availablePrinterNames(); };
    directory.systemDefault = [] { return QPrinterInfo::defaultPrinterName(); };
    // An unknown name gives a null QPrinterInfo, which is ruled out before a QPrinter is made from
    // it.
    directory.canOpen = [](const QString &name) {
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        return !info.isNull() && QPrinter(info).isValid();
    };
    return directory;
}

// The built-in PDF printer needs no canOpen test, as it is not one of the system's devices. An
// empty name, meaning no stored choice or no default, fails at once.
bool CanUse(const QString &name)
{
    if (name.isEmpty() || !ChoosablePrinters().contains(name))
        return false;
    return name == BuiltInPdfPrinterName() || PrinterDirectory().canOpen(name);
}
} // namespace

TPrinterDirectory &PrinterDirectory()
{
    static TPrinterDirectory directory = QtPrinterDirectory();
    return directory;
}

// The built-in name is added only when missing, so an installed printer of the same name does not
// appear twice.
QStringList ChoosablePrinters()
{
    QStringList names = PrinterDirectory().installed();
    if (!names.contains(BuiltInPdfPrinterName()))
        names.append(BuiltInPdfPrinterName());
    return names;
}

// A name that has left the list yields an empty string, but the entry in the file stays and counts
// again once the printer is back.
QString StoredPrinterChoice()
{
    const QString name = QString::fromUtf8(ReadIniString("Druck", "Drucker", QByteArray()));
    return ChoosablePrinters().contains(name) ? name : QString();
}

void StorePrinterChoice(const QString &name)
{
    WriteIniString("Druck", "Drucker", name.toUtf8());
    SetProgramPrinterName(name);
}

TPrinterSelectForm::TPrinterSelectForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("PrinterSelectForm"));
    setWindowTitle(QStringLiteral("Auswahl des Standarddruckers"));
    SetHelpContext(kPrinterChoiceHelp);
    auto *layout = new QVBoxLayout(this);
    PrinterGroupBox = new QGroupBox(QStringLiteral("Installierte Drucker"), this);
    PrinterGroupBox->setObjectName(QStringLiteral("PrinterGroupBox"));
    auto *groupLayout = new QVBoxLayout(PrinterGroupBox);
    PrinterChoice = new QComboBox(PrinterGroupBox);
    PrinterChoice->setObjectName(QStringLiteral("_PrinterChoice"));
    PrinterChoice->setMinimumWidth(320);
    groupLayout->addWidget(PrinterChoice);
    layout->addWidget(PrinterGroupBox);
    // Has to come before the connections below, since OK is null until the row is made.
    AddOkCancelRow(layout, OK, Abbruch);
    connect(PrinterChoice, &QComboBox::currentIndexChanged, this, &TPrinterSelectForm::PrinterChoiceChange);
    connect(OK, &QPushButton::clicked, this, &TPrinterSelectForm::OKClick);
    PrepareForm(this);
}

bool TPrinterSelectForm::EnsurePrinter()
{
    const QStringList printers = ChoosablePrinters();
    if (printers.isEmpty())
        ShowAppMessage(GetLangText("PrinterMustBeInstalled"));
    if (const QString stored = StoredPrinterChoice(); !stored.isEmpty() && CanUse(stored)) {
        SetProgramPrinterName(stored);
        return true;
    }
    // The system default is accepted without being stored, so the settings file still holds no
    // choice of the user's.
    if (const QString fallback = PrinterDirectory().systemDefault(); !fallback.isEmpty() && CanUse(fallback))
        return true;
    return PrinterSelectForm().exec() == QDialog::Accepted;
}

// Filling the list on every showing keeps it current, although the form is made once and reused.
void TPrinterSelectForm::showEvent(QShowEvent *event)
{
    TTntForm::showEvent(event);
    CenterOnMainForm(this);
    FormShow();
}

void TPrinterSelectForm::FormShow()
{
    const QStringList printers = ChoosablePrinters();
    PrinterChoice->clear();
    PrinterChoice->addItems(printers);
    // The stored choice, else the system's default, when usable; else the only printer there is.
    int preselected = -1;
    // The first usable name wins. With the list A, B, PDF, a stored B gives index 1; without a
    // stored choice a default of A gives index 0.
    for (const QString &name : {StoredPrinterChoice(), PrinterDirectory().systemDefault()})
        if (preselected < 0 && CanUse(name))
            preselected = int(printers.indexOf(name));
    if (preselected < 0 && printers.size() == 1)
        preselected = 0;
    // Qt selects the first item when an empty combo box is filled, so -1 must be set explicitly to
    // show that nothing is chosen yet; OK then stays disabled.
    PrinterChoice->setCurrentIndex(preselected);
    OK->setEnabled(preselected >= 0);
}

void TPrinterSelectForm::PrinterChoiceChange()
{
    OK->setEnabled(PrinterChoice->currentIndex() >= 0);
}

void TPrinterSelectForm::OKClick()
{
    const QString name = PrinterChoice->currentText();
    // A printer removed or gone offline since the list was filled is not taken.
    if (!CanUse(name)) {
        ShowAppMessage(GetLangText("PrinterNotUsable"));
        FormShow();
        return;
    }
    StorePrinterChoice(name);
    accept();
}

TPrinterSelectForm &PrinterSelectForm()
{
    static QPointer<TPrinterSelectForm> form;
    if (!form)
        form = new TPrinterSelectForm(MainForm());
    return *form;
}
