// The chart preview's way to the posters: which chart kinds are posters, and a poster made
// from the chart dialog's choices for the preview.
#pragma once

class TChartBuilder;
class TMainForm;
class TPerson;
class TTafelDruckForm;
struct TChartLook;

/// True for the poster kinds drawn in the chart preview (ancestor, descendant, hourglass,
/// complete kinship).
bool IsPosterKind(int kind);
/// Makes the poster of the dialog's active kind; 1 when one was made. For the complete
/// kinship person is the navigator's central person.
int CreatePosterForPreview(TChartBuilder &builder, const TTafelDruckForm &dialog, int kind, TPerson *person,
                           bool firstCreation);

/// The page-based ancestor chart of the person in the main window's list preview.
void ShowAncestorPages(TMainForm &form, TTafelDruckForm &dialog, const TChartLook &look, TPerson *person);
