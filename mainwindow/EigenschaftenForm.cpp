/*
 * Shows and edits the properties of the open family: the submitter's name and address, the start
 * person, the date format and facts about its file. FormShow loads the controls from the current
 * family whenever the dialog is shown, and OKClick writes them back before the dialog closes. In
 * between, m_format and m_separator hold the date format being edited, which FormatChange rebuilds
 * from the controls, and m_chosen holds the start person. The way to pick a person is supplied
 * from outside through SetPersonChooser and shared by all instances of the form.
 */
#include "mainwindow/EigenschaftenForm.h"
#include "mainwindow/ProgramFamily.h"

#include "foundation/AppFolders.h"
#include "foundation/CommonHelpers.h"
#include "foundation/TextEncoding.h"
#include "foundation/ui/EllipsisLabel.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangDateContext.h"
#include "localisation/LangTexts.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/NaviRenderCache.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/RecordList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace
{
// A function static, so the chooser can be set before a form exists and is ready whenever it is
// first asked for.
std::function<TPerson *()> &personChooser()
{
    static std::function<TPerson *()> chooser;
    return chooser;
}

// One line of data text; what does not fit ends in an ellipsis (a folder in its middle).
QLabel *dataLabel(const QString &name, QWidget *parent, Qt::TextElideMode mode = Qt::ElideRight)
{
    auto *label = new TEllipsisLabel(parent, mode);
    label->setObjectName(name);
    label->setMinimumWidth(240);
    return label;
}

// The format in force for the family (the file's, else the system's).
QString familyFormat()
{
    const QString own = QString::fromUtf8(FamilyDateFormat().shortDateFormat);
    return own.isEmpty() ? SystemShortDateFormat() : own;
}

// The separator in force: the family's own, else the one its format is written with.
QChar familySeparator()
{
    const QChar own = FamilyDateFormat().separator;
    if (!own.isNull())
        return own;
    const QChar ofFormat = DateSeparatorOf(familyFormat());
    // The last resort is the system's separator, used when neither the family nor its format
    // yields one.
    return ofFormat.isNull() ? SystemDateSeparator() : ofFormat;
}
} // namespace

TEigenschaftenForm::TEigenschaftenForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("EigenschaftenForm"));
    setWindowTitle(QStringLiteral("Eigenschaften"));
    SetHelpContext(417);
    auto *layout = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl);

    auto *page1 = new QWidget;
    page1->setObjectName(QStringLiteral("TabSheet1"));
    auto *form1 = new QFormLayout(page1);
    Namenzeile = new QLineEdit(page1);
    Namenzeile->setObjectName(QStringLiteral("Namenzeile"));
    Adressenzeilen = new QPlainTextEdit(page1);
    Adressenzeilen->setObjectName(QStringLiteral("Adressenzeilen"));
    Adressenzeilen->setLineWrapMode(QPlainTextEdit::NoWrap);
    Adressenzeilen->setTabChangesFocus(true); // Tab goes on to the buttons, as in every other field
    auto *nameLabel = new QLabel(QStringLiteral("Name:"), page1);
    nameLabel->setObjectName(QStringLiteral("NameLabel"));
    auto *addressLabel = new QLabel(QStringLiteral("Adresse:"), page1);
    addressLabel->setObjectName(QStringLiteral("AdresseLabel"));
    form1->addRow(nameLabel, Namenzeile);
    form1->addRow(addressLabel, Adressenzeilen);
    PageControl->addTab(page1, QStringLiteral("Erstellt durch"));

    auto *page2 = new QWidget;
    page2->setObjectName(QStringLiteral("TabSheet2"));
    auto *page2Layout = new QVBoxLayout(page2);
    auto *group = new QGroupBox(QStringLiteral("Startperson nach dem Öffnen dieser Datei"), page2);
    group->setObjectName(QStringLiteral("Startperson"));
    auto *groupLayout = new QVBoxLayout(group);
    StartPersonOption1 = new QRadioButton(QStringLiteral("zuletzt angezeigte Person"), group);
    StartPersonOption1->setObjectName(QStringLiteral("StartPersonOption1"));
    StartPersonOption2 = new QRadioButton(QStringLiteral("feste Person"), group);
    StartPersonOption2->setObjectName(QStringLiteral("StartPersonOption2"));
    _Startperson = dataLabel(QStringLiteral("_Startperson"), group);
    Personenwahl = new QPushButton(QStringLiteral("Personenwahl"), group);
    Personenwahl->setObjectName(QStringLiteral("Personenwahl"));
    groupLayout->addWidget(StartPersonOption1);
    groupLayout->addWidget(StartPersonOption2);
    auto *chooseRow = new QHBoxLayout;
    chooseRow->addWidget(_Startperson, 1);
    chooseRow->addWidget(Personenwahl);
    groupLayout->addLayout(chooseRow);
    page2Layout->addWidget(group);
    page2Layout->addStretch(1);
    PageControl->addTab(page2, QStringLiteral("Startperson"));

    auto *page4 = new QWidget;
    page4->setObjectName(QStringLiteral("TabSheet4"));
    auto *page4Layout = new QVBoxLayout(page4);
    auto *dateGroup = new QGroupBox(QStringLiteral("Datumsformat der Eingabefelder"), page4);
    dateGroup->setObjectName(QStringLiteral("GroupBox1"));
    auto *form4 = new QFormLayout(dateGroup);
    cbDatumsformat = new QComboBox(dateGroup);
    cbDatumsformat->setObjectName(QStringLiteral("cbDatumsformat"));
    // The order of these entries is fixed by their use: FormShow selects and FormatChange reads
    // them by index, 0 for day-month-year, 1 for month-day-year, 2 for year-month-day and 3 for
    // year-day-month. A new or moved entry needs both places changed.
    cbDatumsformat->addItems({QStringLiteral("TT.MM.JJJJ"), QStringLiteral("MM.TT.JJJJ"),
                              QStringLiteral("JJJJ.MM.TT"), QStringLiteral("JJJJ.TT.MM")});
    _cbDatumstrenner = new QComboBox(dateGroup);
    _cbDatumstrenner->setObjectName(QStringLiteral("_cbDatumstrenner"));
    cbDateSeparatorAtEnd = new QCheckBox(QStringLiteral("Datumstrennzeichen am Ende"), dateGroup);
    cbDateSeparatorAtEnd->setObjectName(QStringLiteral("cbDateSeparatorAtEnd"));
    Datumsbeispiel = dataLabel(QStringLiteral("_Datumsbeispiel"), dateGroup);
    auto *formatLabel = new QLabel(QStringLiteral("Format:"), dateGroup);
    formatLabel->setObjectName(QStringLiteral("FormatLabel"));
    auto *separatorLabel = new QLabel(QStringLiteral("Datumstrennzeichen:"), dateGroup);
    separatorLabel->setObjectName(QStringLiteral("TrennerLabel"));
    auto *exampleLabel = new QLabel(QStringLiteral("Beispiel:"), dateGroup);
    exampleLabel->setObjectName(QStringLiteral("BeispielLabel"));
    form4->addRow(formatLabel, cbDatumsformat);
    form4->addRow(separatorLabel, _cbDatumstrenner);
    form4->addRow(QString(), cbDateSeparatorAtEnd);
    form4->addRow(exampleLabel, Datumsbeispiel);
    page4Layout->addWidget(dateGroup);
    page4Layout->addStretch(1);
    PageControl->addTab(page4, QStringLiteral("Datumsformat"));

    auto *page3 = new QWidget;
    page3->setObjectName(QStringLiteral("TabSheet3"));
    auto *form3 = new QFormLayout(page3);
    _FileName = dataLabel(QStringLiteral("_FileName"), page3);
    _FileType = dataLabel(QStringLiteral("_FileType"), page3);
    _FileDir = dataLabel(QStringLiteral("_FileDir"), page3, Qt::ElideMiddle);
    _FileSize = dataLabel(QStringLiteral("_FileSize"), page3);
    _OrgProg = dataLabel(QStringLiteral("_OrgProg"), page3);
    // The file's row is headed by the picture of a file instead of a caption.
    auto *fileIcon = new QLabel(page3);
    fileIcon->setObjectName(QStringLiteral("ABIcon"));
    fileIcon->setPixmap(style()->standardIcon(QStyle::SP_FileIcon).pixmap(32, 32));
    form3->addRow(fileIcon, _FileName);
    const struct {
        const char *name;
        const char *caption;
        QLabel *field;
    } rows[] = {{"TypLabel", "Typ:", _FileType},
                {"OrtLabel", "Speicherort:", _FileDir},
                {"GroesseLabel", "Größe:", _FileSize},
                {"ProgrammLabel", "Ursprungsprogramm:", _OrgProg}};
    for (const auto &row : rows) {
        // The captions are decoded as UTF-8 because "Größe:" has letters outside ASCII; the object
        // names are plain ASCII.
        auto *label = new QLabel(QString::fromUtf8(row.caption), page3);
        label->setObjectName(QString::fromLatin1(row.name));
        form3->addRow(label, row.field);
    }
    cbSchreibschutz = new QCheckBox(QStringLiteral("Schreibschutz"), page3);
    cbSchreibschutz->setObjectName(QStringLiteral("cbSchreibschutz"));
    form3->addRow(QString(), cbSchreibschutz);
    PageControl->addTab(page3, QStringLiteral("Allgemein"));

    AddOkCancelRow(layout, OK, Abbruch);

    connect(OK, &QPushButton::clicked, this, [this] {
        // The values are stored first, while the dialog is still open; accept then closes it.
        OKClick();
        accept();
    });
    // The signals activated and clicked come only from the user's actions, not from
    // setCurrentIndex or setChecked. FormShow can therefore fill the controls without FormatChange
    // rebuilding the format it has just loaded.
    connect(cbDatumsformat, &QComboBox::activated, this, &TEigenschaftenForm::FormatChange);
    connect(_cbDatumstrenner, &QComboBox::activated, this, &TEigenschaftenForm::FormatChange);
    connect(cbDateSeparatorAtEnd, &QCheckBox::clicked, this, &TEigenschaftenForm::FormatChange);
    connect(Personenwahl, &QPushButton::clicked, this, &TEigenschaftenForm::PersonenwahlClick);
    // Choosing the fixed person while none is known leads straight to the picker. If that yields
    // nobody, the option stays selected, and OKClick then falls back to the last shown person.
    connect(StartPersonOption2, &QRadioButton::clicked, this, [this] {
        if (!m_chosen)
            PersonenwahlClick();
    });
    PrepareForm(this);
}

void TEigenschaftenForm::SetPersonChooser(std::function<TPerson *()> chooser)
{
    personChooser() = std::move(chooser);
}

// Finds the record that holds name and address. The submitter named in the file's HEAD comes
// first; if HEAD names none, the first SUBM record is taken. If neither is found, a record is made
// only when `create` is set, otherwise the result is null, as it is without a database.
TMyData *TEigenschaftenForm::SubmitterRecord(bool create)
{
    TAllData *db = CurrentFamily().Database;
    if (!db)
        return nullptr;
    QByteArray xref;
    if (TRecordList *heads = db->GetRecordList("HEAD"); heads && heads->Count() > 0)
        xref = heads->At(0)->GetValueAt("SUBM").trimmed().toUtf8();
    // When HEAD names a submitter whose record does not exist, the first SUBM record is not used
    // instead. The name is kept, so with HEAD pointing to @U1@ the record created below becomes
    // @U1@ and the pointer then has its target.
    if (!xref.isEmpty()) {
        if (TMyData *record = db->FindRecord("SUBM", xref))
            return record;
    } else if (TRecordList *submitters = db->GetRecordList("SUBM"); submitters && submitters->Count() > 0) {
        return submitters->At(0);
    }
    // Reached with an empty name only when HEAD names no submitter and there is no SUBM record;
    // the new record then gets this fixed name and is found later as the first one.
    if (xref.isEmpty())
        xref = QByteArrayLiteral("@SUBM@");
    if (TMyData *record = db->FindRecord("SUBM", xref))
        return record;
    return create ? db->CreateRecord("SUBM", xref) : nullptr;
}

void TEigenschaftenForm::FormShow()
{
    PageControl->setCurrentIndex(0);
    // Asked without creating, so that merely looking at the properties adds no record to the
    // family.
    if (TMyData *submitter = SubmitterRecord(false)) {
        Namenzeile->setText(submitter->GetValueAt("NAME"));
        QString address = submitter->GetValueAt("ADDR");
        // The stored address has CR LF line ends while the edit field works with LF alone; OKClick
        // turns them back.
        address.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        Adressenzeilen->setPlainText(address);
    } else {
        Namenzeile->clear();
        Adressenzeilen->clear();
    }
    Namenzeile->setModified(false);
    Adressenzeilen->document()->setModified(false);

    const TOpenFamily &family = CurrentFamily();
    // The current person stands in when no start person is stored, so the fixed option can be
    // taken without opening the picker first.
    m_chosen = family.StartPerson ? family.StartPerson : family.CurrentPerson;
    // Mode 2 means a fixed person, but it counts only while there is one; mode 2 without a person
    // is shown as the last shown person.
    const bool fixed = family.StartPersonMode == 2 && family.StartPerson;
    // The two buttons exclude each other, and unchecking the checked one has no effect, so the
    // call that passes true decides, whichever of the two it is.
    StartPersonOption2->setChecked(fixed);
    StartPersonOption1->setChecked(!fixed);
    _Startperson->setText(m_chosen ? m_chosen->GetFullNameSurnameFirst() : QString());
    Personenwahl->setEnabled(bool(personChooser()));

    m_format = familyFormat();
    m_separator = familySeparator();
    // Refilled on each showing, which also drops a separator that was added for an earlier family.
    _cbDatumstrenner->clear();
    _cbDatumstrenner->addItems({QStringLiteral("."), QStringLiteral("/"), QStringLiteral("-")});
    int separatorIndex = _cbDatumstrenner->findText(QString(m_separator));
    // A separator outside the three usual ones gets an entry of its own, so a space, for example,
    // lands at index 3 and the family's value can still be shown and kept.
    if (separatorIndex < 0) {
        _cbDatumstrenner->addItem(QString(m_separator));
        separatorIndex = _cbDatumstrenner->count() - 1;
    }
    _cbDatumstrenner->setCurrentIndex(separatorIndex);
    // The order is recognised by the first and last letter once the separators are gone, so a
    // separator at the end does not disturb it: "dd.MM.yyyy." becomes "ddMMyyyy", starts with d,
    // ends with y and gives 0, while "yyyy-MM-dd" gives 2. The number of letters does not matter,
    // so "d.M.yy" also gives 0. What fits no entry stays at -1, and the box shows no selection.
    QString bare = m_format;
    bare.remove(m_separator);
    int formatIndex = -1;
    if (!bare.isEmpty()) {
        const QChar first = bare.front();
        const QChar last = bare.back();
        if (first == u'd' && last == u'y')
            formatIndex = 0;
        else if (first == u'M' && last == u'y')
            formatIndex = 1;
        else if (first == u'y' && last == u'd')
            formatIndex = 2;
        else if (first == u'y' && last == u'M')
            formatIndex = 3;
    }
    cbDatumsformat->setCurrentIndex(formatIndex);
    cbDateSeparatorAtEnd->setChecked(!m_format.isEmpty() && m_format.back() == m_separator);
    UpdateExample();

    const QString fileName = OpenFamilyFileName();
    if (!fileName.isEmpty()) {
        const QString full = GetDataFileFullPath();
        const QFileInfo info(full);
        _FileName->setText(info.fileName());
        _FileDir->setText(info.absolutePath());
        const QString suffix = info.suffix().toLower();
        QString type = suffix == QLatin1String("wzh")   ? GetLangText("WzhFile")
                       : suffix == QLatin1String("bak") ? GetLangText("BackupFile")
                       : suffix == QLatin1String("ged") ? GetLangText("GedcomFile")
                                                        : QStringLiteral(".") + suffix + GetLangText("XFile");
        if (CurrentFamily().Database && CurrentFamily().Database->WriteProtected)
            type += QStringLiteral(" [") + GetLangText("ReadOnly") + QStringLiteral("]");
        _FileType->setText(type);
        // The count is passed as an int, so a size above 2147483647 bytes is capped there instead
        // of overflowing; a file of 3000000000 bytes shows the cap.
        _FileSize->setText(
            FormatLangTextCount("NumBytes", int(qMin<qint64>(GetFileSizeByName(full), INT_MAX))));
        // The program that wrote the file: the creator stored in an own file, else the source
        // program named by an imported GEDCOM file.
        const QByteArray &creator =
            family.OwnFileCreatorText.isEmpty() ? family.ImportSourceText : family.OwnFileCreatorText;
        _OrgProg->setText(AnsiOrUtf8ToWide(creator));
    } else {
        _FileName->setText(QStringLiteral("[") + GetLangText("NewFamily") + QStringLiteral("]"));
        for (QLabel *label : {_FileDir, _FileType, _FileSize, _OrgProg})
            label->clear();
    }
    // Loaded even when the box is hidden, because OKClick stores its state in either case; a
    // hidden box thus gives back the value it was loaded with.
    cbSchreibschutz->setChecked(CurrentFamily().Database && CurrentFamily().Database->WriteProtected);
    // The box appears only if Shift is held down at the moment the dialog is shown.
    cbSchreibschutz->setVisible(QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier);
}

void TEigenschaftenForm::showEvent(QShowEvent *event)
{
    // Runs before the base class handles the event, so the controls hold the current family's
    // values by then.
    FormShow();
    TTntForm::showEvent(event);
    CenterOnMainForm(this);
    // The name field lies on the first page, which FormShow has just selected, so it is visible
    // and can take the focus.
    Namenzeile->setFocus();
}

void TEigenschaftenForm::UpdateExample()
{
    Datumsbeispiel->setText(QDate::currentDate().toString(m_format));
}

// Rebuilds the working format from the three controls and refreshes the example. With entry 0, the
// separator "/" and the box for the end ticked, the result is "dd/MM/yyyy/". The four entries
// write days and months with two digits and years with four, so a loaded "d.M.yy" becomes the long
// form as soon as one of the controls is used.
void TEigenschaftenForm::FormatChange()
{
    const QString before = Datumsbeispiel->text();
    const QString separatorText = _cbDatumstrenner->currentText();
    const QChar s = separatorText.isEmpty() ? m_separator : separatorText.front();
    switch (cbDatumsformat->currentIndex()) {
    case 0:
        m_format = QStringLiteral("dd") + s + QStringLiteral("MM") + s + QStringLiteral("yyyy");
        break;
    case 1:
        m_format = QStringLiteral("MM") + s + QStringLiteral("dd") + s + QStringLiteral("yyyy");
        break;
    case 2:
        m_format = QStringLiteral("yyyy") + s + QStringLiteral("MM") + s + QStringLiteral("dd");
        break;
    case 3:
        m_format = QStringLiteral("yyyy") + s + QStringLiteral("dd") + s + QStringLiteral("MM");
        break;
    // No entry is selected, so the format matched none of the four orders and only its separator
    // is exchanged. The start is the family's stored format, not m_format, so repeated changes do
    // not build on each other.
    default: {
        QString format = familyFormat();
        format.replace(familySeparator(), s);
        // A separator at the end is taken off because the check box alone decides about it below.
        // A stored "M.d." with "/" chosen becomes "M/d/" and then "M/d", and gets its end back
        // only if the box is ticked.
        if (format.endsWith(s))
            format.chop(1);
        m_format = format;
        break;
    }
    }
    if (cbDateSeparatorAtEnd->isChecked())
        m_format += s;
    m_separator = s;
    UpdateExample();
    if (Datumsbeispiel->text() != before) {
        SetFamilyDataChanged(true);
        NaviRenderCache().ClearNaviCache();
    }
}

void TEigenschaftenForm::PersonenwahlClick()
{
    if (!personChooser())
        return;
    // When the chooser returns null, the person and the selected option stay as they were.
    if (TPerson *person = personChooser()()) {
        m_chosen = person;
        _Startperson->setText(person->GetFullNameSurnameFirst());
        // This does not send clicked, so the handler of the option does not open the picker a
        // second time.
        StartPersonOption2->setChecked(true);
    }
}

void TEigenschaftenForm::OKClick()
{
    const QString name = Namenzeile->text();
    const QString address = Adressenzeilen->toPlainText();
    // A missing record is created only when there is something to store; with both fields empty
    // the family gets no blank submitter.
    TMyData *submitter = SubmitterRecord(!name.isEmpty() || !address.isEmpty());
    if (submitter) {
        QString stored = address;
        stored.replace(QLatin1String("\n"), QLatin1String("\r\n"));
        // Compared before the new values are set, since afterwards both sides would be equal. The
        // address is compared in its stored form with CR LF, otherwise each address of several
        // lines would count as changed.
        const bool changed = submitter->GetValueAt("NAME") != name || submitter->GetValueAt("ADDR") != stored;
        submitter->SetValueAt("NAME", name);
        submitter->SetValueAt("ADDR", stored);
        if (changed)
            SetFamilyDataChanged(true);
    }

    // The start person travels in the family's file: the writers store the family's own values.
    TOpenFamily &family = CurrentFamily();
    // The fixed option without a person is stored as mode 1, so mode 2 is never written here with
    // a null start person.
    if (StartPersonOption2->isChecked() && m_chosen) {
        if (family.StartPersonMode != 2 || family.StartPerson != m_chosen)
            SetFamilyDataChanged(true);
        family.StartPersonMode = 2;
        family.StartPerson = m_chosen;
    } else {
        if (family.StartPersonMode != 1)
            SetFamilyDataChanged(true);
        // StartPerson is left as it is, so FormShow can offer the same person again the next time
        // the dialog opens.
        family.StartPersonMode = 1;
    }
    // The working values go to the family only here, so a format tried out and then cancelled does
    // not become the family's format.
    SetFamilyDateFormat({m_separator, m_format.toUtf8()});
    if (TAllData *db = CurrentFamily().Database)
        db->WriteProtected = cbSchreibschutz->isChecked();
}
