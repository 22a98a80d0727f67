#include "fileformats/TinyTafelFile.h"

#include "fileformats/GedcomCharsets.h"
#include "foundation/ProgramHelpers.h"
#include "localisation/LangTexts.h"
#include "model/AllData.h"
#include "model/OpenFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/ReadingFamily.h"
#include "platform/SaveFiles.h"

#include <QSaveFile>

#include <algorithm>
#include <array>
#include <utility>

namespace
{

constexpr const char *kProgramName = "Wurzelhain";
constexpr const char *kMakerAddressGerman = "https://www.wurzelhain.de";
constexpr const char *kMakerAddress = "https://www.wurzelhain.de/en";
// Lines of the format are at most 199 bytes (a 200-byte buffer with its closing NUL).
constexpr qsizetype kMaxLineBytes = 199;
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

QByteArray PlaceText(const QString &place)
{
    if (place.isEmpty())
        return "unknown";
    QString text = place;
    text.replace(u'\\', QStringLiteral(", ")).replace(u'/', QStringLiteral(", "));
    return WideToOem(text);
}

struct TGroup {
    QString surname;
    int size = 0;
    int earliest = -1;
    int latest = -1;
    QByteArray earliestPlace = "unknown";
    QByteArray latestPlace = "unknown";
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

private:
    QSaveFile &m_file;
};

} // namespace

QByteArray TinyTafelSoundex(const QString &surname)
{
    QByteArray letters;
    for (const QChar ch : surname.normalized(QString::NormalizationForm_KD)) {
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

bool WriteTinyTafelFile(const QString &path, const QDate &today, int langId)
{
    const TOpenFamily &family = CurrentFamily();
    return WriteTinyTafelFile(
        family, {family.TinyTafelHeader[0], family.TinyTafelHeader[1], family.TinyTafelHeader[2]}, path,
        today, langId);
}

bool WriteTinyTafelFile(const TOpenFamily &family, const TTinyTafelResearcher &researcher,
                        const QString &path, const QDate &today, int langId)
{
    TFamilyReadScope reading(family);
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
    out.line("N " + WideToOem(oneLine(researcher[0])));
    QString address = researcher[1];
    address.remove(u'\r');
    for (const QString &line : address.split(u'\n'))
        out.line("A " + WideToOem(line));
    if (!researcher[2].isEmpty())
        out.line("T " + WideToOem(oneLine(researcher[2])));
    out.line("D 3/MSDOS/1440");
    out.line(QStringLiteral("F %1 v%2 for Windows (WZH, GED)").arg(kProgramName, version).toLatin1());
    out.line(QStringLiteral("R created with %1 (%2)")
                 .arg(kProgramName, langId == 1031 ? kMakerAddressGerman : kMakerAddress)
                 .toLatin1());

    TPerson *first = GetFirstPersonInChain(family.PersonChainHead);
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
                group = TGroup{surname};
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
        QByteArray text = TinyTafelSoundex(group.surname) + ' ' + QByteArray::number(group.earliest) + mark +
                          QByteArray::number(group.latest) + mark;
        out.line(text + WideToOem(group.surname) + '\\' + group.earliestPlace + '/' + group.latestPlace);
    };
    TGroup group;
    for (TPerson *person = first; person; person = person->GetNext()) {
        const QString surname = person->GetSurname();
        if (surname != group.surname || !group.size) {
            writeGroup(group);
            group = TGroup{surname};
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
        const QString place = christening ? person->GetChristeningPlace() : person->GetBirthPlace();
        group.earliest = MinYear(group.earliest, year);
        if (group.earliest == year)
            group.earliestPlace = PlaceText(place);
        group.latest = MaxYear(group.latest, year);
        if (group.latest == year)
            group.latestPlace = PlaceText(place);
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

void FillTinyTafelResearcherFromSubmitter()
{
    TOpenFamily &family = CurrentFamily();
    if (!std::all_of(family.TinyTafelHeader.begin(), family.TinyTafelHeader.end(),
                     [](const QString &s) { return s.isEmpty(); }) ||
        !family.Database)
        return;
    const TTinyTafelResearcher researcher = TinyTafelResearcherOf(family);
    std::copy(researcher.begin(), researcher.end(), family.TinyTafelHeader.begin());
}

bool ExportTinyTafelFile(const QString &path, const std::function<bool()> &confirmResearcher)
{
    FillTinyTafelResearcherFromSubmitter();
    if (!confirmResearcher || !confirmResearcher())
        return false;
    return WriteTinyTafelFile(path, QDate::currentDate(), CurrentLangId());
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

bool ExportTinyTafelFile(const QString &path)
{
    return ExportTinyTafelFile(path, researcherDialog());
}
