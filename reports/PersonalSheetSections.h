// The labelled lines of a personal sheet below its heading: gender, religion,
// occupation and further facts, parents, siblings, life events, notes and sources,
// partners with their marriages and children; in the complete mode every fact with its
// own notes and sources. Also the preview's label column and the text of one fact.
#pragma once

#include <QString>

class QIODevice;
class TChildLineIndex;
class TMyData;
class TPerson;

/// Bits of the personal sheets' options (Druck/PersDaten).
namespace SheetOptionBits
{
inline constexpr int Notes = 1;
inline constexpr int Sources = 2;
inline constexpr int ChurchEvents = 4; ///< christening, confirmation, burial and religion
} // namespace SheetOptionBits

/// The text of one fact: value or date and place, address, cause, a linked person,
/// contact values, godparents and marriage witnesses. Sets the output mark of the place.
QString GetSheetFactText(TMyData *fact, int options);
/// The tag's language text and the value at the tag joined by ": "; empty without value.
QString GetLabelledValue(const TMyData *node, const char *tag);

/// The preview's label column of the person's sheet, in the page printer's pixels.
int PersonalSheetLabelColumn(TPerson *person);
/// Writes the sections of the person's sheet; labelColumn only matters in the preview. The child
/// lines of the families are found through childLines, which the sheets of one list share (null:
/// the sheet's own).
void WritePersonalSheetSections(TPerson *person, int options, int labelColumn, int target, QIODevice *file,
                                TChildLineIndex *childLines = nullptr);
