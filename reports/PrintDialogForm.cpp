/*
 * Asks which pages to print, how many copies and whether to collate them; the caller reads the
 * answers from the public controls. Prepare sets the page limits before the dialog is shown, and
 * each showing then resets the choice to all pages and refreshes the printer name. Changing or
 * entering a page field selects the page range by itself, so code that sets those fields must
 * block their signals. OK is available only while the chosen range is not reversed.
 */
#include "reports/PrintDialogForm.h"

#include "foundation/ui/FormSetup.h"
#include "localisation/LangTexts.h"
#include "mainwindow/MainForm.h"
#include "platform/ReferenceDevice.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace
{

QSpinBox *spin(QWidget *parent, const char *name, int low, int high)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(low, high);
    return box;
}

QLabel *printDialogFormLabel(QWidget *parent, const char *name, const QString &text, QWidget *buddy)
{
    auto *result = new QLabel(text, parent);
    result->setObjectName(QString::fromLatin1(name));
    // The buddy receives the focus when the label's shortcut is used, if its text defines one.
    result->setBuddy(buddy);
    return result;
}

} // namespace

TPrintDialogForm::TPrintDialogForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("PrintDialogForm"));
    setWindowTitle(QStringLiteral("Drucken"));
    SetHelpContext(608);
    auto *layout = new QVBoxLayout(this);

    GroupBox1 = new QGroupBox(QStringLiteral("Drucker"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *printerRow = new QHBoxLayout(GroupBox1);
    PrinterName = new QLineEdit(GroupBox1);
    PrinterName->setObjectName(QStringLiteral("PrinterName"));
    // For display only; FormShow fills it with the current printer.
    PrinterName->setEnabled(false);
    PrinterName->setMinimumWidth(260);
    printerRow->addWidget(printDialogFormLabel(GroupBox1, "PrinterNameLabel", QStringLiteral("Name:"), PrinterName));
    printerRow->addWidget(PrinterName, 1);
    layout->addWidget(GroupBox1);

    GroupBox2 = new QGroupBox(QStringLiteral("Druckbereich"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto *grid = new QGridLayout(GroupBox2);
    PrintAll = new QRadioButton(QStringLiteral("Alles"), GroupBox2);
    PrintAll->setObjectName(QStringLiteral("PrintAll"));
    PrintAll->setChecked(true);
    PrintActPage = new QRadioButton(QStringLiteral("Aktuelle Seite"), GroupBox2);
    PrintActPage->setObjectName(QStringLiteral("PrintActPage"));
    PrintPages = new QRadioButton(QStringLiteral("Seiten"), GroupBox2);
    PrintPages->setObjectName(QStringLiteral("PrintPages"));
    // The limit of 99 holds only until Prepare sets the real page count.
    PrintFrom = spin(GroupBox2, "PrintFrom", 1, 99);
    PrintTo = spin(GroupBox2, "PrintTo", 1, 99);
    grid->addWidget(PrintAll, 0, 0, 1, 5);
    grid->addWidget(PrintActPage, 1, 0, 1, 5);
    grid->addWidget(PrintPages, 2, 0);
    grid->addWidget(printDialogFormLabel(GroupBox2, "PrintFromLabel", QStringLiteral("Von:"), PrintFrom), 2, 1);
    grid->addWidget(PrintFrom, 2, 2);
    grid->addWidget(printDialogFormLabel(GroupBox2, "PrintToLabel", QStringLiteral("Bis:"), PrintTo), 2, 3);
    grid->addWidget(PrintTo, 2, 4);
    layout->addWidget(GroupBox2);

    GroupBox3 = new QGroupBox(QStringLiteral("Exemplare"), this);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    auto *copies = new QGridLayout(GroupBox3);
    PrintCopies = spin(GroupBox3, "PrintCopies", 1, 99);
    PrintCollate = new QCheckBox(QStringLiteral("Sortieren"), GroupBox3);
    PrintCollate->setObjectName(QStringLiteral("PrintCollate"));
    PrintCollate->setChecked(true);
    copies->addWidget(printDialogFormLabel(GroupBox3, "PrintCopiesLabel", QStringLiteral("Anzahl:"), PrintCopies), 0, 0);
    copies->addWidget(PrintCopies, 0, 1);
    copies->addWidget(PrintCollate, 1, 0, 1, 2);
    layout->addWidget(GroupBox3);

    AddOkCancelRow(layout, OK, Abbruch);
    connect(OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(PrintCopies, &QSpinBox::valueChanged, this, &TPrintDialogForm::PrintCopiesChange);
    // Both ways into a range field are covered: a changed value through the signal, mere entering
    // through the event filter.
    for (QSpinBox *box : {PrintFrom, PrintTo}) {
        connect(box, &QSpinBox::valueChanged, this, &TPrintDialogForm::PrintPagesChecked);
        box->installEventFilter(this); // entering a range field chooses the range
    }
    // Switching away from the page range must release OK again, even if the range fields still
    // hold a reversed range.
    for (QRadioButton *button : {PrintAll, PrintActPage, PrintPages})
        connect(button, &QRadioButton::toggled, this, &TPrintDialogForm::updateOk);
    // Brings the collate box in line with the initial number of copies, as no change signal has
    // been sent yet.
    PrintCopiesChange();
    PrepareForm(this);
}

void TPrintDialogForm::Prepare(int pageCount, bool currentPageAllowed)
{
    // A count of 0 still gives the valid range 1 to 1.
    const int last = std::max(1, pageCount);
    for (QSpinBox *box : {PrintFrom, PrintTo}) {
        // Narrowing the range can force a new value, say from 12 to 5, and the signal for that
        // would select the page range as if the user had typed it.
        const QSignalBlocker blocker(box);
        box->setRange(1, last);
    }
    {
        // Blocked for the same reason. With 12 pages the fields now read 1 and 12, so choosing the
        // range without edits prints everything.
        const QSignalBlocker from(PrintFrom), to(PrintTo);
        PrintFrom->setValue(1);
        PrintTo->setValue(last);
    }
    PrintActPage->setEnabled(currentPageAllowed);
    // Also moves the choice off the current page, which may just have been disabled.
    PrintAll->setChecked(true);
}

void TPrintDialogForm::showEvent(QShowEvent *event)
{
    TTntForm::showEvent(event);
    FormShow();
}

void TPrintDialogForm::FormShow()
{
    PrinterName->setText(PrintDialogPrinterName());
    PrintCopiesChange();
    // The choice of pages does not survive from one showing to the next, while the number of
    // copies does.
    PrintAll->setChecked(true);
    updateOk();
    // Keeps the focus off the page fields, where its arrival would select the page range.
    OK->setFocus();
}

void TPrintDialogForm::PrintCopiesChange()
{
    // Collating has no meaning for a single copy; the tick itself is kept for when the number
    // rises again.
    PrintCollate->setEnabled(PrintCopies->value() > 1);
}

void TPrintDialogForm::PrintPagesChecked()
{
    PrintPages->setChecked(true);
    // Needed although toggling the button already updates OK: when the range was selected before,
    // setChecked sends no signal, yet the new value may have reversed the range.
    updateOk();
}

bool TPrintDialogForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && (watched == PrintFrom || watched == PrintTo))
        PrintPagesChecked();
    // The event is only observed and passed on, so the field still takes the focus normally.
    return TTntForm::eventFilter(watched, event);
}

void TPrintDialogForm::updateOk()
{
    // A range whose start lies behind its end would print nothing.
    OK->setEnabled(!PrintPages->isChecked() || PrintFrom->value() <= PrintTo->value());
}

QString PrintDialogPrinterName()
{
    // The order matters: the printer object is asked for its name only when there are printers and
    // the built-in PDF printer is not the one chosen.
    if (!ProgramPrintersAvailable())
        return GetLangText("NoPrinter");
    if (ProgramPrinterIsPdf())
        return BuiltInPdfPrinterName();
    const QString name = GetProgramPrinter().printerName();
    return name.isEmpty() ? GetLangText("NoPrinter") : name;
}

TPrintDialogForm &PrintDialogForm()
{
    // Becomes null when the form is destroyed with the main window, so a later call makes a new
    // form instead of using a dead one.
    static QPointer<TPrintDialogForm> form;
    if (!form)
        form = new TPrintDialogForm(MainWindow());
    return *form;
}
