#include "reports/PrintDialogForm.h"

#include "foundation/ui/FormSetup.h"
#include "mainwindow/MainForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

TPrintDialogForm::TPrintDialogForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("PrintDialogForm"));
    setWindowTitle(QStringLiteral("Drucken"));
    auto *layout = new QVBoxLayout(this);
    auto *range = new QGroupBox(QStringLiteral("Druckbereich"), this);
    range->setObjectName(QStringLiteral("PrintRange"));
    auto *grid = new QGridLayout(range);
    PrintAll = new QRadioButton(QStringLiteral("Alles"), range);
    PrintAll->setObjectName(QStringLiteral("PrintAll"));
    PrintActPage = new QRadioButton(QStringLiteral("Aktuelle Seite"), range);
    PrintActPage->setObjectName(QStringLiteral("PrintActPage"));
    PrintPages = new QRadioButton(QStringLiteral("Seiten"), range);
    PrintPages->setObjectName(QStringLiteral("PrintPages"));
    PrintFrom = new QSpinBox(range);
    PrintFrom->setObjectName(QStringLiteral("PrintFrom"));
    PrintTo = new QSpinBox(range);
    PrintTo->setObjectName(QStringLiteral("PrintTo"));
    auto *to = new QLabel(QStringLiteral("bis"), range);
    to->setObjectName(QStringLiteral("PrintToLabel"));
    grid->addWidget(PrintAll, 0, 0, 1, 4);
    grid->addWidget(PrintActPage, 1, 0, 1, 4);
    grid->addWidget(PrintPages, 2, 0);
    grid->addWidget(PrintFrom, 2, 1);
    grid->addWidget(to, 2, 2);
    grid->addWidget(PrintTo, 2, 3);
    layout->addWidget(range);
    auto *copies = new QGroupBox(QStringLiteral("Exemplare"), this);
    copies->setObjectName(QStringLiteral("PrintCopiesBox"));
    auto *copiesLayout = new QGridLayout(copies);
    auto *count = new QLabel(QStringLiteral("Anzahl:"), copies);
    count->setObjectName(QStringLiteral("PrintCopiesLabel"));
    PrintCopies = new QSpinBox(copies);
    PrintCopies->setObjectName(QStringLiteral("PrintCopies"));
    PrintCopies->setRange(1, 999);
    PrintCollate = new QCheckBox(QStringLiteral("Sortieren"), copies);
    PrintCollate->setObjectName(QStringLiteral("PrintCollate"));
    PrintCollate->setChecked(true);
    copiesLayout->addWidget(count, 0, 0);
    copiesLayout->addWidget(PrintCopies, 0, 1);
    copiesLayout->addWidget(PrintCollate, 1, 0, 1, 2);
    layout->addWidget(copies);
    AddOkCancelRow(layout, OK, Abbruch);
    connect(OK, &QPushButton::clicked, this, &QDialog::accept);
    auto choosePages = [this] { PrintPages->setChecked(true); };
    connect(PrintFrom, &QSpinBox::valueChanged, this, choosePages);
    connect(PrintTo, &QSpinBox::valueChanged, this, choosePages);
    PrepareForm(this);
}

void TPrintDialogForm::Prepare(int pageCount, bool currentPageAllowed)
{
    const int last = std::max(1, pageCount);
    for (QSpinBox *box : {PrintFrom, PrintTo}) {
        const QSignalBlocker blocker(box);
        box->setRange(1, last);
    }
    {
        const QSignalBlocker from(PrintFrom), to(PrintTo);
        PrintFrom->setValue(1);
        PrintTo->setValue(last);
    }
    PrintActPage->setEnabled(currentPageAllowed);
    PrintAll->setChecked(true);
    PrintCopies->setValue(1);
}

TPrintDialogForm &PrintDialogForm()
{
    static QPointer<TPrintDialogForm> form;
    if (!form)
        form = new TPrintDialogForm(MainWindow());
    return *form;
}
