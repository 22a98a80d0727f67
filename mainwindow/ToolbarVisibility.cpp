/*
 * Derives the tool bar's visibility text from four stored keys, each value read shaping the next
 * key's default, with the settings file as one possible source.
 */
#include "mainwindow/ToolbarVisibility.h"

#include "foundation/IniValues.h"

QByteArray BuildToolbarButtonVisibility(int buttonCount, const TIniTextReader &read)
{
    const int n = qMax(0, buttonCount);
    const QByteArray t2 = read("TBButtonVisibility2", QByteArray("1111111111111") + QByteArray(n, '1'));
    const QByteArray t3 = read("TBButtonVisibility3", t2.mid(0, 11) + "1" + t2.mid(11, 2));
    const QByteArray t4 = read("TBButtonVisibility4", t3.mid(0, 8) + "111" + t3.mid(8, 6));
    // With nothing stored, the defaults are 14, 17 and then 19 characters long; the inserted "0"
    // hides the third button, so five buttons give "11011".
    const QByteArray t5 =
        read("TBButtonVisibility5", t4.mid(0, 2) + "0" + t4.mid(2, 12) + "1" + t4.mid(14, 3));
    return t5.left(n);
}

QByteArray ReadToolbarButtonVisibility(int buttonCount)
{
    return BuildToolbarButtonVisibility(buttonCount, [](const QByteArray &key, const QByteArray &def) {
        return ReadIniString("Allgemein", key, def);
    });
}
