// Display texts to LaTeX source for the list writer: the writer's marks (bold, call-name
// underline), the LaTeX special characters and a table of non-ASCII characters.
#include "foundation/TextEncoding.h"

#include "foundation/LatexCyrillic.h"
#include "foundation/Transliteration.h"

#include <array>
#include <cctype>
#include <cstring>

namespace
{

// One row of the conversion table: a character and the LaTeX source written for it. Rows are found
// by code through LatexIndex, so their order matters only where a code occurs twice. The flag is
// set by hand for each row: \pounds ends in letters, and TeX would read a following letter as part
// of the name, while $\neg$ ends in a dollar sign and needs nothing after it.
struct LatexEntry {
    // A single UTF-16 unit, so a character beyond U+FFFF cannot have a row; its surrogate pair
    // ends up in the fallback branch of TextToLatex.
    char16_t code;
    // Finished LaTeX source that is copied out unchanged, so special characters in it must already
    // be escaped. It must not be null, because TextToLatex looks at its first byte; an empty text
    // is allowed and writes nothing, as for 0x200B. A command from outside the LaTeX kernel, such
    // as \mathbb, has to be provided by the document's preamble.
    const char *replacement;
    bool separate; // the replacement ends in a control word: a following letter needs a blank
};

// In block order: the writer's marks and the ASCII specials; accented letters of Latin-1 and
// Latin Extended-A in accent-command form; the rest of Latin-1; Latin Extended-A and -B, IPA,
// spacing modifiers and combining marks; Greek as text letters (textalpha); general
// punctuation; letter-like symbols and arrows; mathematical operators; technical symbols; one shape.
// Characters 7, 8, 0x10 and 0x11 (emphasis and link marks) are left out on purpose.
constexpr LatexEntry kLatexTable[] = {
    {0x0001, "{\\bf", true},
    {0x0002, "}", false},
    {0x0005, "{\\underline{", false},
    {0x0006, "}}", false},
    {0x0022, "\\dq", true},
    {0x0023, "\\#", false},
    {0x0024, "\\$", false},
    {0x0025, "\\%", false},
    {0x0026, "\\&", false},
    {0x003C, "\\textless", true},
    {0x003E, "\\textgreater", true},
    {0x005B, "{[}", false},
    {0x005C, "\\textbackslash", true},
    {0x005D, "{]}", false},
    {0x005E, "\\textasciicircum", true},
    {0x005F, "\\_", false},
    {0x007B, "\\{", false},
    {0x007C, "\\textbar", true},
    {0x007D, "\\}", false},
    {0x007E, "\\textasciitilde", true},
    {0x0179, "\\'Z", false},
    {0x017A, "\\'z", false},
    {0x20A4, "\\pounds", true},
    {0x20AC, "{\\mbox{\\raisebox{.25ex}{=}\\hspace{-.6em}{C}}}", false},
    {0x00C0, "\\`A", false},
    {0x00C1, "\\'A", false},
    {0x00C2, "\\^A", false},
    {0x00C3, "\\~A", false},
    {0x00C4, "\\\"A", false},
    {0x00C5, "\\r{A}", false},
    {0x00C7, "\\c{C}", false},
    {0x00C8, "\\`E", false},
    {0x00C9, "\\'E", false},
    {0x00CA, "\\^E", false},
    {0x00CB, "\\\"E", false},
    {0x00CC, "\\`I", false},
    {0x00CD, "\\'I", false},
    {0x00CE, "\\^I", false},
    {0x00CF, "\\\"I", false},
    {0x00D1, "\\~N", false},
    {0x00D2, "\\`O", false},
    {0x00D3, "\\'O", false},
    {0x00D4, "\\^O", false},
    {0x00D5, "\\~O", false},
    {0x00D6, "\\\"O", false},
    {0x00D9, "\\`U", false},
    {0x00DA, "\\'U", false},
    {0x00DB, "\\^U", false},
    {0x00DC, "\\\"U", false},
    {0x00DD, "\\'Y", false},
    {0x00E0, "\\`a", false},
    {0x00E1, "\\'a", false},
    {0x00E2, "\\^a", false},
    {0x00E3, "\\~a", false},
    {0x00E4, "\\\"a", false},
    {0x00E5, "\\r{a}", false},
    {0x00E7, "\\c{c}", false},
    {0x00E8, "\\`e", false},
    {0x00E9, "\\'e", false},
    {0x00EA, "\\^e", false},
    {0x00EB, "\\\"e", false},
    {0x00EC, "\\`{\\i}", false},
    {0x00ED, "\\'{\\i}", false},
    {0x00EE, "\\^{\\i}", false},
    {0x00EF, "\\\"{\\i}", false},
    {0x00F1, "\\~n", false},
    {0x00F2, "\\`o", false},
    {0x00F3, "\\'o", false},
    {0x00F4, "\\^o", false},
    {0x00F5, "\\~o", false},
    {0x00F6, "\\\"o", false},
    {0x00F9, "\\`u", false},
    {0x00FA, "\\'u", false},
    {0x00FB, "\\^u", false},
    {0x00FC, "\\\"u", false},
    {0x00FD, "\\'y", false},
    {0x00FF, "\\\"y", false},
    {0x0100, "\\=A", false},
    {0x0101, "\\=a", false},
    {0x0102, "\\u{A}", false},
    {0x0103, "\\u{a}", false},
    {0x0104, "\\k{A}", false},
    {0x0105, "\\k{a}", false},
    {0x0106, "\\'C", false},
    {0x0107, "\\'c", false},
    {0x0108, "\\^C", false},
    {0x0109, "\\^c", false},
    {0x010A, "\\.C", false},
    {0x010B, "\\.c", false},
    {0x010C, "\\v{C}", false},
    {0x010D, "\\v{c}", false},
    {0x010E, "\\v{D}", false},
    {0x010F, "\\v{d}", false},
    {0x0112, "\\=E", false},
    {0x0113, "\\=e", false},
    {0x0114, "\\u{E}", false},
    {0x0115, "\\u{e}", false},
    {0x0116, "\\.E", false},
    {0x0117, "\\.e", false},
    {0x0118, "\\k{E}", false},
    {0x0119, "\\k{e}", false},
    {0x011A, "\\v{E}", false},
    {0x011B, "\\v{e}", false},
    {0x011C, "\\^G", false},
    {0x011D, "\\^g", false},
    {0x011E, "\\u{G}", false},
    {0x011F, "\\u{g}", false},
    {0x0120, "\\.G", false},
    {0x0121, "\\.g", false},
    {0x0122, "\\c{G}", false},
    {0x0123, "\\c{g}", false},
    {0x0124, "\\^H", false},
    {0x0125, "\\^h", false},
    {0x0128, "\\~I", false},
    {0x0129, "\\~{\\i}", false},
    {0x012A, "\\=I", false},
    {0x012B, "\\={\\i}", false},
    {0x012C, "\\u{I}", false},
    {0x012D, "\\u{\\i}", false},
    {0x012E, "\\k{I}", false},
    {0x012F, "\\k{i}", false},
    {0x0130, "\\.I", false},
    {0x0134, "\\^J", false},
    {0x0135, "\\^{\\j}", false},
    {0x0136, "\\c{K}", false},
    {0x0137, "\\c{k}", false},
    {0x0139, "\\'L", false},
    {0x013A, "\\'l", false},
    {0x013B, "\\c{L}", false},
    {0x013C, "\\c{l}", false},
    {0x013D, "\\v{L}", false},
    {0x013E, "\\v{l}", false},
    {0x0143, "\\'N", false},
    {0x0144, "\\'n", false},
    {0x0145, "\\c{N}", false},
    {0x0146, "\\c{n}", false},
    {0x0147, "\\v{N}", false},
    {0x0148, "\\v{n}", false},
    {0x014C, "\\=O", false},
    {0x014D, "\\=o", false},
    {0x014E, "\\u{O}", false},
    {0x014F, "\\u{o}", false},
    {0x0150, "\\H{O}", false},
    {0x0151, "\\H{o}", false},
    {0x0154, "\\'R", false},
    {0x0155, "\\'r", false},
    {0x0156, "\\c{R}", false},
    {0x0157, "\\c{r}", false},
    {0x0158, "\\v{R}", false},
    {0x0159, "\\v{r}", false},
    {0x015A, "\\'S", false},
    {0x015B, "\\'s", false},
    {0x015C, "\\^S", false},
    {0x015D, "\\^s", false},
    {0x015E, "\\c{S}", false},
    {0x015F, "\\c{s}", false},
    {0x0160, "\\v{S}", false},
    {0x0161, "\\v{s}", false},
    {0x0162, "\\c{T}", false},
    {0x0163, "\\c{t}", false},
    {0x0164, "\\v{T}", false},
    {0x0165, "\\v{t}", false},
    {0x0168, "\\~U", false},
    {0x0169, "\\~u", false},
    {0x016A, "\\=U", false},
    {0x016B, "\\=u", false},
    {0x016C, "\\u{U}", false},
    {0x016D, "\\u{u}", false},
    {0x016E, "\\r{U}", false},
    {0x016F, "\\r{u}", false},
    {0x0170, "\\H{U}", false},
    {0x0171, "\\H{u}", false},
    {0x0172, "\\k{U}", false},
    {0x0173, "\\k{u}", false},
    {0x0174, "\\^W", false},
    {0x0175, "\\^w", false},
    {0x0176, "\\^Y", false},
    {0x0177, "\\^y", false},
    {0x0178, "\\\"Y", false},
    {0x017B, "\\.Z", false},
    {0x017C, "\\.z", false},
    {0x017D, "\\v{Z}", false},
    {0x017E, "\\v{z}", false},
    {0x00A0, "~", false},
    {0x00A1, "\\textexclamdown", true},
    {0x00A2, "\\textcent", true},
    {0x00A3, "\\pounds", true},
    {0x00A4, "\\textcurrency", true},
    {0x00A5, "\\textyen", true},
    {0x00A6, "\\textbrokenbar", true},
    {0x00A7, "\\S", true},
    {0x00A8, "\\textasciidieresis", true},
    {0x00A9, "\\copyright", true},
    {0x00AA, "\\textordfeminine", true},
    {0x00AB, "\\guillemotleft", true},
    {0x00AC, "$\\neg$", false},
    {0x00AD, "\\-", false},
    {0x00AE, "\\textregistered", true},
    {0x00AF, "\\textasciimacron", true},
    {0x00B0, "\\textdegree", true},
    {0x00B1, "$\\pm$", false},
    {0x00B2, "$^2$", false},
    {0x00B3, "$^3$", false},
    {0x00B4, "\\textasciiacute", true},
    {0x00B5, "$\\mu $", false},
    {0x00B6, "\\P", true},
    {0x00B7, "$\\cdot$", false},
    {0x00B8, "\\c{ }", false},
    {0x00B9, "$^1$", false},
    {0x00BA, "\\textordmasculine", true},
    {0x00BB, "\\guillemotright", true},
    {0x00BC, "$\\frac14 $", false},
    {0x00BD, "$\\frac12 $", false},
    {0x00BE, "$\\frac34 $", false},
    {0x00BF, "\\textquestiondown", true},
    {0x00C6, "\\AE", true},
    {0x00D0, "\\DH", true},
    {0x00D7, "$\\times$", false},
    {0x00D8, "\\O", true},
    {0x00DE, "\\TH", true},
    {0x00DF, "\\ss", true},
    {0x00E6, "\\ae", true},
    {0x00F0, "\\dh", true},
    {0x00F7, "$\\div$", false},
    {0x00F8, "\\o", true},
    {0x00FE, "\\th", true},
    {0x0110, "\\DJ", true},
    {0x0111, "\\dj", true},
    {0x0126, "H", false},
    {0x0127, "h", false},
    {0x0131, "\\i", true},
    {0x0132, "IJ", false},
    {0x0133, "ij", false},
    {0x0138, "q", false},
    {0x013F, "L\\textperiodcentered", true},
    {0x0140, "l\\textperiodcentered", true},
    {0x0141, "\\L", true},
    {0x0142, "\\l", true},
    {0x0149, "'n", false},
    {0x014A, "\\NG", true},
    {0x014B, "\\ng", true},
    {0x0152, "\\OE", true},
    {0x0153, "\\oe", true},
    {0x0166, "T", false},
    {0x0167, "t", false},
    {0x017F, "s", false},
    {0x01CD, "\\v{A}", false},
    {0x01CE, "\\v{a}", false},
    {0x01CF, "\\v{I}", false},
    {0x01D0, "\\v{\\i}", false},
    {0x01D1, "\\v{O}", false},
    {0x01D2, "\\v{o}", false},
    {0x01D3, "\\v{U}", false},
    {0x01D4, "\\v{u}", false},
    {0x01D5, "\\={\\\"U}", false},
    {0x01D6, "\\={\\\"u}", false},
    {0x01D7, "\\'{\\\"U}", false},
    {0x01D8, "\\'{\\\"u}", false},
    {0x01D9, "\\v{\\\"U}", false},
    {0x01DA, "\\v{\\\"u}", false},
    {0x01DB, "\\`{\\\"U}", false},
    {0x01DC, "\\`{\\\"u}", false},
    {0x01DE, "\\={\\\"A}", false},
    {0x01DF, "\\={\\\"a}", false},
    {0x01E0, "\\={\\.A}", false},
    {0x01E1, "\\={\\.a}", false},
    {0x01E6, "\\v{G}", false},
    {0x01E7, "\\v{g}", false},
    {0x01E8, "\\v{K}", false},
    {0x01E9, "\\v{k}", false},
    {0x01EA, "\\k{O}", false},
    {0x01EB, "\\k{o}", false},
    {0x01EC, "\\={\\k{O}}", false},
    {0x01ED, "\\={\\k{o}}", false},
    {0x01F0, "\\v{\\j}", false},
    {0x01F4, "\\'G", false},
    {0x01F5, "\\'g", false},
    {0x01F8, "\\`N", false},
    {0x01F9, "\\`n", false},
    {0x01FA, "\\'{\\r{A}}", false},
    {0x01FB, "\\'{\\r{a}}", false},
    {0x0218, "\\c{S}", false},
    {0x0219, "\\c{s}", false},
    {0x021A, "\\c{T}", false},
    {0x021B, "\\c{t}", false},
    {0x021E, "\\v{H}", false},
    {0x021F, "\\v{h}", false},
    {0x0226, "\\.A", false},
    {0x0227, "\\.a", false},
    {0x0228, "\\c{E}", false},
    {0x0229, "\\c{e}", false},
    {0x022A, "\\={\\\"O}", false},
    {0x022B, "\\={\\\"o}", false},
    {0x022C, "\\={\\~O}", false},
    {0x022D, "\\={\\~o}", false},
    {0x022E, "\\.O", false},
    {0x022F, "\\.o", false},
    {0x0230, "\\={\\.O}", false},
    {0x0231, "\\={\\.o}", false},
    {0x0232, "\\=Y", false},
    {0x0233, "\\=y", false},
    {0x0180, "b", false},
    {0x0181, "B", false},
    {0x0186, "O", false},
    {0x0189, "\\DH", true},
    {0x018F, "E", false},
    {0x0190, "E", false},
    {0x0191, "F", false},
    {0x0192, "\\textflorin", true},
    {0x0197, "I", false},
    {0x019A, "l", false},
    {0x019D, "N", false},
    {0x019E, "n", false},
    {0x019F, "O", false},
    {0x01A9, "$\\Sigma$", false},
    {0x01AB, "t", false},
    {0x01B5, "Z", false},
    {0x01B6, "z", false},
    {0x01B7, "Z", false},
    {0x01C4, "D\\v{Z}", false},
    {0x01C5, "D\\v{z}", false},
    {0x01C6, "d\\v{z}", false},
    {0x01C7, "LJ", false},
    {0x01C8, "Lj", false},
    {0x01C9, "lj", false},
    {0x01CA, "NJ", false},
    {0x01CB, "Nj", false},
    {0x01CC, "nj", false},
    {0x01F1, "DZ", false},
    {0x01F2, "Dz", false},
    {0x01F3, "dz", false},
    {0x0237, "\\j", true},
    {0x0250, "a", false},
    {0x0251, "$\\alpha$", false},
    {0x0252, "$\\alpha$", false},
    {0x0253, "b", false},
    {0x0254, "o", false},
    {0x0255, "c", false},
    {0x0256, "\\d{d}", false},
    {0x0257, "d", false},
    {0x0258, "e", false},
    {0x0259, "e", false},
    {0x025B, "$\\varepsilon$", false},
    {0x025F, "\\j", true},
    {0x0260, "g", false},
    {0x0261, "g", false},
    {0x0263, "$\\gamma$", false},
    {0x0265, "h", false},
    {0x0266, "h", false},
    {0x0268, "i", false},
    {0x0269, "$\\iota$", false},
    {0x026A, "I", false},
    {0x026B, "l", false},
    {0x026F, "m", false},
    {0x0271, "m", false},
    {0x0272, "n", false},
    {0x0273, "n", false},
    {0x0274, "N", false},
    {0x0275, "$\\theta$", false},
    {0x0278, "$\\phi$", false},
    {0x0279, "r", false},
    {0x027E, "r", false},
    {0x0280, "R", false},
    {0x0282, "s", false},
    {0x0283, "$\\int$", false},
    {0x0288, "t", false},
    {0x0289, "u", false},
    {0x028A, "$\\upsilon$", false},
    {0x028B, "v", false},
    {0x028C, "$\\wedge$", false},
    {0x028D, "w", false},
    {0x028E, "y", false},
    {0x028F, "Y", false},
    {0x0290, "z", false},
    {0x0291, "z", false},
    {0x0292, "z", false},
    {0x0294, "?", false},
    {0x0295, "?", false},
    {0x0299, "B", false},
    {0x029C, "H", false},
    {0x029D, "\\j", true},
    {0x029F, "L", false},
    {0x02B9, "'", false},
    {0x02BA, "''", false},
    {0x02BB, "`", false},
    {0x02BC, "'", false},
    {0x02BD, "`", false},
    {0x02C6, "\\textasciicircum", true},
    {0x02C7, "\\textasciicaron", true},
    {0x02C8, "'", false},
    {0x02C9, "\\textasciimacron", true},
    {0x02CA, "\\textasciiacute", true},
    {0x02CB, "\\textasciigrave", true},
    {0x02D0, ":", false},
    {0x02D8, "\\textasciibreve", true},
    {0x02D9, "\\.{}", false},
    {0x02DA, "\\r{}", false},
    {0x02DB, "\\k{}", false},
    {0x02DC, "\\textasciitilde", true},
    {0x02DD, "\\H{}", false},
    {0x0300, "\\`{}", false},
    {0x0301, "\\'{}", false},
    {0x0302, "\\^{}", false},
    {0x0303, "\\~{}", false},
    {0x0304, "\\={}", false},
    {0x0306, "\\u{}", false},
    {0x0307, "\\.{}", false},
    {0x0308, "\\\"{}", false},
    {0x030A, "\\r{}", false},
    {0x030B, "\\H{}", false},
    {0x030C, "\\v{}", false},
    {0x0323, "\\d{}", false},
    {0x0327, "\\c{}", false},
    {0x0328, "\\k{}", false},
    {0x0331, "\\b{}", false},
    {0x0391, "\\textAlpha", true},
    {0x0392, "\\textBeta", true},
    {0x0393, "\\textGamma", true},
    {0x0394, "\\textDelta", true},
    {0x0395, "\\textEpsilon", true},
    {0x0396, "\\textZeta", true},
    {0x0397, "\\textEta", true},
    {0x0398, "\\textTheta", true},
    {0x0399, "\\textIota", true},
    {0x039A, "\\textKappa", true},
    {0x039B, "\\textLambda", true},
    {0x039C, "\\textMu", true},
    {0x039D, "\\textNu", true},
    {0x039E, "\\textXi", true},
    {0x039F, "\\textOmicron", true},
    {0x03A0, "\\textPi", true},
    {0x03A1, "\\textRho", true},
    {0x03A3, "\\textSigma", true},
    {0x03A4, "\\textTau", true},
    {0x03A5, "\\textUpsilon", true},
    {0x03A6, "\\textPhi", true},
    {0x03A7, "\\textChi", true},
    {0x03A8, "\\textPsi", true},
    {0x03A9, "\\textOmega", true},
    {0x0386, "\\acctonos\\textAlpha", true},
    {0x0388, "\\acctonos\\textEpsilon", true},
    {0x0389, "\\acctonos\\textEta", true},
    {0x038A, "\\acctonos\\textIota", true},
    {0x038C, "\\acctonos\\textOmicron", true},
    {0x038E, "\\acctonos\\textUpsilon", true},
    {0x038F, "\\acctonos\\textOmega", true},
    {0x0390, "\\accdialytikatonos\\textiota", true},
    {0x03AA, "\\accdialytika\\textIota", true},
    {0x03AB, "\\accdialytika\\textUpsilon", true},
    {0x03AC, "\\acctonos\\textalpha", true},
    {0x03AD, "\\acctonos\\textepsilon", true},
    {0x03AE, "\\acctonos\\texteta", true},
    {0x03AF, "\\acctonos\\textiota", true},
    {0x03B0, "\\accdialytikatonos\\textupsilon", true},
    {0x03CA, "\\accdialytika\\textiota", true},
    {0x03CB, "\\accdialytika\\textupsilon", true},
    {0x03CC, "\\acctonos\\textomicron", true},
    {0x03CD, "\\acctonos\\textupsilon", true},
    {0x03CE, "\\acctonos\\textomega", true},
    {0x03B1, "\\textalpha", true},
    {0x03B2, "\\textbeta", true},
    {0x03B3, "\\textgamma", true},
    {0x03B4, "\\textdelta", true},
    {0x03B5, "\\textepsilon", true},
    {0x03B6, "\\textzeta", true},
    {0x03B7, "\\texteta", true},
    {0x03B8, "\\texttheta", true},
    {0x03B9, "\\textiota", true},
    {0x03BA, "\\textkappa", true},
    {0x03BB, "\\textlambda", true},
    {0x03BC, "\\textmu", true},
    {0x03BD, "\\textnu", true},
    {0x03BE, "\\textxi", true},
    {0x03BF, "\\textomicron", true},
    {0x03C0, "\\textpi", true},
    {0x03C1, "\\textrho", true},
    {0x03C2, "\\textfinalsigma", true},
    {0x03C3, "\\textsigma", true},
    {0x03C4, "\\texttau", true},
    {0x03C5, "\\textupsilon", true},
    {0x03C6, "\\textphi", true},
    {0x03C7, "\\textchi", true},
    {0x03C8, "\\textpsi", true},
    {0x03C9, "\\textomega", true},
    {0x03D1, "\\texttheta", true},
    {0x03D5, "\\textphi", true},
    {0x03D6, "\\textpi", true},
    {0x03F5, "\\textepsilon", true},
    {0x2002, "\\enskip", true},
    {0x2003, "\\quad", true},
    {0x2004, "\\;", false},
    {0x2005, "\\:", false},
    {0x2006, "\\,", false},
    {0x2007, "\\enskip", true},
    {0x2008, "\\,", false},
    {0x2009, "\\,", false},
    {0x200A, "\\,", false},
    {0x200B, "", false},
    {0x2010, "-", false},
    {0x2011, "-", false},
    {0x2012, "--", false},
    {0x2013, "--", false},
    {0x2014, "---", false},
    {0x2015, "---", false},
    {0x2016, "$\\Vert$", false},
    {0x2018, "`", false},
    {0x2019, "'", false},
    {0x201A, "\\quotesinglbase", true},
    {0x201B, "`", false},
    {0x201C, "``", false},
    {0x201D, "''", false},
    {0x201E, "\\quotedblbase", true},
    {0x201F, "``", false},
    {0x2020, "\\dag", true},
    {0x2021, "\\ddag", true},
    {0x2022, "\\textbullet", true},
    {0x2024, ".", false},
    {0x2025, "..", false},
    {0x2026, "\\dots", true},
    {0x2027, "$\\cdot$", false},
    {0x202F, "\\,", false},
    {0x2030, "\\textperthousand", true},
    {0x2031, "\\textpertenthousand", true},
    {0x2032, "$'$", false},
    {0x2033, "$''$", false},
    {0x2034, "$'''$", false},
    {0x2035, "`", false},
    {0x2039, "\\guilsinglleft", true},
    {0x203A, "\\guilsinglright", true},
    {0x203C, "!!", false},
    {0x2044, "/", false},
    {0x2047, "??", false},
    {0x2048, "?!", false},
    {0x2049, "!?", false},
    {0x205F, "\\:", false},
    {0x2060, "", false},
    {0x2102, "$\\mathbb{C}$", false},
    {0x2103, "\\textcelsius", true},
    {0x2105, "c/o", false},
    {0x210F, "$\\hbar$", false},
    {0x2111, "$\\Im$", false},
    {0x2113, "$\\ell$", false},
    {0x2115, "$\\mathbb{N}$", false},
    {0x2116, "\\textnumero", true},
    {0x2117, "\\textcircledP", true},
    {0x2118, "$\\wp$", false},
    {0x211A, "$\\mathbb{Q}$", false},
    {0x211C, "$\\Re$", false},
    {0x211D, "$\\mathbb{R}$", false},
    {0x211E, "\\textrecipe", true},
    {0x2120, "\\textservicemark", true},
    {0x2122, "\\texttrademark", true},
    {0x2124, "$\\mathbb{Z}$", false},
    {0x2126, "$\\Omega$", false},
    {0x2127, "\\textmho", true},
    {0x212B, "\\AA", true},
    {0x212E, "\\textestimated", true},
    {0x2135, "$\\aleph$", false},
    {0x2136, "$\\beth$", false},
    {0x2153, "$\\frac13$", false},
    {0x2154, "$\\frac23$", false},
    {0x215B, "$\\frac18$", false},
    {0x215C, "$\\frac38$", false},
    {0x215D, "$\\frac58$", false},
    {0x215E, "$\\frac78$", false},
    {0x2190, "$\\leftarrow$", false},
    {0x2191, "$\\uparrow$", false},
    {0x2192, "$\\rightarrow$", false},
    {0x2193, "$\\downarrow$", false},
    {0x2194, "$\\leftrightarrow$", false},
    {0x2195, "$\\updownarrow$", false},
    {0x2196, "$\\nwarrow$", false},
    {0x2197, "$\\nearrow$", false},
    {0x2198, "$\\searrow$", false},
    {0x2199, "$\\swarrow$", false},
    {0x21A6, "$\\mapsto$", false},
    {0x21A9, "$\\hookleftarrow$", false},
    {0x21AA, "$\\hookrightarrow$", false},
    {0x21BC, "$\\leftharpoonup$", false},
    {0x21BD, "$\\leftharpoondown$", false},
    {0x21C0, "$\\rightharpoonup$", false},
    {0x21C1, "$\\rightharpoondown$", false},
    {0x21CC, "$\\rightleftharpoons$", false},
    {0x21D0, "$\\Leftarrow$", false},
    {0x21D1, "$\\Uparrow$", false},
    {0x21D2, "$\\Rightarrow$", false},
    {0x21D3, "$\\Downarrow$", false},
    {0x21D4, "$\\Leftrightarrow$", false},
    {0x21D5, "$\\Updownarrow$", false},
    {0x2200, "$\\forall$", false},
    {0x2202, "$\\partial$", false},
    {0x2203, "$\\exists$", false},
    {0x2204, "$\\not\\exists$", false},
    {0x2205, "$\\emptyset$", false},
    {0x2207, "$\\nabla$", false},
    {0x2208, "$\\in$", false},
    {0x2209, "$\\notin$", false},
    {0x220B, "$\\ni$", false},
    {0x220C, "$\\not\\ni$", false},
    {0x220F, "$\\prod$", false},
    {0x2210, "$\\coprod$", false},
    {0x2211, "$\\sum$", false},
    {0x2212, "$-$", false},
    {0x2213, "$\\mp$", false},
    {0x2215, "$/$", false},
    {0x2216, "$\\setminus$", false},
    {0x2217, "$\\ast$", false},
    {0x2218, "$\\circ$", false},
    {0x2219, "$\\bullet$", false},
    {0x221A, "$\\surd$", false},
    {0x221D, "$\\propto$", false},
    {0x221E, "$\\infty$", false},
    {0x2220, "$\\angle$", false},
    {0x2223, "$\\mid$", false},
    {0x2224, "$\\not\\mid$", false},
    {0x2225, "$\\parallel$", false},
    {0x2226, "$\\not\\parallel$", false},
    {0x2227, "$\\wedge$", false},
    {0x2228, "$\\vee$", false},
    {0x2229, "$\\cap$", false},
    {0x222A, "$\\cup$", false},
    {0x222B, "$\\int$", false},
    {0x222C, "$\\int\\!\\!\\int$", false},
    {0x222E, "$\\oint$", false},
    {0x2234, "$.\\,^{.}\\,.$", false},
    {0x2235, "$^{.}\\,.\\,^{.}$", false},
    {0x2236, "$:$", false},
    {0x223C, "$\\sim$", false},
    {0x2240, "$\\wr$", false},
    {0x2241, "$\\not\\sim$", false},
    {0x2243, "$\\simeq$", false},
    {0x2245, "$\\cong$", false},
    {0x2247, "$\\not\\cong$", false},
    {0x2248, "$\\approx$", false},
    {0x2249, "$\\not\\approx$", false},
    {0x224D, "$\\asymp$", false},
    {0x2250, "$\\doteq$", false},
    {0x2260, "$\\neq$", false},
    {0x2261, "$\\equiv$", false},
    {0x2262, "$\\not\\equiv$", false},
    {0x2264, "$\\leq$", false},
    {0x2265, "$\\geq$", false},
    {0x226A, "$\\ll$", false},
    {0x226B, "$\\gg$", false},
    {0x226E, "$\\not<$", false},
    {0x226F, "$\\not>$", false},
    {0x2270, "$\\not\\leq$", false},
    {0x2271, "$\\not\\geq$", false},
    {0x227A, "$\\prec$", false},
    {0x227B, "$\\succ$", false},
    {0x2282, "$\\subset$", false},
    {0x2283, "$\\supset$", false},
    {0x2284, "$\\not\\subset$", false},
    {0x2285, "$\\not\\supset$", false},
    {0x2286, "$\\subseteq$", false},
    {0x2287, "$\\supseteq$", false},
    {0x2288, "$\\not\\subseteq$", false},
    {0x2289, "$\\not\\supseteq$", false},
    {0x228E, "$\\uplus$", false},
    {0x2291, "$\\sqsubseteq$", false},
    {0x2292, "$\\sqsupseteq$", false},
    {0x2293, "$\\sqcap$", false},
    {0x2294, "$\\sqcup$", false},
    {0x2295, "$\\oplus$", false},
    {0x2296, "$\\ominus$", false},
    {0x2297, "$\\otimes$", false},
    {0x2298, "$\\oslash$", false},
    {0x2299, "$\\odot$", false},
    {0x22A2, "$\\vdash$", false},
    {0x22A3, "$\\dashv$", false},
    {0x22A4, "$\\top$", false},
    {0x22A5, "$\\perp$", false},
    {0x22A8, "$\\models$", false},
    {0x22C0, "$\\bigwedge$", false},
    {0x22C1, "$\\bigvee$", false},
    {0x22C2, "$\\bigcap$", false},
    {0x22C3, "$\\bigcup$", false},
    {0x22C4, "$\\diamond$", false},
    {0x22C5, "$\\cdot$", false},
    {0x22C6, "$\\star$", false},
    {0x22C8, "$\\bowtie$", false},
    {0x22EE, "$\\vdots$", false},
    {0x22EF, "$\\cdots$", false},
    {0x22F1, "$\\ddots$", false},
    {0x2300, "$\\emptyset$", false},
    {0x2308, "$\\lceil$", false},
    {0x2309, "$\\rceil$", false},
    {0x230A, "$\\lfloor$", false},
    {0x230B, "$\\rfloor$", false},
    {0x2322, "$\\frown$", false},
    {0x2323, "$\\smile$", false},
    {0x2329, "$\\langle$", false},
    {0x232A, "$\\rangle$", false},
    {0x25A1, "$\\Box$", false},
};

// Lookup from a UTF-16 unit to its row in kLatexTable, so that converting a character costs one
// array access instead of a search through the table. It takes 65536 shorts, that is 128 KiB, and
// is therefore built once and shared through latexIndex().
struct LatexIndex {
    // Row number for each possible char16_t value, or -1 where the table has no row. Since the
    // array covers the whole range of the type, a lookup needs no bounds check. The row numbers
    // are held as short, so the table must stay below 32768 rows.
    std::array<short, 65536> slot{};
    LatexIndex()
    {
        // Zero would be wrong as the mark for a missing row, because it is the number of the first
        // row, the one for 0x0001.
        slot.fill(-1);
        // Running from the last row to the first lets an earlier row overwrite a later one with
        // the same code. With a code in rows 10 and 50, slot first gets 50 and then 10.
        for (int i = int(std::size(kLatexTable)) - 1; i >= 0; --i) // the first entry of a code wins
            slot[kLatexTable[i].code] = short(i);
    }
};

// Gives access to the one shared index; callers may keep the reference, as the object lives until
// the program ends.
const LatexIndex &latexIndex()
{
    // Built at the first call. C++ guarantees that a local static is initialised once even if
    // several threads arrive together, and afterwards the index is only read, so no lock is
    // needed.
    static const LatexIndex index;
    return index;
}

// The accent command of a combining mark, or null.
const char *accentCommand(char16_t mark)
{
    // These are the same marks that have rows of their own in kLatexTable. The rows serve a mark
    // standing by itself in the text and put the accent over an empty group, as in \'{}; here the
    // bare command is returned, because latexFallback adds the braces with the letter in them. A
    // new mark usually belongs in both places.
    switch (mark) {
    case 0x0300:
        return "\\`";
    case 0x0301:
        return "\\'";
    case 0x0302:
        return "\\^";
    case 0x0303:
        return "\\~";
    case 0x0304:
        return "\\=";
    case 0x0306:
        return "\\u";
    case 0x0307:
        return "\\.";
    case 0x0308:
        return "\\\"";
    case 0x030A:
        return "\\r";
    case 0x030B:
        return "\\H";
    case 0x030C:
        return "\\v";
    case 0x0323:
        return "\\d";
    case 0x0327:
        return "\\c";
    case 0x0328:
        return "\\k";
    case 0x0331:
        return "\\b";
    default:
        // Null makes latexFallback skip the mark and keep the letter: U+1EA2, an A with a hook
        // above (0x0309), comes out as a plain A.
        return nullptr;
    }
}

// The character at `i`, which the table lacks, in letters LaTeX sets: an accented letter whose
// base letter the table or ASCII has as that letter (under accent commands where it is a Latin
// one; marks without a command are left off), Cyrillic and Greek letters in Latin letters; empty
// when there is no such form.
QByteArray latexFallback(const QString &text, qsizetype i)
{
    // Canonical decomposition splits a precomposed letter into its base letter and the marks in
    // order, so U+1EBF becomes e, 0x0302, 0x0301. Compatibility forms such as the ligature U+FB01
    // are not split by it. Just one UTF-16 unit is decomposed, so the halves of a surrogate pair
    // are not joined here.
    const QString parts = QString(text[i]).normalized(QString::NormalizationForm_D);
    // Zero stands for an empty decomposition and fails the base > 32 test below, which leads on to
    // the transliteration.
    const char16_t base = parts.isEmpty() ? 0 : parts.front().unicode();
    // Four conditions guard this branch: there is at least one mark, the base differs from the
    // character itself, it is neither a blank nor a control character, and it is printable ASCII
    // or has a table row. The last ones also end the recursion: TextToLatex can set such a base
    // directly and does not come back here for it. A Cyrillic base has no row in kLatexTable, so
    // U+04D1, which splits into U+0430 and a breve, goes on to the transliteration.
    if (parts.size() >= 2 && base != text[i].unicode() && base > 32 &&
        (base < 127 || latexIndex().slot[base] >= 0)) {
        // Going through TextToLatex gives the base the same form it has elsewhere in a text, for
        // instance \textalpha for U+03B1.
        QByteArray letter = TextToLatex(parts.left(1));
        // Accent commands are put only over ASCII letters. For a Greek base the marks are dropped:
        // U+1F00 splits into U+03B1 and 0x0313 and gives just \textalpha.
        const bool plainLetter = base < 128 && parts.front().isLetter();
        // Each mark wraps what has been built so far, so the first mark sits closest to the
        // letter. For U+1EBF the steps are e, then \^{e}, then \'{\^{e}}. The braces are needed
        // because commands such as \d or \v end in a letter and would otherwise run into the base
        // letter.
        for (qsizetype k = 1; k < parts.size(); ++k)
            if (const char *accent = accentCommand(parts[k].unicode()); accent && plainLetter)
                letter = accent + ("{" + letter + "}");
        // Also reached when no mark had a command; the bare base letter is then the result, which
        // is still closer to the original than a question mark.
        return letter;
    }
    // The transliteration gets the whole text and the position rather than the single character.
    const QString latin = LatinLettersAt(text, i);
    // The Latin letters are display text, not LaTeX source, so they pass through TextToLatex as
    // well, which escapes specials and converts accented letters. An empty result tells the caller
    // that nothing was found.
    return latin.isEmpty() ? QByteArray() : TextToLatex(latin);
}

// What a Greek letter of the table stands for where TeX lacks the textalpha package: the
// letters that look Latin as those, the others in math mode (as the lists wrote them before).
struct GreekFallback {
    // Must have a row in kLatexTable whose replacement is a single control word:
    // LatexScriptsPreamble uses the index without checking for -1 and defines the command it finds
    // there.
    char16_t code;
    // The body of the definition, so complete LaTeX source; a form that needs math mode brings its
    // own dollar signs, since the command is used in running text.
    const char *fallback;
};
// Only the unaccented letters are listed. The accented ones need no definition of their own, as
// their rows put \acctonos, \accdialytika or \accdialytikatonos before one of these letters, and
// variants such as 0x03D1 reuse a command already defined here.
constexpr GreekFallback kGreekFallbacks[] = {
    {0x0391, "A"},          {0x0392, "B"},           {0x0393, "$\\Gamma$"},
    {0x0394, "$\\Delta$"},  {0x0395, "E"},           {0x0396, "Z"},
    {0x0397, "H"},          {0x0398, "$\\Theta$"},   {0x0399, "I"},
    {0x039A, "K"},          {0x039B, "$\\Lambda$"},  {0x039C, "M"},
    {0x039D, "N"},          {0x039E, "$\\Xi$"},      {0x039F, "O"},
    {0x03A0, "$\\Pi$"},     {0x03A1, "P"},           {0x03A3, "$\\Sigma$"},
    {0x03A4, "T"},          {0x03A5, "$\\Upsilon$"}, {0x03A6, "$\\Phi$"},
    {0x03A7, "X"},          {0x03A8, "$\\Psi$"},     {0x03A9, "$\\Omega$"},
    {0x03B1, "$\\alpha$"},  {0x03B2, "$\\beta$"},    {0x03B3, "$\\gamma$"},
    {0x03B4, "$\\delta$"},  {0x03B5, "$\\epsilon$"}, {0x03B6, "$\\zeta$"},
    {0x03B7, "$\\eta$"},    {0x03B8, "$\\theta$"},   {0x03B9, "$\\iota$"},
    {0x03BA, "$\\kappa$"},  {0x03BB, "$\\lambda$"},  {0x03BC, "$\\mu$"},
    {0x03BD, "$\\nu$"},     {0x03BE, "$\\xi$"},      {0x03BF, "o"},
    {0x03C0, "$\\pi$"},     {0x03C1, "$\\rho$"},     {0x03C2, "$\\varsigma$"},
    {0x03C3, "$\\sigma$"},  {0x03C4, "$\\tau$"},     {0x03C5, "$\\upsilon$"},
    {0x03C6, "$\\varphi$"}, {0x03C7, "$\\chi$"},     {0x03C8, "$\\psi$"},
    {0x03C9, "$\\omega$"},
};

// True when the text ends in a control word ("\\textalpha"), which a letter must not follow.
bool endsInControlWord(const QByteArray &text)
{
    // The walk goes backwards over the trailing letters and then looks at the byte before them.
    // For \textalpha it stops behind the backslash and the answer is true; for \'A it stops behind
    // the apostrophe and the answer is false.
    qsizetype i = text.size();
    // The cast matters because isalpha is undefined for negative values, which bytes above 127
    // have where char is signed.
    while (i > 0 && std::isalpha(static_cast<unsigned char>(text[i - 1])))
        --i;
    // The first test covers an empty text and one made of letters alone, such as "A"; the second
    // covers a text that does not end in a letter, such as \d{a}, where the brace has already
    // closed the command.
    return i > 0 && i < text.size() && text[i - 1] == '\\';
}

} // namespace

// Supplies the commands that TextToLatex writes for Greek and Cyrillic letters, so this text has
// to stand in the preamble of a document that contains such output. Greek definitions come first,
// then the accents over Greek letters, then the Cyrillic part. Other commands from the table, such
// as \mathbb, are not defined here.
QByteArray LatexScriptsPreamble()
{
    // With textalpha the Greek letters are text letters of the surrounding weight and shape;
    // without it each is provided in the form TeX always has.
    QByteArrayList definitions;
    // The command name is taken from the table instead of being repeated, so that definition and
    // use cannot drift apart. U+0391 gives \providecommand*\textAlpha{A} and U+03B1 gives
    // \providecommand*\textalpha{$\alpha$}.
    for (const GreekFallback &letter : kGreekFallbacks)
        definitions << QByteArray("\\providecommand*") + kLatexTable[latexIndex().slot[letter.code]].replacement +
                           '{' + letter.fallback + '}';
    // Each accent takes one argument, and a control word counts as one, which is why the table can
    // write \acctonos\textalpha without braces. \acute and \ddot work only in math mode, hence
    // \ensuremath, while \mbox returns to text mode for the letter inside. The combined accent
    // nests the two, with the dots next to the letter.
    definitions << "\\providecommand*\\acctonos[1]{\\ensuremath{\\acute{\\mbox{#1}}}}"
                << "\\providecommand*\\accdialytika[1]{\\ensuremath{\\ddot{\\mbox{#1}}}}"
                << "\\providecommand*\\accdialytikatonos[1]{\\ensuremath{\\acute{\\ddot{\\mbox{#1}}}}}";
    // The package has to be loaded before the definitions: \providecommand leaves an existing
    // command alone, so what textalpha defines is kept and only the gaps are filled. In the
    // opposite order the simple forms would be in place before the package is read. Where
    // textalpha.sty is not found, the empty last group does nothing and all the fallbacks take
    // effect.
    return "\\IfFileExists{textalpha.sty}{\\RequirePackage{textalpha}}{}\r\n" + JoinLatexDefinitions(definitions) +
           LatexCyrillicPreamble();
}

// Counts the rows of the table, so a code listed twice would count twice.
int LatexTableSize()
{
    return int(std::size(kLatexTable));
}

// Converts in one pass over the UTF-16 units and tries three sources in turn: the Cyrillic
// commands, the table, and for what is left plain ASCII or latexFallback. Two flags carry state
// from one character to the next: an open Cyrillic group and an unfinished control word. For
// "Größe 5%" the result is Gr\"o\ss e 5\%, where the blank after \ss only ends the command and is
// swallowed by TeX.
QByteArray TextToLatex(const QString &text)
{
    const LatexIndex &index = latexIndex();
    QByteArray out;
    // Only an estimate to save reallocations: 100 characters reserve 125 bytes, and the buffer
    // still grows when many characters have long replacements.
    out.reserve(text.size() + text.size() / 4);
    // True while the output ends in a control word that nothing has closed yet. The decision is
    // put off to the next character because it depends on it: a backslash or brace needs nothing,
    // a letter needs a blank, and a blank needs an empty group before it.
    bool separate = false;
    bool cyrillic = false; // inside a group of Cyrillic letters
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        // A null character ends the text and whatever follows it is not converted. Leaving by
        // break rather than return keeps the closing of an open Cyrillic group at the end.
        if (c == 0)
            break;
        // Asked before the table, so a Cyrillic letter with a command is set in its own encoding.
        // One without a command gives null here and is treated like any other character below.
        if (const char *letter = LatexCyrillicCommand(c)) {
            // The group is opened once per run of letters, not for each letter: U+0414 U+0430
            // gives {\wzhcyr\CYRD\cyra}. The braces confine the change of font encoding to the
            // run.
            if (!cyrillic)
                out += QByteArray("{") + kLatexCyrillicSwitch;
            // No blank is needed in front, since each of these commands begins with a backslash
            // and so ends the control word before it.
            out += letter;
            cyrillic = separate = true;
            continue;
        }
        // The first character that is not such a letter closes the group, even a blank or a
        // hyphen, so two words make two groups. This has to happen before that character is
        // written: the end mark 0x0002 writes a brace itself, and that one must pair with the {\bf
        // opened earlier, not with the Cyrillic group.
        if (cyrillic) {
            out += '}';
            // The brace has already ended the last letter command, so the next character needs no
            // separating blank.
            cyrillic = separate = false;
        }
        // The index covers every char16_t value, so c can be used without a range check; a
        // negative result means the table has no row.
        const short k = index.slot[c];
        if (k >= 0) {
            const LatexEntry &e = kLatexTable[k];
            // A control word must not run into a replacement that begins with a letter.
            if (separate && std::isalpha(static_cast<unsigned char>(e.replacement[0])))
                out += ' ';
            out += e.replacement;
            // Taken from the row and not worked out from the text. After 0x00DF, written as \ss,
            // the flag is set, so a following 0x0126, written as H, gives "\ss H".
            separate = e.separate;
            continue;
        }
        // TeX drops the blanks after a control word: a blank there follows an empty group.
        if (separate)
            out += c <= 32 || c == 127 ? "{}" : " ";
        // Cleared before the branches because the blank or empty group has just ended the control
        // word; only a fallback ending in a control word sets it again.
        separate = false;
        // Tabs, line breaks and other control characters without a row become one blank each. Two
        // line breaks in a row thus cannot turn into an empty line, which TeX would take as the
        // end of a paragraph.
        if (c < 32 || c == 127) {
            out += ' ';
        } else if (c > 127) {
            // Reached only for characters above 127 that have neither a Cyrillic command nor a
            // table row.
            const QByteArray fallback = latexFallback(text, i);
            // A question mark keeps the place of a character that has no form at all, so that the
            // gap shows in the printed list.
            out += fallback.isEmpty() ? QByteArray("?") : fallback;
            // The fallback comes back as plain bytes without a row's flag, so its end is
            // inspected: \textalpha needs a separator before a letter, \d{a} does not.
            separate = endsInControlWord(fallback);
            // Steps over the second half of a surrogate pair, which would otherwise be handled as
            // a character of its own in the next round. The test on i + 1 keeps a high surrogate
            // at the very end of the text from reading past it.
            if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode()))
                ++i; // one character, one "?"
        } else {
            // Only 32 to 126 can arrive here, so the cast to char loses nothing, and the ASCII
            // characters special to LaTeX have been replaced through the table already.
            out += char(c);
        }
    }
    // A text that ends inside a Cyrillic run has had no following character to close its group.
    if (cyrillic)
        out += '}';
    // The result may end in an open control word, as "Straß" gives Stra\ss. A caller that appends
    // a letter has to separate it, which is what latexFallback's result is checked for above.
    return out;
}
