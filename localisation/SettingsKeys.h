// The keys of the settings sections, each list in the order the load reads them.
// A list is walked with a TSectionReader (filling members) or a TSectionWriter
// (storing them); the load's and the saves' extra rules sit beside the lists.
#pragma once

#include "localisation/Settings.h"
#include "localisation/SettingsIo.h"

// The type of each member picks the overload of io. A TSectionReader takes references, so a member
// must have exactly one of its six types; a TSectionWriter also accepts a const struct, for which
// T is deduced as const. The quoted names are the keys in the file: a member can be renamed alone,
// but a changed key would no longer find the values in existing files.
template <class IO, class T> void VisitTextBlockKeys(const IO &io, T &t)
{
    io("geboren", t.geboren);
    io("getauft", t.getauft);
    io("eingesegnet", t.eingesegnet);
    io("geheiratet", t.geheiratet);
    io("unverheiratet", t.unverheiratet);
    io("geschieden", t.geschieden);
    io("gestorben", t.gestorben);
    io("begraben", t.begraben);
    io("Geburtsname", t.Geburtsname);
    io("FamilyNameMode", t.FamilyNameMode);
    io("NoAfterName", t.NoAfterName);
    io("ShortenRINs", t.ShortenRINs);
    io("NumInOutputs", t.NumInOutputs);
    io("NumInNavigator", t.NumInNavigator);
}

// CloseDialogWarning is also written on its own by StoreShowAgainAnswer, as 1 or 0, so its key
// here must stay the same as the one ShowAgainKey returns.
template <class IO, class T> void VisitInternetSearchKeys(const IO &io, T &t)
{
    io("InternetSearchVariant", t.InternetSearchVariant);
    io("InternetSearchPersons", t.InternetSearchPersons);
    io("InternetSearchDays", t.InternetSearchDays);
    io("InternetPersonButton", t.InternetPersonButton);
    io("CloseDialogWarning", t.CloseDialogWarning);
    io("MyHeritageEmail", t.MyHeritageEmail);
    io("MyHeritageOption", t.MyHeritageOption);
    io("MyHeritageClientKey", t.MyHeritageClientKey);
    io("InternetSearchWhenOpen", t.InternetSearchWhenOpen);
    io("InternetSearchNotLiving", t.InternetSearchNotLiving);
}

// The keys are the German words for left, right, top and bottom, in that order.
template <class IO, class T> void VisitMarginKeys(const IO &io, T &t)
{
    io("links", t.links);
    io("rechts", t.rechts);
    io("oben", t.oben);
    io("unten", t.unten);
}

/// The search options: "Search" key, legacy "Suchen" key (nullptr: none), member.
template <class F, class T> void VisitSearchOptions(F &&f, T &t)
{
    // f gets three arguments, so a section reader or writer can't be passed directly; the caller
    // supplies a function that decides which of the two keys to use. That way the pairing of old
    // and new names is kept in one place for every pass over the options.
    f("Name", "Name", t.Name);
    f("Occu", "Beruf", t.Occu);
    f("Dates", "Datum", t.Dates);
    f("Places", "Orte", t.Places);
    f("Sources", "Quellen", t.Sources);
    f("Notes", "Zusatz", t.Notes);
    f("Parents", "Eltern", t.Parents);
    // Siblings and Children share the legacy key "GeKi", so one old value serves for both, while
    // their "Search" keys are separate.
    f("Siblings", "GeKi", t.Siblings);
    f("Spouses", "Partner", t.Spouses);
    f("Children", "GeKi", t.Children);
    f("MinOneTerm", SettingsNames::Uebereinstimmung.constData(), t.MinOneTerm);
    f("CompleteWords", "Worte", t.CompleteWords);
    f("UpperLowerCase", "GrossKlein", t.UpperLowerCase);
    f("Phonetic", "Phonetisch", t.Phonetic);
    // The one option without a legacy key: f must test the second argument for null before using
    // it as a key.
    f("AllFields", nullptr, t.AllFields);
    f("CompleteField", "CompleteField", t.CompleteField);
    f("CompletePhrase", "CompletePhrase", t.CompletePhrase);
}

template <class IO, class T> void VisitPrivacyKeys(const IO &io, T &t)
{
    io("DSLebende", t.DSLebende);
    io("DSLRB", t.DSLRB);
    io("DSLAnmerkungen", t.DSLAnmerkungen);
    io("DSLQuellen", t.DSLQuellen);
    io("DSLBilder", t.DSLBilder);
    io("DSmaxAlter", t.DSmaxAlter);
    io("DSVRB", t.DSVRB);
    io("DSVJahretot", t.DSVJahretot);
}

template <class IO, class T> void VisitSearchFilesKeys(const IO &io, T &t)
{
    io("SearchWzh", t.SearchWzh);
    io("SearchGed", t.SearchGed);
    io("SearchBak", t.SearchBak);
}

/// The keys of "Druck" that SavePrintSettings writes, in the order of the load.
template <class IO, class T> void VisitPrintKeys(const IO &io, T &t)
{
    io("Liste", t.Liste);
    io("Linie", t.Linie);
    io("ALSortierung", t.ALSortierung);
    io("GenArt", t.GenArt);
    io("GenMax", t.GenMax);
    io("GenLetzt", t.GenLetzt);
    io("Geschwister", t.Geschwister);
    io("Partner", t.Partner);
    io("FLSortierung", t.FLSortierung);
    io("PersDaten", t.PersDaten);
    io("GLnurLebende", t.GLnurLebende);
    io("GLmaxAlter", t.GLmaxAlter);
    // Done while reading only, so that a writer can walk a const struct: for it this branch is
    // discarded and the assignment never compiled. A stored -5 becomes 0 here, before anything
    // else sees it; there is no upper limit at this point.
    if constexpr (IO::Reading) {
        if (t.GLmaxAlter < 0)
            t.GLmaxAlter = 0;
    }
    io("GLKurznamen", t.GLKurznamen);
    io("ALStartNoMode", t.ALStartNoMode);
    io("ALStartNo", t.ALStartNo);
    io("OLNurOrte", t.OLNurOrte);
    io("OLFamName", t.OLFamName);
    io("OLPersonen", t.OLPersonen);
    io("OLOrtsDetails", t.OLOrtsDetails);
    // Must stay between the two older keys and OLOption, because the value set here is the default
    // of the next read. With OLNurOrte off and OLFamName on, a file without OLOption gives 1; with
    // both on, OLNurOrte wins and gives 0; with both off the result is 2. A stored OLOption
    // replaces the seed, and the value 3 can come only from there. Whatever OLOption held before
    // the walk is lost.
    if constexpr (IO::Reading) // the older place-list choice seeds the newer one
        t.OLOption = t.OLNurOrte ? 0 : (t.OLFamName ? 1 : 2);
    io("OLOption", t.OLOption);
    io("NLYears", t.NLYears);
    io("NLPlaces", t.NLPlaces);
    io("PbPrintPics", t.PbPrintPics);
    io("PbDate", t.PbDate);
    io("PbAuthor", t.PbAuthor);
    io("ReplaceNewlines", t.ReplaceNewlines);
    io("PrintAllData3", t.PrintAllData3);
    io("PrintPlacesDetails", t.PrintPlacesDetails);
    io("NoPrintPrivacy", t.NoPrintPrivacy);
    io("PlaceBeforeDate", t.PlaceBeforeDate);
    io("ListNoteSourceAtEnd", t.ListNoteSourceAtEnd);
    io("ShowMargins", t.ShowMargins);
    io("PreviewLines", t.PreviewLines);
    io("GlGeburtstage", t.GlGeburtstage);
    io("GlHochzeitstage", t.GlHochzeitstage);
    io("GlTodestage", t.GlTodestage);
    io("FamilyFactsDetails", t.FamilyFactsDetails);
    io("FamilyFactsGraphic", t.FamilyFactsGraphic);
    io("SLGeschwisterauch", t.SLGeschwisterauch);
    io("MSGeschwisterauch", t.MSGeschwisterauch);
    io("VAPersonenSumme", t.VAPersonenSumme);
    io("VAFarben", t.VAFarben);
    io("VADoppelte", t.VADoppelte);
    io("VAGenerationen", t.VAGenerationen);
    io("VAMaxAnzGen", t.VAMaxAnzGen);
    io("SNFarben", t.SNFarben);
    io("SNPersonendaten", t.SNPersonendaten);
    // This is the bool member of the settings struct, not the constant ::ListPageCount that bounds
    // the page index.
    io("ListPageCount", t.ListPageCount);
    io("ListStartPage", t.ListStartPage);
    io("TLStatus", t.TLStatus);
    io("TLSort", t.TLSort);
    io("TPSort", t.TPSort);
    io("TZSort", t.TZSort);
    io("TUSort", t.TUSort);
    io("RelSort", t.RelSort);
    io("AdrSort", t.AdrSort);
    io("AdrLastAddresses", t.AdrLastAddresses);
    io("AdrLivingPersons", t.AdrLivingPersons);
    // Two more members of TPrintSettings belong to "Druck" but are left out of this list:
    // Ausrichtung, which ReadPrintAndChartSections reads by itself, and HistSort. Adding them here
    // would make the print save write them as well.
    io("SrcSort", t.SrcSort);
}

template <class IO, class T> void VisitFamilySortKeys(const IO &io, T &t)
{
    io("SortAllChildren", t.SortAllChildren);
    io("SortAllPartners", t.SortAllPartners);
    io("SortAllEvents", t.SortAllEvents);
}

// Geburtsnamen passes through without a range check, so a stored 0 stays 0 in the member.
template <class IO, class T> void VisitDataCleanupKeys(const IO &io, T &t)
{
    io("TrimFields", t.TrimFields);
    io("RepairDateFields", t.RepairDateFields);
    io("RemoveNameCommas", t.RemoveNameCommas);
    io("Geburtsnamen", t.Geburtsnamen);
}

/// The keys of "Tafel" that the bulk load and save handle, in the order read.
template <class IO, class T> void VisitChartKeys(const IO &io, T &t)
{
    io("TafelUeberschrift", t.TafelUeberschrift);
    io("TafelUeberschriftEigene", t.TafelUeberschriftEigene);
    io("TafelUeberschriftText", t.TafelUeberschriftText);
    io("GroesseUeberschrift", t.GroesseUeberschrift);
    io("TextVerkleinerAnteil", t.TextVerkleinerAnteil);
    io("PlatzZwischenRahmen", t.PlatzZwischenRahmen);
    io("LinienDicke", t.LinienDicke);
    io("LineColor", t.LineColor);
    io("LineColorLikeHeader", t.LineColorLikeHeader);
    io("ChartLinesCompact", t.ChartLinesCompact);
    io("ChartLinesUserDefinedValue", t.ChartLinesUserDefinedValue);
    io("MindestRandAbstand", t.MindestRandAbstand);
    io("UseBackgroundPicture", t.UseBackgroundPicture);
    // ReadChartBackgroundPlacement reads this key, BackgroundPictureBehindChart and
    // BackgroundPictureCutOff from a picture's own file as well, so a new spelling has to be made
    // in both places.
    io("BackgroundPictureProportional", t.BackgroundPictureProportional);
    // During a load the member holds the text as stored until ReadPrintAndChartSections resolves
    // it to a path after the walk; during a save it already holds the portable form. The three
    // profile files below are treated alike.
    io("BackgroundPictureName", t.BackgroundPictureName);
    io("BackgroundPictureBehindChart", t.BackgroundPictureBehindChart);
    io("BackgroundPictureCutOff", t.BackgroundPictureCutOff);
    io("UseBackgroundColor", t.UseBackgroundColor);
    io("BackgroundColorGradient", t.BackgroundColorGradient);
    io("BackgroundColor1", t.BackgroundColor1);
    io("BackgroundColor2", t.BackgroundColor2);
    io("RahmenMitBilder", t.RahmenMitBilder);
    io("Tafelbilder", t.Tafelbilder);
    // A negative count is raised to 0 while reading; further limits are applied by
    // ClampChartSettings after the walk.
    if constexpr (IO::Reading) {
        if (t.Tafelbilder < 0)
            t.Tafelbilder = 0;
    }
    io("BilderAusserhalbRahmen", t.BilderAusserhalbRahmen);
    io("BilderQuadratisch", t.BilderQuadratisch);
    io("BilderMitRand", t.BilderMitRand);
    io("NoChildrenMarker", t.NoChildrenMarker);
    io("Footer", t.Footer);
    io("FooterDate", t.FooterDate);
    io("FooterTime", t.FooterTime);
    io("FooterPersons", t.FooterPersons);
    io("FooterGenerations", t.FooterGenerations);
    io("FooterAuthor", t.FooterAuthor);
    io("FooterFile", t.FooterFile);
    io("FooterProgram", t.FooterProgram);
    io("UseDefaultPic", t.UseDefaultPic);
    io("DefPicBgTransparent", t.DefPicBgTransparent);
    io("MaleProfileFile", t.MaleProfileFile);
    io("FemaleProfileFile", t.FemaleProfileFile);
    io("UnknownProfileFile", t.UnknownProfileFile);
}

/// "Ahnenposter"; the style's five keys and their renumbering sit in place of "ATStil".
template <class IO, class T> void VisitAncestorPosterKeys(const IO &io, T &t)
{
    io("ATMaxAnzGen", t.ATMaxAnzGen);
    io("ATNichtAlleGen", t.ATNichtAlleGen);
    io("ATPartner", t.ATPartner);
    io("ATPartnerPartner", t.ATPartnerPartner);
    io("ATGeschwister", t.ATGeschwister);
    io("ATGeschwisterPartner", t.ATGeschwisterPartner);
    io("ATGeschwisterKinder", t.ATGeschwisterKinder);
    io("ATGwMaxAnzGen", t.ATGwMaxAnzGen);
    io("ATGwNichtAlleGen", t.ATGwNichtAlleGen);
    io("ATProbandPartnerVorfahren", t.ATProbandPartnerVorfahren);
    if constexpr (IO::Reading) {
        // Older files numbered the styles differently; each key read takes the
        // style so far, renumbered, as its default.
        int style = 0;
        // Starts from 0 rather than from t.ATStil, so the struct's default plays no part in a
        // load. Example: ATStil=4 with none of the later keys becomes 5 at the first shift, 6 at
        // the second and 7 at the third. If ATStil4=3 is stored too, that read replaces the 7 by
        // 3.
        io("ATStil", style);
        if (style >= 4)
            ++style;
        io("ATStil2", style);
        // Each shift has to run before the next key is read. It then moves only a number in the
        // older scheme; placed after the read, it would also move a value already stored in the
        // newer one. Here 0 stays 0 and 1 becomes 2.
        if (style >= 1)
            ++style;
        io("ATStil3", style);
        if (style >= 6)
            ++style;
        io("ATStil4", style);
        io("ATStil5", style);
        // Handed over without a range check; ReadPrintAndChartSections calls
        // ClampAncestorPosterSettings after the walk.
        t.ATStil = style;
    } else {
        // ATStil4 holds the number as it stands after all three shifts, so the member is stored
        // unchanged.
        io("ATStil4", t.ATStil);
    }
    io("ATStiefeltern", t.ATStiefeltern);
    io("ATStiefgeschwister", t.ATStiefgeschwister);
    io("ATMehrVorfahren", t.ATMehrVorfahren);
    io("ATMehrNachkommen", t.ATMehrNachkommen);
    io("ATAllePersonen", t.ATAllePersonen);
    // Despite their prefix, this key and the next belong to the ancestor poster's struct and
    // section; moved to the descendant list, they would be looked for in another section.
    io("STMehrVorfahren", t.STMehrVorfahren);
    io("STMehrNachkommen", t.STMehrNachkommen);
}

/// "Stammposter" (the same section as "StammPoster": names compare without case).
template <class IO, class T> void VisitDescendantPosterKeys(const IO &io, T &t)
{
    // The same scheme as for the ancestor poster, with one shift and 1 as the start value.
    // STStil=3 without a newer key becomes 4, while STStil2=3 stays 3, because the shift has
    // already run when that key is read.
    if constexpr (IO::Reading) {
        int style = 1;
        io("STStil", style);
        if (style >= 3)
            ++style;
        io("STStil2", style);
        io("STStil3", style);
        t.STStil = style;
    } else {
        // Stored under the second key, since the member is already in the shifted numbering; under
        // "STStil" a 3 would be read back as 4.
        io("STStil2", t.STStil);
    }
    io("STMaxAnzGen", t.STMaxAnzGen);
    io("STNichtAlleGen", t.STNichtAlleGen);
    io("STPartner", t.STPartner);
    io("STPartnerPartner", t.STPartnerPartner);
    io("STPartnerNFL", t.STPartnerNFL);
    io("STProbandenGeschwister", t.STProbandenGeschwister);
    io("ZuDruckendeNF", t.ZuDruckendeNF);
    io("STAllePersonen", t.STAllePersonen);
}
