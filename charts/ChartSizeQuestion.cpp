// The question before a very large chart is laid out; its Yes may save the family first.
#include "charts/ChartLayout.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/MainForm.h"
#include "model/OpenFileState.h"

bool AskChartSizeQuestion(int frameCount, bool agreedBefore)
{
    if (!FamilyDataChanged()) {
        if (agreedBefore)
            return true;
        const QString text =
            FormatLangTextCountCount("TafelVeryBigContinue", ChartSizeQuestionLimit, frameCount);
        return ShowAppMessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES;
    }
    const QString text = FormatLangTextCountCount("TafelVeryBigSaveNow", ChartSizeQuestionLimit, frameCount);
    const int answer = ShowAppMessageBox(text, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL || answer == 0)
        return false;
    if (answer == IDYES) {
        // The main window's plain save: refused while the recovery save writes, written
        // atomically, failures reported there. The layout goes on either way.
        if (TMainForm *window = MainWindow(); window && window->SaveFamilyInPlace()) {
            window->UpdateCaption();
            if (!OpenFamilyFileName().isEmpty())
                window->AddToRecentFiles(OpenFamilyFileName());
        }
    }
    return true;
}
