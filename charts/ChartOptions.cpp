// The chart dialog's option rules that need no window.
#include "charts/ChartOptions.h"

#include "localisation/Settings.h"
#include "platform/IniFile.h"

// Each older key is the default of the next newer one, so a stored TafelDaten3 is returned just as
// it stands. With nothing stored, 11001010 grows to 1100101010 and, after the two inserts, to
// 011000101010.
QByteArray ReadDataItemSelection(const TIniFile &ini)
{
    const QByteArray first = ini.ReadString("Tafel", "TafelDaten", "11001010");
    QByteArray second = ini.ReadString("Tafel", "TafelDaten2", first + "10");
    // The short name and the life data came later: both start unchecked.
    second = second.left(10).leftJustified(10, '0');
    // These are the places of codes 172 and 201 in DisplayCodes. The order of the inserts matters:
    // the 5 below counts the zero just put in front.
    second.insert(0, '0');
    second.insert(5, '0');
    return ini.ReadString("Tafel", "TafelDaten3", second);
}

namespace
{
// One row of the variant tables: -1 leaves the option as it is.
struct TAncestorRow {
    // The table rows are filled by position, so the order of these fields must match the columns
    // of kAncestorRows.
    int nichtAlleGen, maxAnzGen, geschwister, geschwisterPartner, geschwisterKinder, gwNichtAlleGen,
        gwMaxAnzGen, stiefeltern, stiefgeschwister, partner, partnerPartner, probandPartnerVorfahren,
        mehrVorfahren, mehrNachkommen, allePersonen;
};

constexpr TAncestorRow kAncestorRows[AncestorVariantCount] = {
    {0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0}, {0, -1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 0},
    {0, -1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0},  {1, 3, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0},
    {1, 4, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0},   {0, -1, 1, 0, 0, 0, -1, 1, 1, 1, 0, 0, 0, 0, 0},
    {0, -1, 1, 1, 1, 0, -1, 1, 1, 1, 1, 0, 0, 0, 0}, {0, -1, 1, 1, 1, 0, -1, 1, 1, 1, 1, 1, 1, 1, 0},
    {0, -1, 1, 1, 1, 0, -1, 1, 1, 1, 1, 1, 1, 1, 1},
};

struct TDescendantRow {
    int zuDruckendeNF, partner, partnerPartner, nflPartner, probandenGeschwister, mehrVorfahren,
        mehrNachkommen, allePersonen;
};

// Rows 0 and 1 hold -1 for nflPartner, so STPartnerNFL keeps its value there; the other rows
// switch it off.
constexpr TDescendantRow kDescendantRows[DescendantVariantCount] = {
    {0, 0, 0, -1, 0, 0, 0, 0}, {2, 0, 0, -1, 0, 0, 0, 0}, {2, 1, 0, 0, 0, 0, 0, 0},
    {2, 1, 1, 0, 1, 0, 0, 0},  {2, 1, 1, 0, 1, 1, 1, 0},  {2, 1, 1, 0, 1, 1, 1, 1},
};

// The field's type picks the overload: here 0 means false and a positive number true, while the
// int version below stores the number itself, 0 included.
void set(bool &option, int value)
{
    if (value >= 0)
        option = value != 0;
}

void set(int &option, int value)
{
    if (value >= 0)
        option = value;
}
} // namespace

void ApplyAncestorVariant(int index, TSettings &settings)
{
    TAncestorPosterSettings &a = settings.Ahnenposter;
    if (index >= 0 && index < AncestorVariantCount) {
        const TAncestorRow &r = kAncestorRows[index];
        set(a.ATNichtAlleGen, r.nichtAlleGen);
        set(a.ATMaxAnzGen, r.maxAnzGen);
        set(a.ATGeschwister, r.geschwister);
        set(a.ATGeschwisterPartner, r.geschwisterPartner);
        set(a.ATGeschwisterKinder, r.geschwisterKinder);
        set(a.ATGwNichtAlleGen, r.gwNichtAlleGen);
        set(a.ATGwMaxAnzGen, r.gwMaxAnzGen);
        set(a.ATStiefeltern, r.stiefeltern);
        set(a.ATStiefgeschwister, r.stiefgeschwister);
        set(a.ATPartner, r.partner);
        set(a.ATPartnerPartner, r.partnerPartner);
        set(a.ATProbandPartnerVorfahren, r.probandPartnerVorfahren);
        set(a.ATMehrVorfahren, r.mehrVorfahren);
        set(a.ATMehrNachkommen, r.mehrNachkommen);
        set(a.ATAllePersonen, r.allePersonen);
    }
    // Runs for an index outside the table as well. It stands after the assignments so that it
    // works on the new options.
    a.updateSiblingDescendantGenerations();
}

// STMehrVorfahren and STMehrNachkommen live in the ancestor poster settings, so a descendant
// variant writes to both groups.
void ApplyDescendantVariant(int index, TSettings &settings)
{
    if (index < 0 || index >= DescendantVariantCount)
        return;
    const TDescendantRow &r = kDescendantRows[index];
    TDescendantPosterSettings &d = settings.Stammposter;
    set(d.ZuDruckendeNF, r.zuDruckendeNF);
    // The table has no column for this option: each variant switches it off.
    d.STNichtAlleGen = false;
    set(d.STPartner, r.partner);
    set(d.STPartnerPartner, r.partnerPartner);
    set(d.STPartnerNFL, r.nflPartner);
    set(d.STProbandenGeschwister, r.probandenGeschwister);
    set(settings.Ahnenposter.STMehrVorfahren, r.mehrVorfahren);
    set(settings.Ahnenposter.STMehrNachkommen, r.mehrNachkommen);
    set(d.STAllePersonen, r.allePersonen);
}

// With six pages, kind 2 gives page 1, kind 4 page 4 and kind 9 page 5. Kind 0 gives 3 whatever
// the page count.
int ChartKindToPageIndex(int kind, int pageCount)
{
    if (kind == 0)
        return 3;
    // Zero is handled above, so the -1 comes out for a negative kind.
    if (kind <= 3)
        return kind - 1 < 0 ? -1 : kind - 1;
    if (kind >= pageCount)
        return pageCount - 1;
    return kind;
}
