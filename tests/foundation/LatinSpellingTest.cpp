// Names spelled in Latin letters for a code page that lacks their letters.
#include "foundation/LatinSpelling.h"

#include <gtest/gtest.h>

namespace
{

bool Ascii(QChar c)
{
    return c.unicode() < 0x80;
}

bool Latin1(QChar c)
{
    return c.unicode() < 0x100;
}

TEST(LatinSpelling, GreekCyrillicAndLettersWithMarks)
{
    const struct {
        const char *text;
        bool latin1;
        const char *spelled;
    } cases[] = {
        {"Παπαδόπουλος", false, "Papadopoulos"},
        {"ΑΘΗΝΑ", false, "ATHINA"},
        {"Чайковский", false, "Cajkovskij"},
        {"Чайковский", true, "Cajkovskij"},
        {"Щукин ЩУКИН Ёлкин", false, "Scukin SCUKIN Elkin"},
        {"Подъячев", false, "Podjacev"}, // the hard sign has no letter of its own
        {"Łukasiewicz", false, "Lukasiewicz"},
        {"Čapek Dvořák", false, "Capek Dvorak"},
        {"Čapek Müller", true, "Capek Müller"}, // a letter the target holds stays
        {"Straße Æsop", false, "Strasse Aesop"},
        {"李 ?", false, "李 ?"}, // no spelling known: the character stays
    };
    for (const auto &c : cases)
        EXPECT_EQ(LatinSpelling(QString::fromUtf8(c.text), c.latin1 ? Latin1 : Ascii), QString::fromUtf8(c.spelled))
            << c.text;
}

} // namespace
