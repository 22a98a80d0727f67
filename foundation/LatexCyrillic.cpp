#include "foundation/LatexCyrillic.h"

#include "foundation/TextEncoding.h"
#include "foundation/Transliteration.h"

#include <iterator>

namespace
{
// The names of the basic letters U+0410 to U+042F; the small letters take them in lower case.
constexpr const char *kBasicNames[] = {
    "A", "B", "V", "G", "D", "E", "ZH", "Z",  "I",  "ISHRT", "K",     "L",   "M",     "N",    "O",  "P",
    "R", "S", "T", "U", "F", "H", "C",  "CH", "SH", "SHCH",  "HRDSN", "ERY", "SFTSN", "EREV", "YU", "YA"};

// U+0400 to U+040F (and U+0450 to U+045F for the small letters): a name, or an accent over a
// basic letter where the encoding builds the letter so.
struct Extended {
    const char *name;
    const char *accent;
    char16_t base;
};
constexpr Extended kExtended[] = {
    {nullptr, "\\`", 0x0415}, {"YO", nullptr, 0},       {"DJE", nullptr, 0},   {nullptr, "\\'", 0x0413},
    {"IE", nullptr, 0},       {"DZE", nullptr, 0},      {"II", nullptr, 0},    {"YI", nullptr, 0},
    {"JE", nullptr, 0},       {"LJE", nullptr, 0},      {"NJE", nullptr, 0},   {"TSHE", nullptr, 0},
    {nullptr, "\\'", 0x041A}, {nullptr, "\\`", 0x0418}, {"USHRT", nullptr, 0}, {"DZHE", nullptr, 0},
};

struct CommandTable {
    QByteArray command[0x0492 - 0x0400];
    CommandTable()
    {
        const auto named = [](const char *name, bool small) {
            const QByteArray n(name);
            return small ? QByteArray("\\cyr") + n.toLower() : QByteArray("\\CYR") + n;
        };
        for (int i = 0; i < 32; ++i) {
            command[0x10 + i] = named(kBasicNames[i], false);
            command[0x30 + i] = named(kBasicNames[i], true);
        }
        for (int i = 0; i < 16; ++i) {
            for (const bool small : {false, true}) {
                const Extended &e = kExtended[i];
                const int base = small ? e.base - 0x0410 + 0x30 : e.base - 0x0400;
                command[(small ? 0x50 : 0x00) + i] = e.name ? named(e.name, small) : e.accent + command[base];
            }
        }
        command[0x90] = named("GUP", false);
        command[0x91] = named("GUP", true);
    }
};

const CommandTable &commands()
{
    static const CommandTable table;
    return table;
}

// The letters that have a command of their own (not an accent built over another letter).
bool ownLetter(char16_t c)
{
    return commands().command[c - 0x0400].count('\\') == 1;
}
} // namespace

const char *LatexCyrillicCommand(char16_t c)
{
    if (c < 0x0400 || c > 0x0491)
        return nullptr;
    const QByteArray &command = commands().command[c - 0x0400];
    return command.isEmpty() ? nullptr : command.constData();
}

QByteArray JoinLatexDefinitions(const QByteArrayList &definitions)
{
    QByteArray out, line;
    for (const QByteArray &definition : definitions) {
        if (!line.isEmpty() && line.size() + definition.size() > 96) {
            out += line + "\r\n";
            line.clear();
        }
        line += definition;
    }
    return line.isEmpty() ? out : out + line + "\r\n";
}

QByteArray LatexCyrillicPreamble()
{
    // With the Cyrillic fonts the letters are T2A letters in the weight and shape around them;
    // without them each letter command stands for its Latin transliteration.
    QByteArrayList fallbacks;
    for (char16_t c = 0x0400; c <= 0x0491; ++c)
        if (ownLetter(c))
            fallbacks << "\\providecommand*" + QByteArray(LatexCyrillicCommand(c)) + '{' +
                             TextToLatex(LatinTransliteration(QString(QChar(c)))) + '}';
    QByteArray out = "\\IfFileExists{t2aenc.def}{\\input{t2aenc.def}\\providecommand*";
    out += kLatexCyrillicSwitch;
    out += "{\\fontencoding{T2A}\\selectfont}}{\\providecommand*";
    out += kLatexCyrillicSwitch;
    out += "{}%\r\n";
    return out + JoinLatexDefinitions(fallbacks) + "}\r\n";
}
