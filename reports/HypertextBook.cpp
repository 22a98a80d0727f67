// The hypertext book in HTML: one page (kind 4), or a start page with an index of surname
// groups and a folder of person pages (kinds 6 and 7).
#include "reports/HypertextBook.h"

#include "foundation/MessageBox.h"
#include "foundation/TextMarks.h"
#include "foundation/TextUtils.h"
#include "foundation/WaitCursor.h"
#include "foundation/ui/Progress.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/LivingPrivacy.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonDisplayTexts.h"
#include "reports/BookFiles.h"
#include "reports/BookPageHead.h"
#include "reports/BookPersonTexts.h"
#include "reports/BookRun.h"
#include "reports/ListTextEncoding.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QUrl>

#include <memory>

namespace
{

// Writes the hypertext book as HTML, either as one page or as a start page with a folder of person
// pages. Run opens the start file, prepares the persons, page names and pictures, and writes the
// head with the letter index. It then goes through the persons in order: writeGroup sets the
// surname anchors and headings, and personSection supplies the text, placed in the start file or
// in a page of its own that the start page links to. The start file is committed only after the
// pages, and a failure on the way ends the run with 0. These letters are addressed by the numbers
// indexEntryOf returns.
constexpr char kIndexLetters[] = "?ABCDEFGHIJKLMNOPQRSTUVWXYZ";

QByteArray html(const QString &text)
{
    return ConvertTextToHtml(text);
}

// The index entry a surname belongs to: 0 for "?", 1 to 26 for A to Z, -1 for none.
int indexEntryOf(const QString &surname)
{
    // Persons without a surname are collected under "?".
    if (surname.isEmpty())
        return 0;
    const char16_t c = surname.front().unicode();
    // Everything outside ASCII, such as an umlaut, goes to "?" too, as do digits and punctuation
    // below A.
    if (c >= 128 || c < u'A')
        return 0;
    // ASCII lower case lies 32 above upper case: "meier" gives m, then M, and so entry 13.
    const char16_t upper = (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
    return upper <= u'Z' ? upper - u'A' + 1 : -1;
}

// The anchor letter of a surname group: the upper-cased first letter, '?' for "UNKNOWN".
char groupLetterOf(const QString &groupText)
{
    // An empty text gives 0, which matches neither range and ends at '?'.
    const char16_t c = groupText.isEmpty() ? 0 : groupText.front().unicode();
    if (c >= u'a' && c <= u'z')
        return char(c - 32);
    if (c >= u'A' && c <= u'Z')
        return char(c);
    return '?';
}

QByteArray anchorOf(char letter)
{
    // The name has to agree with the link targets written by startPart, where "?" points to
    // UNKNOWN.
    return letter == '?' ? QByteArray("<a name=\"UNKNOWN\"> </a>")
                         : "<a name=\"" + QByteArray(1, letter) + "\"> </a>";
}

// The state of one book run. An object serves a single call of Run, since anchors, groups and
// written pages pile up in it. The page names, the pictures and the folder are set only for the
// kinds with person pages; for the single page they stay null or empty and must not be used.
class THtmlBookRun
{
public:
    THtmlBookRun(int kind, const QString &path, const QString &title, const QString &styleSheet)
        : m_kind(kind), m_path(path), m_title(title)
    {
        m_head.Kind = kind;
        // The plain site is written without a style sheet, whatever the caller passed.
        m_head.StyleSheet = (kind == BookKindPlainSite) ? QString() : styleSheet;
        m_head.StartFile = path;
        const TGeneralSettings &g = Settings().Allgemein;
        // The options are read once here, so the whole book follows the same settings.
        m_privacy.On = g.HTMLDatenschutz;
        m_numbers = Settings().Textbausteine.NumInOutputs;
        m_wholeText = Settings().Druck.PrintAllData3;
    }

    int Run();

private:
    bool pages() const { return m_kind != BookKindPage; }
    // These kinds set the content in two nested blockquotes, opened in startPart or personSection
    // and closed by footer; the three places must agree.
    bool quoted() const { return m_kind != BookKindPlainSite; }
    bool makeFolder();
    QByteArray startPart(const TBookPersons &persons) const;
    QByteArray href(const TPerson *target) const;
    QString linkMarks(const TPerson *target, const QString &name) const;
    void writeGroup(TPerson *person);
    QByteArray personSection(TPerson *person);
    QByteArray picturesOf(TPerson *person);
    QByteArray relativesTable(const TPerson *person) const;
    QByteArray footer() const;
    bool writePage(TPerson *person);
    int fail(const QString &path);

    int m_kind;
    QString m_path;
    QString m_title;
    TBookPageHeadContext m_head;
    TBookPrivacy m_privacy;
    bool m_numbers = true;
    bool m_wholeText = true;
    QString m_folder;
    // The folder's bare name, used for the links from the start page; m_folder is the full path
    // for writing.
    QString m_folderName;
    std::unique_ptr<TBookFile> m_start;
    std::unique_ptr<TBookPageNames> m_pageNames;
    std::unique_ptr<TBookPictures> m_pictures;
    // Names of the pages committed in this run, later compared with those of the run before.
    TBookPageSet m_written;
    QSet<char> m_anchors;
    // A blank is no group letter, so the first group always counts as new.
    char m_lastAnchor = ' ';
    QString m_group;
    bool m_groupStarted = false;
};

// Reports the path and returns Run's failure value, so that callers can return it directly.
int THtmlBookRun::fail(const QString &path)
{
    ShowSavingProblemMessage(path);
    return 0;
}

bool THtmlBookRun::makeFolder()
{
    const QFileInfo start(m_path);
    m_folderName = start.completeBaseName();
    // The folder lies beside the start file and needs a different name. "book.html" gives "book",
    // but "book" without an extension would collide with the file itself and becomes "book_pages".
    if (m_folderName.isEmpty() || m_folderName == start.fileName())
        m_folderName += QStringLiteral("_pages");
    m_folder = QDir(start.absolutePath()).filePath(m_folderName);
    // mkpath also succeeds when the folder already exists, as on a repeated run.
    return QDir().mkpath(m_folder);
}

QByteArray THtmlBookRun::href(const TPerson *target) const
{
    // On the single page a link leads to the anchor personSection writes from the same Mark.
    // Otherwise it is the bare page name, which is valid only from within the page folder; the
    // start page has to put the folder name in front.
    if (!pages())
        return '#' + QByteArray::number(qint64(target->Mark));
    return BookHref(m_pageNames->PageName(target));
}

QString THtmlBookRun::linkMarks(const TPerson *target, const QString &name) const
{
    // Characters 3 and 4 take the place of the tag's angle brackets, because the finished text
    // still goes through html() in personSection.
    return QChar(3) + QStringLiteral("a href=\"") + QString::fromLatin1(href(target)) + u'"' + QChar(4) +
           name + QChar(3) + QStringLiteral("/a") + QChar(4);
}

QByteArray THtmlBookRun::startPart(const TBookPersons &persons) const
{
    QByteArray out = BuildHtmlBookPageHeader(m_head, m_title, true);
    if (Settings().Allgemein.HTMLWithAuthorsAdress) {
        // An empty line becomes a bare break; a line with @ and no blank is taken as a mail
        // address and linked; all others are plain text.
        for (const QString &line : BookSubmitterLines()) {
            if (line.isEmpty())
                out += "<br />\n";
            else if (line.contains(u'@') && !line.contains(u' '))
                out +=
                    "<a href=\"mailto:" +
                    ConvertTextToHtmlAttribute(QString::fromLatin1(QUrl::toPercentEncoding(line, "@-_.~+"))) +
                    "\">" + html(line) + "</a><br />\n";
            else
                out += html(line) + "<br />\n";
        }
    }
    // Closes the centring that the page header leaves open; personSection does the same for its
    // pages.
    out += "</center>\n";
    if (quoted())
        out += "<blockquote><blockquote>\n";
    out += "<hr />\n";

    // One flag for "?" and one for each of the 26 letters.
    bool used[27] = {};
    for (TPerson *p = persons.First; p; p = p->GetNext()) {
        // Persons with a negative number are left out here just as in Run, so they do not make a
        // letter appear as used.
        if (p->WorkNumber < 0)
            continue;
        const int entry = indexEntryOf(p->GetSurname());
        // The test keeps -1 from being used as an array index.
        if (entry >= 0)
            used[entry] = true;
    }
    out += "<center>\n";
    for (int i = 0; i < 27; ++i) {
        const char letter = kIndexLetters[i];
        // Letters without a surname stay in the row as plain text, so the index always shows all
        // 27.
        if (!used[i])
            out += QByteArray(1, letter);
        else if (i == 0)
            out += "<a href=\"#UNKNOWN\"><b>?</b></a>";
        else
            out += "<a href=\"#" + QByteArray(1, letter) + "\"><b>" + QByteArray(1, letter) + "</b></a>";
        out += ' ';
    }
    out += "\n</center>\n<hr />\n";
    return out;
}

// Starts a new group when the surname differs from that of the person before. It relies on equal
// surnames following one another; otherwise a heading would be repeated.
void THtmlBookRun::writeGroup(TPerson *person)
{
    QString group = BlankMarkCharacters(person->GetSurname());
    if (group.isEmpty())
        group = QStringLiteral("...");
    if (group == m_group && m_groupStarted)
        return;
    const char letter = groupLetterOf(group);
    // An anchor is written once; a letter met again after another one keeps the first.
    const bool newAnchor = letter != m_lastAnchor && !m_anchors.contains(letter);
    QByteArray out;
    // Ends the block of the previous group; the last one is closed by Run.
    if (pages() && m_groupStarted)
        out += "</blockquote>\n";
    if (newAnchor) {
        out += anchorOf(letter);
        m_anchors.insert(letter);
    } else if (pages()) {
        // Without a new anchor the heading is set off by a break instead. The single page has no
        // headings and gets only the anchors.
        out += "<br />";
    }
    m_lastAnchor = letter;
    if (pages()) {
        QString rest = group.mid(1);
        // The prefix comes from the group's first person and stands for the whole group. "Berg"
        // with "von" is shown as a large B followed by "erg, von" in smaller type.
        const QString prefix = BlankMarkCharacters(person->GetValueAt("NAME.SPFX")).trimmed();
        if (!prefix.isEmpty())
            rest += QStringLiteral(", ") + prefix;
        out += "<b><font size=\"5\">" + html(group.left(1)) + "</font>";
        if (!rest.isEmpty())
            out += "<font size=\"4\">" + html(rest) + "</font>";
        // Left open for the entries Run adds below this heading.
        out += "</b>\n<blockquote>";
    }
    *m_start << out;
    m_group = group;
    m_groupStarted = true;
}

QByteArray THtmlBookRun::picturesOf(TPerson *person)
{
    QByteArray out;
    const TGeneralSettings &g = Settings().Allgemein;
    if (g.HTMLPics && m_privacy.IsPublic(person, PersonDataKind::Pictures)) {
        const int count = person->CountPictures();
        // -1 means all pictures. The restriction applies only from two pictures on, so a single
        // one is shown even if it is not marked as primary.
        const int primary = (g.HTMLOnlyFirstPic && count >= 2) ? person->GetPrimaryPictureIndex() : -1;
        for (int i = 0; i < count; ++i) {
            const int media = person->GetPictureMediaIndex(i);
            // Compares media indices; i is merely the position in the person's own picture list.
            if (primary >= 0 && media != primary)
                continue;
            const QString file = person->GetMediaFilePath(media);
            const QString copy = file.isEmpty() ? QString() : m_pictures->CopyOf(file);
            // No path or no copy means no picture on the page; the others are still written.
            if (copy.isEmpty())
                continue;
            const QByteArray link = BookHref(copy);
            out += "<a href=\"" + link + "\"><img src=\"" + link + "\" height=\"200\" border=\"0\" title=\"" +
                   ConvertTextToHtmlAttribute(person->GetMediaTitle(media)) + "\" /></a>\n";
        }
    }
    // The break is written even when there is no picture.
    return out + "<br />\n";
}

QByteArray THtmlBookRun::relativesTable(const TPerson *person) const
{
    QByteArray out;
    bool open = false;
    for (const TBookRelative &row : BookRelatives(person, m_privacy, m_numbers)) {
        // An empty row separates the groups. The mother is always set off, a father never, and any
        // other relative only at the start of its group.
        const bool startsGroup = row.LabelKey == "Mother" || (row.FirstOfGroup && row.LabelKey != "Father");
        if (open && startsGroup)
            out += "<tr><td><br /></td></tr>\n";
        // The table is opened with the first row, so a person without relatives gets no empty
        // table.
        if (!open)
            out += "<table border=\"0\">\n";
        open = true;
        // The label stands only in the group's first row; further rows leave that cell blank.
        out += row.FirstOfGroup ? "<tr><td><b>" + html(GetLangText(row.LabelKey)) + ":</b></td><td>"
                                : QByteArray("<tr><td><br /></td><td>");
        if (m_kind == BookKindPlainSite)
            out += "&nbsp;&nbsp;&nbsp;&nbsp;";
        // A relative without a target is named but not linked.
        if (row.Target)
            out += "<a href=\"" + href(row.Target) + "\">" + html(row.Name) + "</a>";
        else
            out += html(row.Name);
        out += "</td></tr>\n";
    }
    if (open)
        out += "</table>\n";
    return out;
}

QByteArray THtmlBookRun::footer() const
{
    QByteArray out = "<center>\n<font size=\"-2\">\n";
    if (m_kind == BookKindPlainSite)
        out += html(GetLangText("MadeWith")) + ' ' + html(QStringLiteral("WURZELHAIN")) + ".<br />\n";
    out += "</font><br />\n</center>\n";
    // Closes the blockquotes opened at the top of the same page.
    if (quoted())
        out += "</blockquote></blockquote>\n";
    return out + "\n</body>\n</html>\n";
}

// Returns a complete HTML document for the kinds with pages, but only a fragment for the single
// page, where startPart and footer frame all sections together.
QByteArray THtmlBookRun::personSection(TPerson *person)
{
    QByteArray out;
    if (pages()) {
        const QString title = RemoveUnderscores(BlankMarkCharacters(
            m_numbers ? person->GetFullNameSurnameFirst() : person->GetFullNameSurnameFirstWithoutId()));
        out += BuildHtmlBookPageHeader(m_head, title, false) + "</center>\n";
        if (quoted())
            out += "<blockquote><blockquote>\n";
    }
    // The target of the # links that href builds for the single page.
    out += "<a name=\"" + QByteArray::number(qint64(person->Mark)) + "\"> </a>\n";
    if (!m_wholeText)
        out += "<h2>" + html(BookHeadingName(person, m_numbers)) + "</h2>\n";
    if (pages()) {
        if (quoted())
            out += "<hr />\n";
        out += picturesOf(person);
    }
    // Lets the text functions create links without knowing the kind of book or its page names.
    const auto link = [this](const TPerson *target, const QString &name) { return linkMarks(target, name); };
    // Set only by the whole text or the detail line; family and source lines alone do not bring
    // the additional break below.
    bool wrote = false;
    if (m_wholeText) {
        const QString text = BookWholePersonText(person, m_privacy, link);
        if (!text.isEmpty()) {
            out += html(text) + "<br />\n";
            wrote = true;
        }
    } else {
        const QString detail = BookDetailLine(person, m_privacy);
        if (!detail.isEmpty()) {
            out += html(detail) + "<br /><br />\n";
            wrote = true;
        }
        const QStringList families = BookFamilyLines(person, m_privacy, m_numbers, link);
        for (const QString &line : families)
            out += html(line) + "<br />\n";
        if (!families.isEmpty())
            out += "<br />\n";
        const QString sources = BookSourcesLine(person, m_privacy);
        if (!sources.isEmpty())
            out += html(sources) + "<br />\n";
    }
    if (wrote)
        out += "<br />\n";
    out += relativesTable(person);
    if (quoted())
        out += "<br /><hr />\n";
    if (pages())
        out += footer();
    return out;
}

bool THtmlBookRun::writePage(TPerson *person)
{
    const QString name = m_pageNames->PageName(person);
    TBookFile page(QDir(m_folder).filePath(name), false);
    if (!page.IsOpen())
        return false;
    page << personSection(person);
    if (!page.Commit())
        return false;
    // Added only after a successful commit, so the list never names a page that was not finished.
    m_written.Add(name);
    return true;
}

int THtmlBookRun::Run()
{
    // Opened before anything else, so a target that cannot be written ends the run before a folder
    // is created.
    m_start = std::make_unique<TBookFile>(m_path, true);
    if (!m_start->IsOpen())
        return fail(m_path);
    if (pages() && !makeFolder())
        return fail(m_folder);
    TWaitCursor wait;
    const TBookPersons persons = PrepareBookPersons(m_privacy.On);
    // At least 1, so that an empty book does not start the progress with a total of zero.
    TProgressRun progress(GetLangText("SaveFile"), qMax(persons.Count, 1));
    if (pages()) {
        // Made for the whole list in advance, because a page may link to a person whose own page
        // is written later.
        m_pageNames = std::make_unique<TBookPageNames>(persons.First);
        m_pictures = std::make_unique<TBookPictures>(m_folder);
        for (TPerson *p = persons.First; p; p = p->GetNext())
            for (int i = 0; i < p->CountPictures(); ++i)
                m_pictures->Reserve(p->GetMediaFilePath(p->GetPictureMediaIndex(i)));
    }
    *m_start << startPart(persons);
    for (TPerson *p = persons.First; p; p = p->GetNext()) {
        if (p->WorkNumber < 0)
            continue;
        progress.Step(p->WorkNumber, 2, 2);
        writeGroup(p);
        if (!pages()) {
            *m_start << personSection(p);
            // On the single page the section itself is the entry, so no link line is needed.
            continue;
        }
        // The first page that fails ends the run, and the start file is then not committed.
        if (!writePage(p))
            return fail(QDir(m_folder).filePath(m_pageNames->PageName(p)));
        QString given = BlankMarkCharacters(p->GetGivenNamesWithSuffix());
        // Blank given names become "..." so that the link still has text to click on.
        given = given.trimmed().isEmpty() ? QStringLiteral("...") : UnderscoresToMarks(given);
        const bool dates = m_privacy.IsPublic(p, PersonDataKind::Dates);
        const QString life = BlankMarkCharacters(GetLifeSummaryTextEx(p, false, dates));
        // The start page lies one level above the pages, hence the folder name before the page
        // name.
        QByteArray entry = "<a href=\"" + BookHref(m_folderName + u'/' + m_pageNames->PageName(p)) + "\">" +
                           html(given) + "</a>";
        if (!life.isEmpty())
            entry += ", " + html(life);
        *m_start << entry + "<br />\n";
    }
    if (pages()) {
        // With no person written there is no open group and nothing to close.
        if (m_groupStarted)
            *m_start << "</blockquote>\n";
        *m_start << "<br /><hr />\n";
    }
    *m_start << footer();
    // From here on the book counts as written: the problems below are reported, but Run still
    // returns 1.
    if (!m_start->Commit())
        return fail(m_path);
    if (pages()) {
        // The pages of this book's run before that were not written again go; the list of
        // this run's pages is kept for the next one (the book stands without it).
        if (!ReplaceBookPageList(m_path, m_folder, m_written))
            ShowSavingProblemMessage(BookPageListPath(m_path));
        if (!m_pictures->Failed().isEmpty())
            ShowAppMessageBox(FormatLangTextStr("BookPicturesNotCopied", m_pictures->Failed().join(u'\n')),
                              MB_OK | MB_ICONEXCLAMATION);
    }
    return 1;
}

} // namespace

bool IsHypertextBookKind(int kind)
{
    return kind == BookKindWinHelp || kind == BookKindPage || kind == BookKindSite ||
           kind == BookKindPlainSite;
}

int WriteHypertextBook(int kind, const QString &path, const QString &title, const QString &styleSheet)
{
    // The WinHelp book has its own writer and takes neither title nor style sheet.
    if (kind == BookKindWinHelp)
        return WriteWinHelpBook(path);
    // A new run object per book, so no anchors or groups carry over from an earlier one.
    THtmlBookRun run(kind, path, title, styleSheet);
    return run.Run();
}
