// The chart dialog's option rules that need no window: the data items of a person frame with
// their field codes and selection strings, the poster variants that set the poster options,
// and the stored chart kind that chooses the dialog's page.
#pragma once

#include <array>

#include <QByteArray>

class TIniFile;
struct TSettings;

namespace chartitems
{
inline constexpr int Count = 13;
/// Field codes in the order the open dialog shows the items.
inline constexpr std::array<int, Count> DisplayCodes{172, 102, 101, 105, 115, 201, 103,
                                                     104, 113, 114, 109, 110, 202};
/// Field codes in the order of the form's design and the language file.
inline constexpr std::array<int, Count> DesignCodes{102, 101, 105, 115, 103, 104, 113,
                                                    114, 109, 110, 172, 201, 202};
} // namespace chartitems

/// The stored selection of data items ("Tafel"/"TafelDaten3", one '0' or '1' per item in
/// display order), derived from the two older keys when it is missing.
QByteArray ReadDataItemSelection(const TIniFile &ini);

/// Number of poster variants of each list; an index outside is the user's own style.
inline constexpr int AncestorVariantCount = 9;
inline constexpr int DescendantVariantCount = 6;
/// Sets the ancestor poster options of variant `index`; -1 (own style) changes nothing.
void ApplyAncestorVariant(int index, TSettings &settings);
/// Sets the descendant poster options of variant `index`; -1 changes nothing.
void ApplyDescendantVariant(int index, TSettings &settings);

/// The dialog page of a stored chart kind ("Ahnentafel"/"TafelArt"): 0 is the page-based
/// chart on page 3, 1 to 3 the posters on pages 0 to 2, a kind at or beyond the page count the
/// last page; -1 when it names no page.
int ChartKindToPageIndex(int kind, int pageCount);
