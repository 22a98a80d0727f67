#include "fileformats/TinyTafelFile.h"

#include "fileformats/GedcomCharsets.h"
#include "foundation/LatinSpelling.h"
#include "foundation/ProgramHelpers.h"
#include "localisation/LangTexts.h"
#include "model/AllData.h"
#include "model/OpenFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "platform/SaveFiles.h"

#include <QSaveFile>

#include <algorithm>
#include <array>
#include <utility>

namespace
{

constexpr const char *kProgramName = "Wurzelhain";
// The maker's addresses in the R line ("created with Wurzelhain (...)"), which is written whole:
// it names the program, so it is not cut to the columns of the texts the user types.
constexpr const char *kMakerAddressGerman = "www.wurzelhain.de";
constexpr const char *kMakerAddress = "www.wurzelhain.de/en";
// Lines of the format are at most 199 bytes (a 200-byte buffer with its closing NUL).
constexpr qsizetype kMaxLineBytes = 199;
// A header line's text stands in columns 3 to 37, behind its letter and a blank.
constexpr qsizetype kMaxHeaderText = 35;
constexpr std::array<const char *, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

char SoundexDigit(char letter)
{
    switch (letter) {
    case 'B':
    case 'F':
    case 'P':
    case 'V':
        return '1';
    case 'C':
    case 'G':
    case 'J':
    case 'K':
    case 'Q':
    case 'S':
    case 'X':
    case 'Z':
        return '2';
    case 'D':
    case 'T':
        return '3';
    case 'L':
        return '4';
    case 'M':
    case 'N':
        return '5';
    case 'R':
        return '6';
    default:
        return 0; // vowels, Y, H and W
    }
}

bool OemHolds(QChar c)
{
    return c == u'?' || WideToOem(QString(c)) != "?";
}

// The text in the OEM code page; letters it lacks are spelled in Latin letters (Greek and
// Cyrillic names stay readable), so that only characters without any spelling become "?".
QByteArray OemText(const QString &text)
{
    return WideToOem(LatinSpelling(text, OemHolds));
}

// A place for a data line; an empty place gives nothing, and the line leaves out its part.
QByteArray PlaceText(const QString &place)
{
    QString text = place;
    text.replace(u'\\', QStringLiteral(", ")).replace(u'/', QStringLiteral(", "));
    return OemText(text);
}

// A surname for a data line: a backslash or slash in it would start a place, so it becomes a blank.
QByteArray SurnameText(QString surname)
{
    surname.replace(u'\\', u' ').replace(u'/', u' ');
    return OemText(surname.simplified());
}

// A year in its four columns ("0969").
QByteArray YearText(int year)
{
    return QByteArray::number(year).rightJustified(4, '0');
}

struct TGroup {
    QString surname;
    int size = 0;
    int earliest = -1;
    int latest = -1;
    QByteArray earliestPlace;
    QByteArray latestPlace;
    bool counts() const { return !surname.isEmpty() && earliest > 0 && latest > 0; }
};

int MinYear(int a, int b)
{
    return a < 0 ? b : (b < 0 ? a : std::min(a, b));
}
int MaxYear(int a, int b)
{
    return std::max(a, b);
}

class TLineWriter
{
public:
    explicit TLineWriter(QSaveFile &file) : m_file(file) {}
    void line(QByteArray text)
    {
        if (text.size() > kMaxLineBytes)
            text.truncate(kMaxLineBytes);
        m_file.write(text);
        m_file.write("\r\n", 2);
    }
    /// A header line: its letter, a blank and the text cut to its columns; an empty line of a
    /// kind that may be left out is left out.
    void header(char kind, const QString &text, bool optional = false)
    {
        if (optional && text.trimmed().isEmpty())
            return;
        line(QByteArray(1, kind) + ' ' + OemText(text).left(kMaxHeaderText).trimmed());
    }
    /// A header line of the program's own words, written whole.
    void wholeHeader(char kind, const QString &text) { line(QByteArray(1, kind) + ' ' + OemText(text)); }

private:
    QSaveFile &m_file;
};

} // namespace

QByteArray TinyTafelSoundex(const QString &surname)
{
    QByteArray letters;
    const QString latin = LatinSpelling(surname, [](QChar c) { return c.unicode() < 0x80; });
    for (const QChar ch : latin.normalized(QString::NormalizationForm_KD)) {
        if (ch == u'ß') {
            letters += "SS";
            continue;
        }
        const char16_t upper = ch.toUpper().unicode();
        if (upper >= u'A' && upper <= u'Z')
            letters += char(upper);
    }
    if (letters.isEmpty())
        return "Z000";
    QByteArray code(1, letters[0]);
    char previous = SoundexDigit(letters[0]);
    for (qsizetype i = 1; i < letters.size() && code.size() < 4; ++i) {
        const char letter = letters[i];
        const char digit = SoundexDigit(letter);
        if (digit && digit != previous)
            code += digit;
        // H and W do not part two equal codes; vowels do.
        if (letter != 'H' && letter != 'W')
            previous = digit;
    }
    return code.leftJustified(4, '0');
}

int TinyTafelDateYear(const QString &dateText)
{
    if (dateText.size() < 4)
        return -1;
    bool ok = false;
    const int year = dateText.right(4).trimmed().toInt(&ok);
    return ok && year > 900 ? year : -1;
}

bool WriteTinyTafelFile(const TOpenFamily &family, const QString &path, const QDate &today, int langId)
{
    return WriteTinyTafelFile(
        family, {family.TinyTafelHeader[0], family.TinyTafelHeader[1], family.TinyTafelHeader[2]}, path,
        today, langId);
}

bool WriteTinyTafelFile(const TOpenFamily &family, const TTinyTafelResearcher &researcher,
                        const QString &path, const QDate &today, int langId)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        ShowSavingProblemMessage(path);
        return false;
    }
    TLineWriter out(file);
    const QString version = ProgramVersion();
    // Name and phone stand on one line each: a line break typed into them would start a line
    // of another kind.
    const auto oneLine = [](QString text) {
        return text.replace(QStringLiteral("\r\n"), QStringLiteral(" "))
            .replace(u'\r', u' ')
            .replace(u'\n', u' ');
    };
    out.header('N', oneLine(researcher[0]));
    QString address = researcher[1];
    address.remove(u'\r');
    for (const QString &line : address.split(u'\n'))
        out.header('A', line, true);
    out.header('T', oneLine(researcher[2]), true);
    out.header('D', QStringLiteral("3/MSDOS/1440"));
    out.header('F', QStringLiteral("%1 v%2 (WZH, GED)").arg(kProgramName, version));
    out.wholeHeader('R', QStringLiteral("created with %1 (%2)")
                        .arg(kProgramName, langId == 1031 ? kMakerAddressGerman : kMakerAddress));

    TPerson *first = GetFirstPersonInChain(family);
    // Counting walk: the number of data lines and the largest group, for the interest marks.
    int lineCount = 0, largest = 0;
    {
        TGroup group;
        const auto close = [&] {
            if (group.counts()) {
                ++lineCount;
                largest = std::max(largest, group.size);
            }
        };
        for (TPerson *person = first; person; person = person->GetNext()) {
            const QString surname = person->GetSurname();
            if (surname != group.surname || !group.size) {
                close();
                group = TGroup();
            group.surname = surname;
            }
            ++group.size;
            const int birth = TinyTafelDateYear(person->GetBirthDate());
            const int christening = TinyTafelDateYear(person->GetChristeningDate());
            group.earliest = MinYear(MinYear(group.earliest, birth), christening);
            group.latest = MaxYear(MaxYear(group.latest, birth), christening);
        }
        close();
    }
    out.line(QStringLiteral("Z %1 %2 v%3").arg(lineCount).arg(kProgramName, version).toLatin1());

    const auto writeGroup = [&](const TGroup &group) {
        if (!group.counts())
            return;
        const char mark = largest < 9 ? ' ' : " .:*"[std::min(3, 3 * group.size / largest)];
        QByteArray text = TinyTafelSoundex(group.surname) + ' ' + YearText(group.earliest) + mark +
                          YearText(group.latest) + mark + SurnameText(group.surname);
        if (!group.earliestPlace.isEmpty())
            text += '\\' + group.earliestPlace;
        if (!group.latestPlace.isEmpty())
            text += '/' + group.latestPlace;
        out.line(text);
    };
    TGroup group;
    for (TPerson *person = first; person; person = person->GetNext()) {
        const QString surname = person->GetSurname();
        if (surname != group.surname || !group.size) {
            writeGroup(group);
            group = TGroup();
            group.surname = surname;
        }
        ++group.size;
        // The birth, or the christening when the birth has no year; among equal years the last
        // person of the group gives the place.
        int year = TinyTafelDateYear(person->GetBirthDate());
        bool christening = false;
        if (year < 0) {
            year = TinyTafelDateYear(person->GetChristeningDate());
            christening = true;
        }
        if (year < 0)
            continue;
        // A year that moves a bound gives its place, or none; an equal year gives its place only
        // when it has one, so that a person without place does not take a known one away.
        const QByteArray place =
            PlaceText(christening ? person->GetChristeningPlace() : person->GetBirthPlace());
        if (group.earliest < 0 || year < group.earliest || (year == group.earliest && !place.isEmpty()))
            group.earliestPlace = place;
        group.earliest = MinYear(group.earliest, year);
        if (year > group.latest || (year == group.latest && !place.isEmpty()))
            group.latestPlace = place;
        group.latest = MaxYear(group.latest, year);
    }
    writeGroup(group);
    out.line(QStringLiteral("W %1 %2 %3")
                 .arg(today.day(), 2, 10, QLatin1Char('0'))
                 .arg(QLatin1String(kMonths[std::clamp(today.month(), 1, 12) - 1]))
                 .arg(today.year())
                 .toLatin1());

    if (file.error() != QFileDevice::NoError || !CommitSaveFile(file)) {
        file.cancelWriting();
        ShowSavingProblemMessage(path);
        return false;
    }
    return true;
}

TTinyTafelResearcher TinyTafelResearcherOf(const TOpenFamily &family)
{
    const auto &header = family.TinyTafelHeader;
    TTinyTafelResearcher researcher{header[0], header[1], header[2]};
    if (!std::all_of(header.begin(), header.end(), [](const QString &s) { return s.isEmpty(); }))
        return researcher;
    const TAllData *data = family.Database;
    if (!data)
        return researcher;
    QString submitter = data->GetSubmitterText();
    submitter.remove(u'\r');
    const qsizetype lineEnd = submitter.indexOf(u'\n');
    researcher[0] = lineEnd < 0 ? submitter : submitter.left(lineEnd);
    researcher[1] =
        lineEnd < 0 ? QString() : submitter.mid(lineEnd + 1).replace(u'\n', QStringLiteral("\r\n"));
    researcher[2].clear();
    return researcher;
}

void FillTinyTafelResearcherFromSubmitter(TOpenFamily &family)
{
    if (!std::all_of(family.TinyTafelHeader.begin(), family.TinyTafelHeader.end(),
                     [](const QString &s) { return s.isEmpty(); }) ||
        !family.Database)
        return;
    const TTinyTafelResearcher researcher = TinyTafelResearcherOf(family);
    std::copy(researcher.begin(), researcher.end(), family.TinyTafelHeader.begin());
}

bool ExportTinyTafelFile(TOpenFamily &family, const QString &path, const std::function<bool()> &confirmResearcher)
{
    FillTinyTafelResearcherFromSubmitter(family);
    if (!confirmResearcher || !confirmResearcher())
        return false;
    return WriteTinyTafelFile(family, path, QDate::currentDate(), CurrentLangId());
}

namespace
{
TTinyTafelResearcherDialog &researcherDialog()
{
    static TTinyTafelResearcherDialog dialog;
    return dialog;
}
} // namespace

TTinyTafelResearcherDialog SetTinyTafelResearcherDialog(TTinyTafelResearcherDialog dialog)
{
    return std::exchange(researcherDialog(), std::move(dialog));
}

bool ExportTinyTafelFile(TOpenFamily &family, const QString &path)
{
    return ExportTinyTafelFile(family, path, researcherDialog());
}
