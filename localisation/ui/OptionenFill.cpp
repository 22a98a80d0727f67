// The options dialog's showing and OK: every control filled from the settings in memory
// (silently: no handler changes anything while the controls are filled), every page checked
// before anything is applied, then the controls copied back and the settings saved.
#include "localisation/ui/OptionenForm.h"

#include "foundation/AppFolders.h"
#include "foundation/FileHelpers.h"
#include "foundation/IniValues.h"
#include "foundation/MessageBox.h"
#include "foundation/TextUtils.h"
#include "foundation/ui/CheckGroupBox.h"
#include "foundation/ui/RadioGroup.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/SettingsStore.h"
#include "localisation/ui/OptionenControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>

#include <cmath>
#include <limits>

namespace
{

/// The page's node or a node below it is selected.
bool isNodeOrChildSelected(const QTreeWidgetItem *node, const QTreeWidgetItem *current)
{
    // Climbs from the selected node to the root, so a selection anywhere below the page's node
    // counts. With nothing selected the loop does not run and the answer is false.
    for (const QTreeWidgetItem *item = current; item; item = item->parent())
        if (item == node)
            return true;
    return false;
}

// The row must exist in the list, because item() returns null for any other row.
bool isChecked(const QListWidget *list, int item)
{
    return list->item(item)->checkState() == Qt::Checked;
}

void setChecked(QListWidget *list, int item, bool checked)
{
    list->item(item)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

/// The integer at the start of the text: leading blanks, an optional sign, digits; 0 when
/// there is none. Held within the range of an int.
int leadingInteger(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    qint64 value = 0;
    bool any = false;
    // isDigit() also accepts the digits of other scripts; the limit of 128 keeps to 0 to 9, the
    // only ones for which subtracting '0' gives the value. Reading stops at the first other
    // character, so "12 Jahre" gives 12.
    for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i) {
        any = true;
        // Capping at each step keeps a long row of digits from overflowing the 64-bit value. The
        // cap is one above the largest int, 2147483648, so that the smallest int can still be
        // reached with a minus sign; without the sign the clamp below brings it down to
        // 2147483647.
        value = std::min<qint64>(value * 10 + (text[i].unicode() - u'0'),
                                 qint64(std::numeric_limits<int>::max()) + 1);
    }
    if (!any)
        return 0;
    value = negative ? -value : value;
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

/// A whole number as the strict conversion of the Internet page takes it.
bool strictInteger(const QString &text, int *value)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    // The target is written only on success, so a text such as "12a" leaves the old number in
    // place. A null pointer asks for the check alone.
    if (ok && value)
        *value = v;
    return ok && !text.trimmed().isEmpty();
}

// Rounds instead of cutting off, because most percentages have no exact float. The float nearest
// to 0.29 lies slightly below it, and cutting off after the multiplication would show 28.
int percentOf(float factor)
{
    return int(std::lround(double(factor) * 100.0));
}

// The way back from percentOf: 29 gives 0.29 and shows as 29 again, so repeated OKs do not make a
// value drift. Anything finer than a percent is lost, as 0.125 is shown as 13 and stored as 0.13.
float factorOf(int percent)
{
    return float(percent * 0.01);
}

// Prefers the state reported through the installed link and falls back to the stored setting when
// there is no such link.
bool showMarginsNow()
{
    const auto &links = OptionenFormLinks();
    return links.getShowMargins ? links.getShowMargins() : Settings().Druck.ShowMargins;
}

} // namespace

// ---- showing

void TOptionenForm::FormShow()
{
    // StartPageIndex is a request for this one showing. Without a valid one the tree keeps its
    // selection, and a selection already on the page or on a node below it is not moved either.
    if (StartPageIndex >= 0 && StartPageIndex < OptionenPageCount) {
        if (!isNodeOrChildSelected(m_nodes[StartPageIndex], m_tree->currentItem()))
            ShowPage(StartPageIndex);
    }
    // Clears the request so that the next showing does not jump to the same page.
    StartPageIndex = -1;

    ApplyContrastColors();
    CenterOnMainForm(this);
    m_tree->expandAll();

    m_filling = true;
    FillGeneralPages();
    FillPrintPages();
    // Without the link the box stays unchecked, and CopyGeneralPages then leaves the button alone
    // as well.
    if (const auto &visible = OptionenFormLinks().internetButtonVisible)
        IsShowInternetSymbol->setChecked(visible());
    else
        IsShowInternetSymbol->setChecked(false);
    // Must be off before the handlers below are called by hand, since they are meant to act on the
    // values just filled in.
    m_filling = false;

    // The states that follow from the values shown.
    cbAutoSpeichernClick();
    NameKennzeichenChange();
    ChartLinesClick();
    MaxAnzGenAT->setEnabled(NichtAlleGenAT->isChecked());
    // The siblings' generation limit depends on two controls: its own check box and the sibling
    // group around it. The limits above and below depend on one check box each.
    GwMaxAnzGenAT->setEnabled(GwNichtAlleGenAT->isChecked() && GeschwisterAT->GetChecked());
    MaxAnzGenST->setEnabled(NichtAlleGenST->isChecked());
    DrawNavigatorSwatches();
    DrawChartColorButtons();

    AhnentafelBox->setProperty("Tag", 0);
    StammtafelBox->setProperty("Tag", 0);
    PageControlChange();
    m_tree->setFocus();
}

// Fills the general pages from the settings in memory; CopyGeneralPages is the way back. A control
// added to one needs its line in the other, with the same row, index and inversion, or OK would
// store something else than was shown.
void TOptionenForm::FillGeneralPages()
{
    const TSettings &s = Settings();
    const TGeneralSettings &g = s.Allgemein;

    // Page "Allgemein".
    m_navColors[0] = g.NavigatorColor;
    m_navColors[1] = g.NavigatorLineColor;
    m_navColors[2] = g.NavigatorMaleColor;
    m_navColors[3] = g.NavigatorFemaleColor;
    m_navColors[4] = g.NavigatorUnknownColor;
    // Remembered so that OK writes the splash switch only when the user has changed it.
    m_initialShowSplash = ReadShowSplash();
    // The position in this array is the row in AllgemeineOptionen, and CopyGeneralPages uses the
    // same 28 positions. Row 2 is the splash switch, which does not come from the settings in
    // memory, and row 9 shows NavigatorBild inverted. A new option has to go to the same place in
    // both arrays and in the list.
    const bool general[28] = {g.LetzteWZH,
                              g.GrossKlein,
                              m_initialShowSplash,
                              g.UseLookupLists,
                              g.OpenLastUsed,
                              g.BigIcons,
                              g.IconText,
                              g.RufnameOnly,
                              g.NoSurname3,
                              !g.NavigatorBild,
                              g.NurRufnamenImNavigator,
                              g.EinsegnungIstKonfirmation,
                              g.ShowGedcomReport,
                              g.NewPersonInfo,
                              g.EndOfSortInfo,
                              g.RemovableDrivePicCopy,
                              g.InsertPersonInfo,
                              g.HTMLPrivacyPolicyMessage,
                              g.ShowCsvWarning,
                              g.ChangePlaceQuestion,
                              g.AutoRepairDates,
                              g.RufnameInVornamen,
                              g.AskCopyToMediaDir,
                              g.ShowUserdefinedEventMessage,
                              g.ShowClipboardText,
                              g.AskNewPersonChange,
                              g.ShowDuplicatePersonsInChart,
                              g.ExifAdjustOrientation};
    for (int i = 0; i < 28; ++i)
        setChecked(AllgemeineOptionen, i, general[i]);

    // Page "Verzeichnisse".
    const TFileSettings &d = s.Dateien;
    for (QLineEdit *edit : {WzhPath, SBPath, TxtPath, PicPath})
        edit->clear();
    if (!d.Familien.isEmpty())
        WzhPath->setText(d.Familien);
    if (!d.Suchbegriffe.isEmpty())
        SBPath->setText(d.Suchbegriffe);
    if (!d.Ausgaben.isEmpty())
        TxtPath->setText(d.Ausgaben);
    if (!d.Bilder.isEmpty())
        PicPath->setText(d.Bilder);
    SichKopie->setValue(d.BackupNum);
    InfoText->setChecked(d.Info);
    cbAutoSpeichern->setChecked(d.AutoSpeichern);
    seAutoSpeichern->setValue(d.AutoSpeichernMinuten);
    cbUseWzhfileDir->setChecked(d.UseWzhfileDir);

    // Page "Suche".
    const TSearchSettings &f = s.Search;
    // The group is the opposite of the setting: checked means that only the chosen fields are
    // searched. The field boxes below are filled in either case, so the choice survives while all
    // fields are searched.
    Suchbereich->SetChecked(!f.AllFields);
    VorGeburtsnamen->setChecked(f.Name);
    Beruf->setChecked(f.Occu);
    Datumsfelder->setChecked(f.Dates);
    Ortsfelder->setChecked(f.Places);
    Quellen->setChecked(f.Sources);
    Zustze->setChecked(f.Notes);
    Eltern->setChecked(f.Parents);
    Geschwister->setChecked(f.Siblings);
    Partner->setChecked(f.Spouses);
    Kinder->setChecked(f.Children);
    (f.MinOneTerm ? mindestenseinSuchbegriff : alleSuchbegriffe)->setChecked(true);
    nurganzeWrter->setChecked(f.CompleteWords);
    GroKleinschreibung->setChecked(f.UpperLowerCase);

    // Page "Datenschutz".
    const TPrivacySettings &p = s.Datenschutz;
    GBDSLebende->SetChecked(p.DSLebende);
    QRadioButton *living[4] = {RBDSLnurName, RBDSLBeruf, RBDSLohneDatum, RBDSLalleFelder};
    // A stored number outside 0 to 3 has no button and would read past the array, so the buttons
    // are then left as they are.
    if (p.DSLRB >= 0 && p.DSLRB <= 3)
        living[p.DSLRB]->setChecked(true);
    CBDSLAnmerkungen->setChecked(p.DSLAnmerkungen);
    CBDSLQuellen->setChecked(p.DSLQuellen);
    CBDSLBilder->setChecked(p.DSLBilder);
    EditDSmaxAlter->setText(QString::number(p.DSmaxAlter));
    // Only 0 and 1 have a button here. Any other number changes neither of them, and OK then
    // stores 1 or 0 according to the button that is set.
    if (p.DSVRB == 0)
        RBDSValleFelder->setChecked(true);
    else if (p.DSVRB == 1)
        RBDSVwieLebende->setChecked(true);
    EditDSVJahretot->setText(QString::number(p.DSVJahretot));

    // Page "Dateiverknüpfung", then the GEDCOM-import date format.
    if (g.WzhLink >= 0 && g.WzhLink <= 2)
        RGWzhDatei->SetItemIndex(g.WzhLink);
    // A number without an entry is skipped and the group keeps the item it had. OK stores that
    // item, so the unknown number does not survive.
    if (g.GedLink >= 0 && g.GedLink <= 2)
        RGGedDatei->SetItemIndex(g.GedLink);
    LoadGedcomDateFormat();

    // Page "Plausibilitätsprüfung".
    const bool plausi[9] = {g.PlausiBeiEingabe,       g.PlausiDoppeltePersonen,
                            g.PlausiSuchtBilder,      g.PlausiUnbekanntesGeschlecht,
                            g.PlausiKeineVerweise,    g.PlausiUnterstriche,
                            g.PlausiZukunftsdatum,    g.PlausiGedcomDatum,
                            g.PlausiRufnameInVornamen};
    // As with the general options, the array position is the list row, and the pointer array in
    // CopyGeneralPages has to keep the same order.
    for (int i = 0; i < 9; ++i)
        setChecked(PlausiOptionen, i, plausi[i]);
    EditPlausiMinAlterGeburt->setText(QString::number(g.PlausiMinAlterGeburt));
    EditPlausiMaxAlterGeburtM->setText(QString::number(g.PlausiMaxAlterGeburtM));
    EditPlausiMaxAlterGeburtW->setText(QString::number(g.PlausiMaxAlterGeburtW));
    EditPlausiMinAlterEhe->setText(QString::number(g.PlausiMinAlterEhe));
    EditPlausiMaxDiffPartner->setText(QString::number(g.PlausiMaxDiffPartner));
    EditPlausiMaxDiffGeschwister->setText(QString::number(g.PlausiMaxDiffGeschwister));
    // Comes from its own setting, not from DSmaxAlter, so the two maximum ages can differ here
    // until OK brings them together.
    EditPlausiMaxAlter->setText(QString::number(g.PlausiMaxAlter));

    // Page "Textbausteine".
    const TTextBlockSettings &t = s.Textbausteine;
    TBSGeboren->setText(t.geboren);
    TBSGetauft->setText(t.getauft);
    TBSEingesegnet->setText(t.eingesegnet);
    TBSGeheiratet->setText(t.geheiratet);
    TBSUnverheiratet->setText(t.unverheiratet);
    TBSGeschieden->setText(t.geschieden);
    TBSGestorben->setText(t.gestorben);
    TBSBegraben->setText(t.begraben);
    TBSGeburtsname->setText(t.Geburtsname);

    // Page "Internet".
    const TInternetSearchSettings &i = s.InternetSearch;
    (i.InternetSearchVariant == 2   ? IsAlways
     : i.InternetSearchVariant == 1 ? IsAsk
                                    : IsNever)
        ->setChecked(true);
    EditIsPersonCount->setText(QString::number(i.InternetSearchPersons));
    EditIsDayInterval->setText(QString::number(i.InternetSearchDays));
    if (i.InternetPersonButton >= 0 && i.InternetPersonButton <= 2)
        IsPersonButton->SetItemIndex(i.InternetPersonButton);
    IsMyHeritageEmail->setText(i.MyHeritageEmail);
    (i.MyHeritageOption == 0   ? IsMyHeritageRM
     : i.MyHeritageOption == 1 ? IsMyHeritageSM
                               : IsMyHeritageAll)
        ->setChecked(true);
    IsSearchWhenOpen->SetChecked(i.InternetSearchWhenOpen);
    IsNotLivingPersons->setChecked(i.InternetSearchNotLiving);
    AutoUpdateOption->setChecked(g.AutoCheckUpdates);

    // Page "Namensdarstellung".
    QRadioButton *modes[3] = {rbFNBIRTH, rbFNMARR, rbFNMARRBIRTH};
    // The array position is the stored number: 0 for rbFNBIRTH, 1 for rbFNMARR, 2 for
    // rbFNMARRBIRTH. CopyGeneralPages spells out the same numbers when it reads the buttons back.
    if (t.FamilyNameMode >= 0 && t.FamilyNameMode <= 2)
        modes[t.FamilyNameMode]->setChecked(true);
    if (t.NoAfterName >= 0 && t.NoAfterName <= 2)
        NameKennzeichen->setCurrentIndex(t.NoAfterName);
    cbNumInOutputs->setChecked(t.NumInOutputs);
    cbNumInNavigator->setChecked(t.NumInNavigator);
    cbShortenRINs->setChecked(t.ShortenRINs);
}

// Fills the list, chart and poster pages; CopyPrintPages is the way back. Colours and picture
// paths have no control that holds them in full, so they go into members which the dialog works on
// until OK.
void TOptionenForm::FillPrintPages()
{
    const TSettings &s = Settings();
    // The margins are kept and shown as text. CheckPages turns down a text whose conversion gives
    // less than 0, so a negative margin is refused in the same way as one that is no number.
    RLinks->setText(s.Raender.links);
    RRechts->setText(s.Raender.rechts);
    ROben->setText(s.Raender.oben);
    RUnten->setText(s.Raender.unten);
    FontName->setText(s.Schrift.Name);
    FontSize->setText(s.Schrift.Groesse);

    const TPrintSettings &d = s.Druck;
    ReplaceNewlines->setChecked(d.ReplaceNewlines);
    PrintAllDataCheckBox->SetChecked(d.PrintAllData3);
    // This box is the opposite of its setting: checked means that the details of places are left
    // out. CopyPrintPages inverts it again.
    PrintPlacesDetailsCheckBox->setChecked(!d.PrintPlacesDetails);
    NoPrintPrivacyCheckBox->setChecked(d.NoPrintPrivacy);
    // PersDaten is a set of bits, and only the two for notes and sources have a box on this page.
    cbListNotes->setChecked(d.PersDaten & PersDatenBits::Notes);
    cbListSources->setChecked(d.PersDaten & PersDatenBits::Sources);
    cbHeaderDate->setChecked(d.PbDate);
    cbHeaderAuthor->setChecked(d.PbAuthor);
    // Not read from d directly, because the margins may have been switched elsewhere since the
    // setting was stored.
    ShowMarginsCheckBox->setChecked(showMarginsNow());
    cbPreviewLines->setChecked(d.PreviewLines);
    cbListNoteSourceAtEnd->setChecked(d.ListNoteSourceAtEnd);
    (d.PlaceBeforeDate ? rbOrtDatum : rbDatumOrt)->setChecked(true);

    const TChartSettings &t = s.Tafel;
    TafelUeberschriftCB->SetChecked(t.TafelUeberschrift);
    TafelUeberschriftEdit->setText(t.TafelUeberschriftText);
    // The settings hold factors and the spin boxes show percentages: 0.5 appears as 50.
    // CopyPrintPages converts back with factorOf.
    GroesseUeberschriftSpinEdit->setValue(percentOf(t.GroesseUeberschrift));
    TextVerkleinerAnteilSpinEdit->setValue(percentOf(t.TextVerkleinerAnteil));
    (t.TafelUeberschriftEigene ? RBEigene : RBStandard)->setChecked(true);
    AbstandZwischenRahmen->setValue(percentOf(t.PlatzZwischenRahmen));
    LinienDicke->setValue(t.LinienDicke);
    MindestRandAbstand->setValue(t.MindestRandAbstand);

    UseBackgroundPictureCB->SetChecked(t.UseBackgroundPicture);
    BackgroundPictureProportionalCB->SetChecked(t.BackgroundPictureProportional);
    // The member keeps the complete stored name, while the edit shows only its name part. OK
    // stores the member, so the edit must not be taken as the source of the path.
    m_backgroundPicture = t.BackgroundPictureName;
    BackgroundPictureNameEdit->setText(m_backgroundPicture.isEmpty() ? QString()
                                                                     : ExtractNamePart(m_backgroundPicture));
    (t.BackgroundPictureBehindChart ? RBBehindChart : RBCompleteCanvas)->setChecked(true);
    BackgroundPictureCutOffCB->setChecked(t.BackgroundPictureCutOff);

    (t.LineColorLikeHeader ? RBLineColorLikeHeader : RBOwnLineColor)->setChecked(true);
    (t.ChartLinesCompact ? RBChartLinesCompact : RBChartLinesUserDefined)->setChecked(true);
    ChartLinesUserDefinedValueEdit->setValue(t.ChartLinesUserDefinedValue);
    NoChildrenMarkerCB->setChecked(t.NoChildrenMarker);
    BilderQuadratischCB->setChecked(t.BilderQuadratisch);
    BilderMitRandCB->setChecked(t.BilderMitRand);
    FooterCB->SetChecked(t.Footer);
    CBFooterDate->setChecked(t.FooterDate);
    CBFooterTime->setChecked(t.FooterTime);
    CBFooterPersons->setChecked(t.FooterPersons);
    CBFooterFile->setChecked(t.FooterFile);
    CBFooterProgram->setChecked(t.FooterProgram);
    CBFooterGenerations->setChecked(t.FooterGenerations);
    CBFooterAuthor->setChecked(t.FooterAuthor);
    UseBackgroundColorCB->SetChecked(t.UseBackgroundColor);
    BackgroundColorGradientCB->SetChecked(t.BackgroundColorGradient);

    MitBildCGB->SetChecked(t.RahmenMitBilder);
    // An index outside the list falls back to the first entry here, whereas the radio groups keep
    // the item they had.
    TafelbilderCB->setCurrentIndex(
        t.Tafelbilder >= 0 && t.Tafelbilder < TafelbilderCB->count() ? t.Tafelbilder : 0);
    // Inverted: the setting says outside the frame, the box says inside.
    BilderInnerhalbRahmenCB->setChecked(!t.BilderAusserhalbRahmen);
    UseDefaultPicsCGB->SetChecked(t.UseDefaultPic);
    DefPicBgTransparentCB->setChecked(t.DefPicBgTransparent);
    // The member is set before ShowMalePicture, which takes no argument and so needs the file name
    // in place. The female picture follows the same order.
    m_malePicture = t.MaleProfileFile;
    ShowMalePicture();
    m_femalePicture = t.FemaleProfileFile;
    ShowFemalePicture();

    const TAncestorPosterSettings &a = s.Ahnenposter;
    NichtAlleGenAT->setChecked(a.ATNichtAlleGen);
    MaxAnzGenAT->setValue(a.ATMaxAnzGen);
    GeschwisterAT->SetChecked(a.ATGeschwister);
    GwNichtAlleGenAT->setChecked(a.ATGwNichtAlleGen);
    GwMaxAnzGenAT->setValue(a.ATGwMaxAnzGen);
    GwNachkommenAT->setChecked(a.ATGeschwisterKinder);
    GwPartnerAT->setChecked(a.ATGeschwisterPartner);
    PartnerAT->SetChecked(a.ATPartner);
    ProbandPartnerVorfahrenAT->setChecked(a.ATProbandPartnerVorfahren);
    PartnerPartnerAT->setChecked(a.ATPartnerPartner);
    StiefelternAT->SetChecked(a.ATStiefeltern);
    StiefgeschwisterAT->setChecked(a.ATStiefgeschwister);
    MehrVorfahrenAT->setChecked(a.ATMehrVorfahren);
    MehrNachkommenAT->setChecked(a.ATMehrNachkommen);

    const TDescendantPosterSettings &st = s.Stammposter;
    NichtAlleGenST->setChecked(st.STNichtAlleGen);
    MaxAnzGenST->setValue(st.STMaxAnzGen);
    ProbandenGeschwisterST->setChecked(st.STProbandenGeschwister);
    if (st.ZuDruckendeNF >= 0 && st.ZuDruckendeNF <= 2)
        ZuDruckendeNF->SetItemIndex(st.ZuDruckendeNF);
    PartnerST->SetChecked(st.STPartner);
    PartnerSTNFL->setChecked(st.STPartnerNFL);
    PartnerPartnerST->setChecked(st.STPartnerPartner);
    // These two options stand with the descendant poster's controls but are stored with the
    // ancestor poster's settings, hence a and not st. CopyPrintPages writes them back to the same
    // place.
    MehrVorfahrenST->setChecked(a.STMehrVorfahren);
    MehrNachkommenST->setChecked(a.STMehrNachkommen);

    // Working copies of the chart colours, stored on OK. FormShow draws the colour buttons after
    // this method has returned.
    m_bgColor1 = t.BackgroundColor1;
    m_bgColor2 = t.BackgroundColor2;
    m_lineColor = t.LineColor;

    // The picture sets are listed once per run, at the first showing.
    if (DefProfwahl->count() == 0) {
        // As long as the combo box has no entry, for instance because neither folder holds a
        // picture set, the folders are read again at the next showing.
        m_pictureSetFiles.clear();
        m_pictureSetSections.clear();
        const QString shipped = GetProgramFilePath(QStringLiteral("ProfilePics"));
        const QString own = GetUserDataFilePath(QStringLiteral("ProfilePics"));
        LoadPictureSets(shipped);
        // Both names can lead to the same folder, and then each set would be listed twice. The
        // comparison ignores upper and lower case, as Windows does for file names.
        if (QString::compare(shipped, own, Qt::CaseInsensitive) != 0)
            LoadPictureSets(own);
        // A combo box selects its first entry by itself when it is filled; this takes the
        // selection away so that no set appears as chosen.
        DefProfwahl->setCurrentIndex(-1);
    }
}

// ---- OK

bool TOptionenForm::CheckPages()
{
    // Brings up the page with the fault first, because an edit on a hidden page could not take the
    // focus. Without an edit to name, the focus goes to the tree. The result false lets a check
    // report and leave in one statement.
    auto fail = [this](TOptionenPage page, QWidget *focus, const char *key) {
        ShowPage(int(page));
        if (focus)
            focus->setFocus();
        else
            m_tree->setFocus();
        ShowAppMessageBox(GetLangText(key), MB_OK | MB_ICONEXCLAMATION);
        return false;
    };
    // Margins, whatever page is shown: a text that is no number would reach the print layer.
    for (QLineEdit *margin : {RLinks, RRechts, ROben, RUnten})
        if (StrToFloatTolerant(margin->text().toUtf8(), -1) < 0)
            return fail(TOptionenPage::ListenDesign, margin, "ValueIsNotNumeric");
    // Fields need to be chosen only while the search is limited to them; with the group unchecked
    // all fields are searched and the boxes do not matter.
    if (Suchbereich->GetChecked()) {
        bool any = false;
        // Takes in every check box below the panel, at any depth. A box placed there for another
        // purpose would count as a chosen field and let an empty choice pass.
        for (const QCheckBox *box : SuchbereichPanel->findChildren<QCheckBox *>())
            any |= box->isChecked();
        if (!any)
            return fail(TOptionenPage::Suche, nullptr, "NoSearchAreaSelected");
    }
    // The two numbers of the search at opening; while that search is off their edits are
    // disabled, and a text that is no number there keeps the stored value.
    for (QLineEdit *number : {EditIsPersonCount, EditIsDayInterval})
        if (number->isEnabled() && !strictInteger(number->text(), nullptr))
            return fail(TOptionenPage::Internet, number, "ValueIsNotNumeric");
    return true;
}

void TOptionenForm::OKClick()
{
    // Keeps the result at 0 when a check fails and the dialog stays open; accept() sets it at the
    // end.
    setResult(0);
    // The checks come before the first copy, so a refused text leaves all settings as they were.
    if (!CheckPages())
        return;
    // The order matters: saving works from the settings in memory, so both groups of pages have to
    // be copied first. The dialog closes only after everything has been saved.
    CopyGeneralPages();
    CopyPrintPages();
    SaveSettings();
    SavePrintSettings();
    accept();
}

// Copies the general pages into the settings in memory and passes some changes on at once: the
// list of recent files, the autosave timer and the Internet button. These go through links that
// may be missing, so each is tested before use.
void TOptionenForm::CopyGeneralPages()
{
    TSettings &s = Settings();
    TGeneralSettings &g = s.Allgemein;
    const TOptionenFormLinks &links = OptionenFormLinks();

    // The maximum age shown twice: the page shown now wins.
    if (CurrentPageIndex() == int(TOptionenPage::Datenschutz))
        EditPlausiMaxAlter->setText(EditDSmaxAlter->text());
    else if (CurrentPageIndex() == int(TOptionenPage::Plausi))
        EditDSmaxAlter->setText(EditPlausiMaxAlter->text());

    // The colour choices reach the settings only here, in the order in which FillGeneralPages
    // loaded them.
    g.NavigatorColor = m_navColors[0];
    g.NavigatorLineColor = m_navColors[1];
    g.NavigatorMaleColor = m_navColors[2];
    g.NavigatorFemaleColor = m_navColors[3];
    g.NavigatorUnknownColor = m_navColors[4];

    // Pointers to the settings let one loop write all rows. The order is that of the array in
    // FillGeneralPages; a null pointer keeps the place of a row that is handled separately below,
    // so that the rows after it do not shift.
    bool *general[28] = {&g.LetzteWZH,
                         &g.GrossKlein,
                         nullptr, // the splash switch goes to the file directly
                         &g.UseLookupLists,
                         &g.OpenLastUsed,
                         &g.BigIcons,
                         &g.IconText,
                         &g.RufnameOnly,
                         &g.NoSurname3,
                         nullptr, // NavigatorBild, inverted
                         &g.NurRufnamenImNavigator,
                         &g.EinsegnungIstKonfirmation,
                         &g.ShowGedcomReport,
                         &g.NewPersonInfo,
                         &g.EndOfSortInfo,
                         &g.RemovableDrivePicCopy,
                         &g.InsertPersonInfo,
                         &g.HTMLPrivacyPolicyMessage,
                         &g.ShowCsvWarning,
                         &g.ChangePlaceQuestion,
                         &g.AutoRepairDates,
                         &g.RufnameInVornamen,
                         &g.AskCopyToMediaDir,
                         &g.ShowUserdefinedEventMessage,
                         &g.ShowClipboardText,
                         &g.AskNewPersonChange,
                         &g.ShowDuplicatePersonsInChart,
                         &g.ExifAdjustOrientation};
    for (int i = 0; i < 28; ++i)
        if (general[i])
            *general[i] = isChecked(AllgemeineOptionen, i);
    // Row 9 reads "no picture", so the setting is its opposite, as in FillGeneralPages.
    g.NavigatorBild = !isChecked(AllgemeineOptionen, 9);
    // Compared with the value read when the dialog was shown, so the switch is not written again
    // at every OK.
    if (isChecked(AllgemeineOptionen, 2) != m_initialShowSplash)
        WriteShowSplash(isChecked(AllgemeineOptionen, 2));
    // Comes after the loop, which has just given LetzteWZH its new value.
    if (links.showRecentFiles)
        links.showRecentFiles(g.LetzteWZH);

    TFileSettings &d = s.Dateien;
    d.Familien = WzhPath->text();
    d.Suchbegriffe = SBPath->text();
    d.Ausgaben = TxtPath->text();
    d.Bilder = PicPath->text();
    d.BackupNum = SichKopie->value();
    // There is no control for this switch; it follows from the number of copies, and 0 turns it
    // off.
    d.Kopie = d.BackupNum > 0;
    d.Info = InfoText->isChecked();
    d.UseWzhfileDir = cbUseWzhfileDir->isChecked();
    d.AutoSpeichern = cbAutoSpeichern->isChecked();
    d.AutoSpeichernMinuten = seAutoSpeichern->value();
    // Called once the folder texts and UseWzhfileDir are stored, so that it finds the new values.
    ApplyFolderPresets();
    // Either the link or the timer itself may be missing; the new values are then only stored.
    if (QTimer *timer = links.autoSaveTimer ? links.autoSaveTimer() : nullptr) {
        // Touched only when the interval differs, because a new interval restarts a running timer,
        // and every OK would then put off the next autosave.
        if (timer->interval() != d.autoSaveIntervalMs()) {
            timer->stop();
            timer->setInterval(d.autoSaveIntervalMs());
        }
        // Also starts the timer again after the stop above. Going from 5 to 10 minutes with
        // autosave on stops it, sets 10 minutes, finds it inactive and starts it; with autosave
        // switched off in the same step it stays stopped.
        if (timer->isActive() != d.AutoSpeichern) {
            if (d.AutoSpeichern)
                timer->start();
            else
                timer->stop();
        }
    }

    TSearchSettings &f = s.Search;
    f.Name = VorGeburtsnamen->isChecked();
    f.Occu = Beruf->isChecked();
    f.Dates = Datumsfelder->isChecked();
    f.Places = Ortsfelder->isChecked();
    f.Sources = Quellen->isChecked();
    f.Notes = Zustze->isChecked();
    f.Parents = Eltern->isChecked();
    f.Siblings = Geschwister->isChecked();
    f.Spouses = Partner->isChecked();
    f.Children = Kinder->isChecked();
    f.MinOneTerm = mindestenseinSuchbegriff->isChecked();
    f.CompleteWords = nurganzeWrter->isChecked();
    f.UpperLowerCase = GroKleinschreibung->isChecked();
    // Inverted as in FillGeneralPages. The single fields above are stored even when all fields are
    // searched, so the choice is there when the group is checked again.
    f.AllFields = !Suchbereich->GetChecked();

    TTextBlockSettings &t = s.Textbausteine;
    t.geboren = TBSGeboren->text();
    t.getauft = TBSGetauft->text();
    t.eingesegnet = TBSEingesegnet->text();
    t.geheiratet = TBSGeheiratet->text();
    t.unverheiratet = TBSUnverheiratet->text();
    t.geschieden = TBSGeschieden->text();
    t.gestorben = TBSGestorben->text();
    t.begraben = TBSBegraben->text();
    t.Geburtsname = TBSGeburtsname->text();
    // With neither of the two tested buttons set the result is 0, the number of rbFNBIRTH, so the
    // setting leaves here within 0 to 2.
    t.FamilyNameMode = rbFNMARR->isChecked() ? 1 : rbFNMARRBIRTH->isChecked() ? 2 : 0;
    t.NoAfterName = NameKennzeichen->currentIndex();
    t.ShortenRINs = cbShortenRINs->isChecked();
    t.NumInOutputs = cbNumInOutputs->isChecked();
    t.NumInNavigator = cbNumInNavigator->isChecked();

    TPrivacySettings &p = s.Datenschutz;
    p.DSLebende = GBDSLebende->GetChecked();
    // The numbers are the positions in the array living of FillGeneralPages. RBDSLnurName needs no
    // test, as 0 is what remains.
    p.DSLRB = RBDSLBeruf->isChecked()        ? 1
              : RBDSLohneDatum->isChecked()  ? 2
              : RBDSLalleFelder->isChecked() ? 3
                                             : 0;
    p.DSLAnmerkungen = CBDSLAnmerkungen->isChecked();
    p.DSLQuellen = CBDSLQuellen->isChecked();
    p.DSLBilder = CBDSLBilder->isChecked();
    // Free text is accepted here: "85 Jahre" stores 85, while an empty text or "-3" stores 0. If
    // the privacy or the plausibility page is the current one, the edits have been matched above
    // and PlausiMaxAlter below comes from the same text; on any other page each keeps its own
    // number.
    p.DSmaxAlter = std::max(0, leadingInteger(EditDSmaxAlter->text()));
    p.DSVRB = RBDSVwieLebende->isChecked() ? 1 : 0;
    p.DSVJahretot = std::max(0, leadingInteger(EditDSVJahretot->text()));

    g.WzhLink = RGWzhDatei->GetItemIndex();
    g.GedLink = RGGedDatei->GetItemIndex();
    SaveGedcomDateFormat();

    // The same order as the array plausi in FillGeneralPages and the rows of the list; no row is
    // left out here, so the loop needs no test for null.
    bool *plausi[9] = {&g.PlausiBeiEingabe,       &g.PlausiDoppeltePersonen,
                       &g.PlausiSuchtBilder,      &g.PlausiUnbekanntesGeschlecht,
                       &g.PlausiKeineVerweise,    &g.PlausiUnterstriche,
                       &g.PlausiZukunftsdatum,    &g.PlausiGedcomDatum,
                       &g.PlausiRufnameInVornamen};
    for (int i = 0; i < 9; ++i)
        *plausi[i] = isChecked(PlausiOptionen, i);
    // These limits are stored as typed, with an empty text as 0. Unlike the two privacy numbers
    // they are not held at 0, so "-3" is stored as -3.
    g.PlausiMinAlterGeburt = leadingInteger(EditPlausiMinAlterGeburt->text());
    g.PlausiMaxAlterGeburtM = leadingInteger(EditPlausiMaxAlterGeburtM->text());
    g.PlausiMaxAlterGeburtW = leadingInteger(EditPlausiMaxAlterGeburtW->text());
    g.PlausiMinAlterEhe = leadingInteger(EditPlausiMinAlterEhe->text());
    g.PlausiMaxDiffPartner = leadingInteger(EditPlausiMaxDiffPartner->text());
    g.PlausiMaxDiffGeschwister = leadingInteger(EditPlausiMaxDiffGeschwister->text());
    g.PlausiMaxAlter = leadingInteger(EditPlausiMaxAlter->text());

    g.AutoCheckUpdates = AutoUpdateOption->isChecked();

    TInternetSearchSettings &i = s.InternetSearch;
    // A stored number other than 1 or 2 was shown as IsNever, so after OK it has become 0.
    i.InternetSearchVariant = IsAlways->isChecked() ? 2 : IsAsk->isChecked() ? 1 : 0;
    // The result is not needed: an enabled edit has passed CheckPages, and in a disabled one a
    // text that is no number leaves the setting alone.
    strictInteger(EditIsPersonCount->text(), &i.InternetSearchPersons);
    strictInteger(EditIsDayInterval->text(), &i.InternetSearchDays);
    i.InternetPersonButton = IsPersonButton->GetItemIndex();
    i.MyHeritageEmail = IsMyHeritageEmail->text();
    // Anything but 0 and 1 was shown as IsMyHeritageAll and comes back as 2.
    i.MyHeritageOption = IsMyHeritageRM->isChecked() ? 0 : IsMyHeritageSM->isChecked() ? 1 : 2;
    i.InternetSearchWhenOpen = IsSearchWhenOpen->GetChecked();
    i.InternetSearchNotLiving = IsNotLivingPersons->isChecked();

    // The link can only toggle, so the present state is asked first; calling it without a
    // difference would turn the button the wrong way. Both links are needed for this.
    if (links.internetButtonVisible && links.toggleInternetButton &&
        IsShowInternetSymbol->isChecked() != links.internetButtonVisible())
        links.toggleInternetButton();
}

// The counterpart of FillPrintPages, with the same inversions and conversions. The poster styles
// are decided last, after all poster options have been stored.
void TOptionenForm::CopyPrintPages()
{
    TSettings &s = Settings();
    s.Raender.links = RLinks->text();
    s.Raender.rechts = RRechts->text();
    s.Raender.oben = ROben->text();
    s.Raender.unten = RUnten->text();
    s.Schrift.Name = FontName->text();
    s.Schrift.Groesse = FontSize->text();

    TPrintSettings &d = s.Druck;
    d.ReplaceNewlines = ReplaceNewlines->isChecked();
    d.PrintAllData3 = PrintAllDataCheckBox->GetChecked();
    d.PrintPlacesDetails = !PrintPlacesDetailsCheckBox->isChecked();
    // Clears only the bits for notes and sources and sets them again from the boxes. Every other
    // bit of PersDaten passes through, as assigning the boxes alone would erase it.
    d.PersDaten = (d.PersDaten & ~(PersDatenBits::Notes | PersDatenBits::Sources)) |
                  (cbListNotes->isChecked() ? PersDatenBits::Notes : 0) |
                  (cbListSources->isChecked() ? PersDatenBits::Sources : 0);
    d.PbDate = cbHeaderDate->isChecked();
    d.PbAuthor = cbHeaderAuthor->isChecked();
    d.NoPrintPrivacy = NoPrintPrivacyCheckBox->isChecked();
    // Stored and also handed to the link, so that showMarginsNow gives the same answer from either
    // source the next time.
    d.ShowMargins = ShowMarginsCheckBox->isChecked();
    if (OptionenFormLinks().setShowMargins)
        OptionenFormLinks().setShowMargins(d.ShowMargins);
    d.PreviewLines = cbPreviewLines->isChecked();
    d.ListNoteSourceAtEnd = cbListNoteSourceAtEnd->isChecked();
    d.PlaceBeforeDate = rbOrtDatum->isChecked();

    TChartSettings &t = s.Tafel;
    t.TafelUeberschrift = TafelUeberschriftCB->GetChecked();
    t.TafelUeberschriftEigene = RBEigene->isChecked();
    t.TafelUeberschriftText = TafelUeberschriftEdit->text();
    // A percentage goes back to a factor: 80 is stored as 0.8.
    t.GroesseUeberschrift = factorOf(GroesseUeberschriftSpinEdit->value());
    t.TextVerkleinerAnteil = factorOf(TextVerkleinerAnteilSpinEdit->value());
    t.PlatzZwischenRahmen = factorOf(AbstandZwischenRahmen->value());
    t.LinienDicke = LinienDicke->value();
    t.MindestRandAbstand = MindestRandAbstand->value();

    t.UseBackgroundPicture = UseBackgroundPictureCB->GetChecked();
    t.BackgroundPictureProportional = BackgroundPictureProportionalCB->GetChecked();
    // Taken from the member, since the edit holds only the name part and the folder would be lost.
    t.BackgroundPictureName = m_backgroundPicture;
    t.BackgroundPictureBehindChart = RBBehindChart->isChecked();
    t.BackgroundPictureCutOff = BackgroundPictureCutOffCB->isChecked();

    t.LineColorLikeHeader = RBLineColorLikeHeader->isChecked();
    t.ChartLinesCompact = RBChartLinesCompact->isChecked();
    t.ChartLinesUserDefinedValue = ChartLinesUserDefinedValueEdit->value();
    t.BilderQuadratisch = BilderQuadratischCB->isChecked();
    t.BilderMitRand = BilderMitRandCB->isChecked();
    t.NoChildrenMarker = NoChildrenMarkerCB->isChecked();
    t.Footer = FooterCB->GetChecked();
    t.FooterDate = CBFooterDate->isChecked();
    t.FooterTime = CBFooterTime->isChecked();
    t.FooterPersons = CBFooterPersons->isChecked();
    t.FooterFile = CBFooterFile->isChecked();
    t.FooterProgram = CBFooterProgram->isChecked();
    t.FooterGenerations = CBFooterGenerations->isChecked();
    t.FooterAuthor = CBFooterAuthor->isChecked();

    t.UseBackgroundColor = UseBackgroundColorCB->GetChecked();
    t.BackgroundColorGradient = BackgroundColorGradientCB->GetChecked();
    t.BackgroundColor1 = m_bgColor1;
    t.BackgroundColor2 = m_bgColor2;
    t.LineColor = m_lineColor;

    t.RahmenMitBilder = MitBildCGB->GetChecked();
    // A combo box without a selection reports -1, which is stored as the first entry.
    t.Tafelbilder = std::max(0, TafelbilderCB->currentIndex());
    t.BilderAusserhalbRahmen = !BilderInnerhalbRahmenCB->isChecked();
    t.UseDefaultPic = UseDefaultPicsCGB->GetChecked();
    t.DefPicBgTransparent = DefPicBgTransparentCB->isChecked();
    t.MaleProfileFile = m_malePicture;
    t.FemaleProfileFile = m_femalePicture;

    TAncestorPosterSettings &a = s.Ahnenposter;
    a.ATNichtAlleGen = NichtAlleGenAT->isChecked();
    a.ATMaxAnzGen = MaxAnzGenAT->value();
    a.ATGeschwister = GeschwisterAT->GetChecked();
    a.ATGwNichtAlleGen = GwNichtAlleGenAT->isChecked();
    a.ATGwMaxAnzGen = GwMaxAnzGenAT->value();
    a.ATGeschwisterKinder = GwNachkommenAT->isChecked();
    a.ATGeschwisterPartner = GwPartnerAT->isChecked();
    a.ATPartner = PartnerAT->GetChecked();
    a.ATProbandPartnerVorfahren = ProbandPartnerVorfahrenAT->isChecked();
    a.ATPartnerPartner = PartnerPartnerAT->isChecked();
    a.ATStiefeltern = StiefelternAT->GetChecked();
    a.ATStiefgeschwister = StiefgeschwisterAT->isChecked();
    a.ATMehrVorfahren = MehrVorfahrenAT->isChecked();
    a.ATMehrNachkommen = MehrNachkommenAT->isChecked();
    // Has to stay below the sibling options, so that it works with the values just stored.
    a.updateSiblingDescendantGenerations();

    TDescendantPosterSettings &st = s.Stammposter;
    st.STNichtAlleGen = NichtAlleGenST->isChecked();
    st.STMaxAnzGen = MaxAnzGenST->value();
    st.STProbandenGeschwister = ProbandenGeschwisterST->isChecked();
    st.ZuDruckendeNF = ZuDruckendeNF->GetItemIndex();
    st.STPartner = PartnerST->GetChecked();
    st.STPartnerNFL = PartnerSTNFL->isChecked();
    st.STPartnerPartner = PartnerPartnerST->isChecked();
    // Written to the ancestor poster's settings, where FillPrintPages reads them.
    a.STMehrVorfahren = MehrVorfahrenST->isChecked();
    a.STMehrNachkommen = MehrNachkommenST->isChecked();

    // One counted change is enough to turn the style into the user's own. With a count of 0 the
    // stored style stays, so OK alone does not give up a chosen style.
    if (AncestorPosterChanges() > 0)
        a.ATStil = AncestorPosterStyle::OwnStyle;
    // The same rule for the descendant poster, whose style number for this case is -1.
    if (DescendantPosterChanges() > 0)
        st.STStil = -1;
}
