// The picture windows in English and back in German; the person list holds data and keeps it.
#include "foundation/ui/ExtendedImage.h"
#include "foundation/ui/PicView.h"
#include "foundation/ui/Preview.h"
#include "localisation/FormTexts.h"
#include "localisation/LangTexts.h"
#include "localisation/ui/FormTranslation.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "common/TestSupport.h"

// Translates single windows straight from the language files in the source tree, without a
// program-wide switch: TLangFilePair names the language and TranslateFormWith() puts its texts
// into the given window. The language folder is set before the first pair is made and cleared at
// the end.
TEST(MediaFormsTranslation, PictureWindowsInBothLanguages)
{
    SetLangFileFolder(wzhtest::sourceDir() + "/data");
    TPicViewForm view;
    view.AddPerson("Berg, Anna", nullptr);
    TPreviewForm preview;

    TranslateFormWith(TLangFilePair("English"), &view);
    TranslateFormWith(TLangFilePair("English"), &preview);
    EXPECT_EQ(view.windowTitle(), "Pictures");
    EXPECT_EQ(view.GoButton->text(), "Go to ...");
    EXPECT_EQ(view.SBtnVor->toolTip(), "Next picture");
    EXPECT_EQ(view.PicturePanel->text(), "Picture not found");
    EXPECT_EQ(view.PersList->item(0)->text(), "Berg, Anna");
    EXPECT_EQ(preview.windowTitle(), "Preview");
    EXPECT_EQ(preview.BiggerButton->toolTip(), "Zoom in");

    // Only this window goes back to German; the single list entry shows that neither pass added
    // items.
    TranslateFormWith(TLangFilePair("German"), &view);
    EXPECT_EQ(view.SBtnVor->toolTip(), "ein Bild weiter");
    EXPECT_EQ(view.PersList->count(), 1);
    SetLangFileFolder(QString());
}
