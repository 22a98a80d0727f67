// The questions before a very large chart is built on or laid out; with unsaved changes in the
// family they offer to save it first, since the chart may use up the memory.
#include "charts/ChartLayout.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/MainForm.h"
#include "model/OpenFileState.h"

bool AskLargeChartQuestion(int limit, int frameCount, const char *continueKey)
{
    if (!FamilyDataChanged())
        return ShowAppMessageBox(FormatLangTextCountCount(continueKey, limit, frameCount),
                                 MB_YESNO | MB_ICONQUESTION) == IDYES;
    const QString text = FormatLangTextCountCount("TafelVeryBigSaveNow", limit, frameCount);
    const int answer = ShowAppMessageBox(text, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL || answer == 0)
        return false;
    if (answer == IDYES) {
        // The main window's plain save: refused while the recovery save writes, written
        // atomically, failures reported there. The chart goes on either way.
        if (TMainForm *window = MainWindow(); window && window->SaveFamilyInPlace()) {
            window->UpdateCaption();
            if (!OpenFamilyFileName().isEmpty())
                window->AddToRecentFiles(OpenFamilyFileName());
        }
    }
    return true;
}

bool AskChartSizeQuestion(int frameCount, bool agreedBefore)
{
    // Asked while the chart was built, with the offer to save where there were changes.
    if (agreedBefore)
        return true;
    return AskLargeChartQuestion(ChartSizeQuestionLimit, frameCount, "TafelVeryBigContinue");
}
