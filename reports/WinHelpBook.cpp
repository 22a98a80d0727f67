// The hypertext book as a WinHelp project: the project file and its RTF topic file with a
// title topic and one topic per person, tied together by topic ids, keywords, a browse
// sequence and hotspots; pictures as bitmaps beside the project.
#include "reports/HypertextBook.h"

#include "foundation/TextMarks.h"
#include "foundation/WaitCursor.h"
#include "foundation/ui/Progress.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "reports/BookFiles.h"
#include "reports/BookPersonTexts.h"
#include "reports/BookRun.h"
#include "reports/ListFileFormats.h"
#include "reports/ListTextEncoding.h"
#include "reports/ListWriterState.h"

#include <QFileInfo>
#include <QImage>

namespace
{

QByteArray rtf(const QString &text)
{
    return ConvertTextToRtf(text);
}

// Pads to five digits, so 7 becomes "00007"; longer numbers keep all their digits. WinHelp orders
// browse sequences as text, and without the zeros 10 would come before 9.
QByteArray topicNumber(qint64 number)
{
    return QByteArray::number(number).rightJustified(5, '0');
}

// A picture 150 pixels high as a bitmap.
bool makeBitmap(const QString &source, const QString &target)
{
    QImage image(source);
    // An unreadable picture ends here, which also keeps the division below from a zero height.
    if (image.isNull() || image.height() <= 0)
        return false;
    // The width keeps the proportions, rounded to the nearest pixel: 400 by 300 becomes 200 by
    // 150. A very narrow picture still gets one pixel.
    const int width = int(double(image.width()) * 150.0 / image.height() + 0.5);
    return image.scaled(qMax(width, 1), 150, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .save(target, "BMP");
}

// One run writes one book. The constructor takes over paths, styles and settings, and Run() then
// writes the project and the topics.
class TWinHelpRun
{
public:
    explicit TWinHelpRun(const QString &projectPath) : m_project(projectPath)
    {
        const QFileInfo info(projectPath);
        // Only the last suffix is replaced: a project "Berg.2.hpj" gets the topic file
        // "Berg.2.rtf" in the same folder.
        m_topicPath = info.absolutePath() + u'/' + info.completeBaseName() + QStringLiteral(".rtf");
        bool ok = false;
        const int size = Settings().Schrift.Groesse.trimmed().toInt(&ok);
        // A size that is no positive whole number falls back to 10.
        const QByteArray s = QByteArray::number(ok && size > 0 ? size : 10);
        const int points = s.toInt();
        // RTF counts font sizes in half points, so these factors give 1, 1.5 and 2.5 times the set
        // size. For size 10 the values are 20, 30 and 50.
        m_style1 = "\\s1\\f0\\fs" + QByteArray::number(2 * points) + "\\cf1\\ql\\sb0\\sa0 ";
        m_style2 =
            "\\s2\\f0\\fs" + QByteArray::number(3 * points) + "\\cf1\\b\\sb72\\sa72\\lotusoutlinelevel2 ";
        m_style3 = "\\s3\\f0\\fs" + QByteArray::number(5 * points) +
                   "\\cf2\\b\\qc\\sb141\\sa73\\keepn\\keep\\lotusoutlinelevel1 ";
        m_numbers = Settings().Textbausteine.NumInOutputs;
        m_wholeText = Settings().Druck.PrintAllData3;
    }

    int Run();

private:
    bool writeProject();
    QByteArray titleTopic() const;
    QByteArray personTopic(TPerson *person);
    QByteArray relativeRows(const TPerson *person) const;
    QByteArray hotspot(const TPerson *target) const
    {
        return target ? "}{\\v page" + topicNumber(target->Mark) + '}' : QByteArray();
    }

    QString m_project;
    QString m_topicPath;
    QByteArray m_style1, m_style2, m_style3;
    bool m_numbers = true;
    bool m_wholeText = true;
    TBookPrivacy m_privacy; // kind 3 never masks
    // Run() creates this before the first person topic, because personTopic uses it without a
    // check.
    std::unique_ptr<TBookPictures> m_pictures;
};

bool TWinHelpRun::writeProject()
{
    TBookFile project(m_project, true);
    if (!project.IsOpen())
        return false;
    const QString family = QFileInfo(CurrentFamily().FamilyFilePath).fileName();
    project << "[OPTIONS]\n"
            << "TITLE=Wurzelhain - " + family.toLocal8Bit() + "\n"
            << "COMPRESS=HIGH\n"
            << "WARNING=1\n\n"
            << "\n"
            << "[CONFIG]\n"
            << "BrowseButtons()\n\n"
            << "CreateButton(\"IDH_FIND\",\"&Suche\",\"Find()\")\n\n"
            << "\n"
            << "[FILES]\n"
            << QFileInfo(m_topicPath).fileName().toLocal8Bit() + "\n";
    return project.Commit();
}

// Opens the RTF group of the whole file, which Run() closes after the last person. Its colour,
// font and style tables serve the person topics too, so it must be written first.
QByteArray TWinHelpRun::titleTopic() const
{
    QByteArray out = "{\\rtf1\\ansi\\pard\\plain\\ftnbj\n";
    out += "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;}\n";
    out += "{\\fonttbl{\\f0\\fnil " + rtf(ListFontName()) + ";}}\n";
    out += "{\\stylesheet{" + m_style3 + "Wurzelhain3;}\n{" + m_style2 + "Wurzelhain2;}\n{" + m_style1 +
           "Wurzelhain1;}}\n";
    out += "\\paperw11907\\paperh16839\n";
    out += "{\\footer\\pard\\plain \\pard" + m_style1 + " \\pard" + m_style1 + "\\ql\n\\par\\plain\\ql }\n";
    out += "\\pard" + m_style1 + "\n";
    // WinHelp reads these footnotes by their sign: # is the topic id, $ the title, K the keywords
    // and + the browse sequence. The 0 sorts before "00001", which puts the title page ahead of
    // the persons.
    out += "#{\\footnote # Titel}\n${\\footnote $ Titelseite}\nK{\\footnote K Wurzelhain; Titel}\n"
           "+{\\footnote + Wurzelhain:0}\\par\n";
    out += "\\pard" + m_style3 + "Wurzelhain\\par\n\\pard" + m_style1 + "\\par\\plain\\ql\n\\par\n";
    out += "\\s1\\f0\\fs20\\cf1\\ql\\sb0\\sa0 \\qc \\par\n\\par\n";
    // An empty submitter line is kept as an empty paragraph.
    for (const QString &line : BookSubmitterLines())
        out += line.isEmpty() ? QByteArray("\\par\n") : m_style1 + "\\qc " + rtf(line) + "\\par\n";
    out += "\\par\n\\par\n\\par\n\\par\n";
    out += m_style1 + "\\qc " + rtf(GetLangText("NavigateHint")) + "\\par\n\\par\n";
    return out;
}

QByteArray TWinHelpRun::relativeRows(const TPerson *person) const
{
    // Three buffers fix the order as parents, siblings, children, whatever order the rows arrive
    // in.
    QByteArray parents;
    QByteArray siblings;
    QByteArray children;
    for (const TBookRelative &row : BookRelatives(person, m_privacy, m_numbers)) {
        const QByteArray label = rtf(GetLangText(row.LabelKey));
        // The link group is opened on the same condition on which hotspot() closes it. Changing
        // only one of them would unbalance the braces.
        const QByteArray name =
            (row.Target ? QByteArray("{\\uldb ") : QByteArray()) + rtf(row.Name) + hotspot(row.Target);
        if (row.LabelKey == "Father" || row.LabelKey == "Mother") {
            parents += "\\par\n" + m_style1 + "\\tx2880 {\\b " + label + ":}\\tab " + name + "\\par\n";
            continue;
        }
        // Every label other than Father, Mother and BroSis lands among the children.
        QByteArray &group = row.LabelKey == "BroSis" ? siblings : children;
        group += "\\par\n" + m_style1 + "\\tx2880 ";
        // Only the first row of a group shows the label. The others begin with the tab alone,
        // which lines their names up at 2880 twips, two inches.
        if (row.FirstOfGroup)
            group += "{\\b " + label + ":}";
        group += "\\tab " + name;
    }
    // A paragraph ends the siblings when there are any, and always the children.
    if (!siblings.isEmpty())
        siblings += "\\par\n";
    return parents + siblings + children + "\\par\n";
}

QByteArray TWinHelpRun::personTopic(TPerson *person)
{
    // The topic id comes from the person's mark, as do the links to it, so marks must not change
    // while topics are being written.
    const QByteArray number = topicNumber(person->Mark);
    const QByteArray heading = rtf(BookHeadingName(person, m_numbers));
    // In a WinHelp topic file a page break separates one topic from the next.
    QByteArray out = "\\page\n" + m_style1 + "\n";
    out += "#{\\footnote # page" + number + "}\n${\\footnote $ " + heading + "}\nK{\\footnote K " + heading +
           "}\n+{\\footnote + Wurzelhain:" + number + "}\\par\n";
    out += "\\pard" + m_style2 + heading + "\\par\n\\pard" + m_style1 + "\\par\\plain\\ql\n";
    bool pictures = false;
    for (int i = 0; i < person->CountPictures(); ++i) {
        const QString file = person->GetMediaFilePath(person->GetPictureMediaIndex(i));
        const QString bitmap = file.isEmpty() ? QString() : m_pictures->ConvertedCopyOf(file, makeBitmap);
        // A picture without a path or one that could not be converted is left out, and the topic
        // goes on without it.
        if (bitmap.isEmpty())
            continue;
        // The braces are escaped because WinHelp expects its bitmap command as text in the topic,
        // not as an RTF group.
        out += "\\{bmc " + rtf(bitmap) + "\\}  ";
        pictures = true;
    }
    if (pictures)
        out += "\\par\n";
    // The same markup as in relativeRows and hotspot(), with control characters in place of braces
    // and backslashes, because the finished text still passes through rtf().
    const auto link = [](const TPerson *target, const QString &name) {
        return QStringLiteral("\x03\x04uldb ") + name + QStringLiteral("\x02\x03\x04v page") +
               QString::fromLatin1(topicNumber(target->Mark)) + QChar(2);
    };
    // Either the person's whole text or a short form of detail, family and sources lines; empty
    // texts add no paragraph. The rows of relatives follow in both cases.
    if (m_wholeText) {
        const QString text = BookWholePersonText(person, m_privacy, link);
        if (!text.isEmpty())
            out += m_style1 + rtf(text) + "\\par\n";
    } else {
        const QString detail = BookDetailLine(person, m_privacy);
        if (!detail.isEmpty())
            out += "\\pard" + m_style1 + "\\par\\plain\\ql" + m_style1 + rtf(detail) + "\\par\n";
        for (const QString &line : BookFamilyLines(person, m_privacy, m_numbers, link))
            out += m_style1 + rtf(line) + "\\par\n";
        const QString sources = BookSourcesLine(person, m_privacy);
        if (!sources.isEmpty())
            out += m_style1 + rtf(sources) + "\\par\n";
    }
    return out + relativeRows(person);
}

// Returns 1 once both files are committed. On each failure it shows a message naming the file
// concerned and returns 0.
int TWinHelpRun::Run()
{
    if (!writeProject()) {
        ShowSavingProblemMessage(m_project);
        return 0;
    }
    TBookFile topics(m_topicPath, true);
    if (!topics.IsOpen()) {
        ShowSavingProblemMessage(m_topicPath);
        return 0;
    }
    TListWriterState &state = ListState();
    // The flag is shared by the list writers, so its old value is kept and put back before
    // Commit(), which covers a failed commit as well.
    const bool flat = state.ListFlatEntries;
    state.ListFlatEntries = true;
    TWaitCursor wait;
    const TBookPersons persons = PrepareBookPersons(false);
    // The progress run gets at least one step, even when there are no persons.
    TProgressRun progress(GetLangText("SaveFile"), qMax(persons.Count, 1));
    m_pictures = std::make_unique<TBookPictures>(QFileInfo(m_project).absolutePath(), QStringLiteral(".bmp"));
    topics << titleTopic();
    for (TPerson *p = persons.First; p; p = p->GetNext()) {
        progress.Step(p->WorkNumber);
        topics << personTopic(p);
    }
    // Closes the group opened by titleTopic().
    topics << "}\n";
    state.ListFlatEntries = flat;
    if (!topics.Commit()) {
        ShowSavingProblemMessage(m_topicPath);
        return 0;
    }
    return 1;
}

} // namespace

int WriteWinHelpBook(const QString &projectPath)
{
    TWinHelpRun run(projectPath);
    return run.Run();
}
