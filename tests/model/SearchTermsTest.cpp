/*
 * Checks how search terms match a text, and how word lists are read, written, loaded and saved.
 * The matching tests hand MatchSearchTerms a list of terms and options built on the spot, so they
 * touch neither a family nor the global settings. The word list tests first use the plain file
 * functions on byte-exact files in a temporary directory, then the load and save functions that
 * move terms between a file and the current family. Those tests share the fixture's database and
 * message boxes with the code they call, and the global info switch decides whether a good load
 * shows a box.
 */
#include "model/SearchTerms.h"

#include "common/BadInputFiles.h"

#include "foundation/MessageBox.h"
#include "localisation/Settings.h"
#include "model/AllData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

/// Search options with every switch of the term test named.
struct Options {
    // The defaults are the loosest search by text: case ignored, parts of words accepted, and one
    // term enough. A test names just the switches that differ from this.
    bool matchCase = false, phonetic = false, words = false, field = false, oneTerm = true;
    TSearchSettings settings() const
    {
        TSearchSettings s;
        s.UpperLowerCase = matchCase;
        s.Phonetic = phonetic;
        s.CompleteWords = words;
        s.CompleteField = field;
        s.MinOneTerm = oneTerm;
        return s;
    }
};

// Every term starts with Found false. MatchSearchTerms sets the flag in the list it is given, so a
// list that has been used carries its hits along.
QList<TSearchTerm> termsOf(const QStringList &texts)
{
    QList<TSearchTerm> terms;
    for (const QString &t : texts)
        terms.append({t, false});
    return terms;
}

// Both strings hold UTF-8 bytes and are decoded before the call, so that an umlaut reaches the
// matcher as one character.
struct MatchCase {
    const char *text;
    const char *term;
    Options options;
    bool matches;
};

TEST(SearchTerms, OneTermUnderTheOptions)
{
    // Each set turns on one switch, so two rows with the same text show its effect: MÜLLER and
    // müller match under plain and not under matchCase.
    const Options plain;
    const Options matchCase{.matchCase = true};
    const Options words{.words = true};
    const Options field{.field = true};
    const Options phonetic{.phonetic = true};
    // In "Annabel Anna" the first "anna" is followed by a b, so it is no whole word, and the
    // second one is not tried. A hyphen or a bracket ends a word, which is why "Anna-Lena" and
    // "(Saale)" match. With the field switch the term must be the entire value, so "Meier" fails
    // on "Meier-Lindner".
    const MatchCase cases[] = {
        {"", "a", plain, false},
        {"Anna", "", plain, false},
        {"MÜLLER", "müller", plain, true},
        {"MÜLLER", "müller", matchCase, false},
        {"Hans Müller", "Müller", matchCase, true},
        // Whole words: only the first occurrence is looked at.
        {"Anna Maria", "anna", words, true},
        {"Maria Anna", "anna", words, true},
        {"Annabel Anna", "anna", words, false},
        {"Anna-Lena", "anna", words, true},
        {"anna", "anna", words, true},
        // Every letter is a letter, umlauts and letters of other alphabets too.
        {"müller", "ller", words, false},
        {"Straße", "stra", words, false},
        {"Kowałski", "ski", words, false},
        {"Ødegård", "degård", words, false},
        {"Hof (Saale)", "saale", words, true},
        {"Meier", "meier", field, true},
        {"Meier-Lindner", "Meier", field, false},
        {"Meyer", "Maier", phonetic, true},
        {"Meyer", "Maier", plain, false},
        {"Schmidt", "Meier", phonetic, false},
    };
    for (const MatchCase &c : cases) {
        // The list is built anew for each row, as a Found flag left by one row must not count in
        // the next.
        QList<TSearchTerm> terms = termsOf({QString::fromUtf8(c.term)});
        EXPECT_EQ(MatchSearchTerms(QString::fromUtf8(c.text), terms, c.options.settings()), c.matches)
            << c.text << " / " << c.term;
    }
}

TEST(SearchTerms, AllTermsGatherOverTheTextsOfOnePerson)
{
    // All terms must be found, but not in one text. The first call finds Meier, sets its flag and
    // returns false because Hamburg is open; the second finds Hamburg and returns true because the
    // flag of Meier is still set. The flags therefore have to be cleared before the next person.
    const TSearchSettings all = Options{.oneTerm = false}.settings();
    QList<TSearchTerm> terms = termsOf({QStringLiteral("Meier"), QStringLiteral("Hamburg")});
    EXPECT_FALSE(MatchSearchTerms(QStringLiteral("Hans Meier"), terms, all));
    EXPECT_TRUE(terms[0].Found);
    EXPECT_TRUE(MatchSearchTerms(QStringLiteral("Hamburg"), terms, all));

    // An empty term is found in no text, not even in an empty one, so a list that needs all its
    // terms can't be satisfied while it holds one.
    QList<TSearchTerm> withEmpty = termsOf({QStringLiteral("Meier"), QString()});
    EXPECT_FALSE(MatchSearchTerms(QStringLiteral("Meier"), withEmpty, all));
    EXPECT_FALSE(MatchSearchTerms(QString(), withEmpty, all));

    QList<TSearchTerm> either = termsOf({QStringLiteral("Kiel"), QStringLiteral("Meier")});
    EXPECT_TRUE(MatchSearchTerms(QStringLiteral("Meier"), either, Options{}.settings()));
}

class WordLists : public ::testing::Test
{
protected:
    // Runs even when an ASSERT ends a test early. The info switch is global and two tests turn it
    // off, which would silence the boxes that later tests count.
    ~WordLists() override { Settings().Dateien.Info = true; }
    // The file is opened without text mode, so line ends and zero bytes arrive on disk as given.
    // QFile closes the file when it goes out of scope, so the bytes are written out before a
    // reader opens the path.
    QString file(const char *name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // The load functions are given CurrentFamily() while the result is read from db, so the tests
    // rely on db being the database of that family.
    QStringList terms() const
    {
        QStringList list;
        for (const TSearchTerm &t : db.SearchTerms)
            list.append(t.Text);
        return list;
    }
    QTemporaryDir dir;
    TProgramDatabase db;
    TScriptedMessageBoxes boxes;
};

TEST_F(WordLists, WrittenAsUtf16WithSignatureAndReadBack)
{
    const QString path = dir.filePath(QStringLiteral("w.sb"));
    ASSERT_TRUE(WriteSearchWordList(path, {QStringLiteral("Meier"), QStringLiteral("Anna Maria")}));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The lengths are given because the bytes contain zeros, at which a plain C string would end.
    // "Meier" with CR LF is 7 characters or 14 bytes, "Anna Maria" with CR LF is 12 or 24. The
    // last term gets a line end too.
    const QByteArray expected = QByteArray("\xFF\xFE", 2) + QByteArray("M\0e\0i\0e\0r\0\r\0\n\0", 14) +
                                QByteArray("A\0n\0n\0a\0 \0M\0a\0r\0i\0a\0\r\0\n\0", 24);
    EXPECT_EQ(f.readAll(), expected);

    QStringList read;
    ASSERT_TRUE(ReadSearchWordList(path, read));
    EXPECT_EQ(read, QStringList({"Meier", "Anna Maria"}));
}

TEST_F(WordLists, EveryEncodingAndLineEndIsRead)
{
    // One list in three encodings, with CR LF, a lone CR and a lone LF as line ends. The second
    // file has no signature, and its byte FC is not valid UTF-8, so it has to be read as an 8-bit
    // ü. The last needs its length of 38 because of the zero bytes.
    struct {
        const char *name;
        QByteArray bytes;
    } files[] = {
        {"utf8.sb", QByteArray("\xEF\xBB\xBFM\xC3\xBCller\r\n\r\n Anna \rHof\n")},
        {"ansi.sb", QByteArray("M\xFCller\n\nAnna \r\nHof")},
        {"be.sb", QByteArray("\xFE\xFF\0M\0\xFC\0l\0l\0e\0r\0\n\0 \0A\0n\0n\0a\0 \0\n\0\n\0H\0o\0f", 38)},
    };
    for (const auto &f : files) {
        QStringList read;
        ASSERT_TRUE(ReadSearchWordList(file(f.name, f.bytes), read)) << f.name;
        EXPECT_EQ(read.first(), QStringLiteral("Müller")) << f.name;
        EXPECT_EQ(read.last(), QStringLiteral("Hof")) << f.name;
        EXPECT_EQ(read.size(), 3) << f.name << ": blank lines dropped, blanks inside a term kept";
    }
    QStringList none;
    EXPECT_FALSE(ReadSearchWordList(dir.filePath(QStringLiteral("missing.sb")), none));
}

// A byte-order mark is no part of a term: a second signature behind the first, or one in the
// middle of a list, is dropped, and the decoder never turns to the other byte order on one. Lists
// found to read back as other terms after a save load, save and load again with the same terms.
TEST_F(WordLists, ByteOrderMarksAreNoPartOfATermAndSavedListsReadBackTheSame)
{
    // In the second file FE FF settles big-endian order, so the following FF FE is read as the
    // character U+FFFE and stays in the term. In the third, the last line holds just a signature
    // and gives no term. Its literal is split before "Anna" because the A would otherwise be taken
    // as a further hex digit of \xBF.
    struct {
        const char *name;
        QByteArray bytes;
        QStringList expected;
    } made[] = {
        {"le-twice.sb", QByteArray("\xFF\xFE\xFF\xFEM\0e\0i\0e\0r\0\r\0\n\0\xFF\xFEH\0o\0f\0", 26), {"Meier", "Hof"}},
        {"be-then-le.sb", QByteArray("\xFE\xFF\xFF\xFE\0M", 6), {QString(QChar(0xFFFE)) + u'M'}},
        {"utf8-thrice.sb", QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF" "Anna\n\xEF\xBB\xBF\n"), {"Anna"}},
    };
    for (const auto &f : made) {
        SCOPED_TRACE(f.name);
        QStringList read;
        ASSERT_TRUE(ReadSearchWordList(file(f.name, f.bytes), read));
        EXPECT_EQ(read, f.expected);
    }

    // A successful load shows a box while this is on, and the test ends by expecting none.
    Settings().Dateien.Info = false;
    for (const char *name : {"search_words_boms.txt", "search_words_bom_2.txt"}) {
        SCOPED_TRACE(name);
        const QString path = wzhtest::badInputFile(name);
        if (path.isEmpty())
            continue; // the bad input files are missing: the made cases still ran
        ASSERT_TRUE(LoadSearchWordListFile(CurrentFamily(), path));
        const QStringList loaded = terms();
        for (const QString &term : loaded)
            EXPECT_FALSE(term.contains(QChar(QChar::ByteOrderMark))) << term.toStdString();
        // Saving an empty list returns false and shows a box, which would break the assertion on
        // the save and the final box count.
        if (loaded.isEmpty())
            continue; // signatures only: no term to save
        const QString saved = dir.filePath(QStringLiteral("saved.sb"));
        ASSERT_TRUE(SaveSearchWordListFile(CurrentFamily(), saved));
        ASSERT_TRUE(LoadSearchWordListFile(CurrentFamily(), saved));
        EXPECT_EQ(terms(), loaded);
    }
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().join(u'\n').toStdString();
}

TEST_F(WordLists, LoadingReplacesTheTermsAndSavingRemembersTheFile)
{
    // A failed load must leave the present terms alone, so the file has to be read before the list
    // is replaced.
    db.SearchTerms = termsOf({QStringLiteral("alt")});
    EXPECT_FALSE(LoadSearchWordListFile(CurrentFamily(), dir.filePath(QStringLiteral("missing.sb"))));
    EXPECT_EQ(terms(), QStringList({"alt"}));
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.LastText().contains(QStringLiteral("missing.sb")));

    boxes.Clear();
    ASSERT_TRUE(LoadSearchWordListFile(CurrentFamily(), file("two.sb", "Meier\r\n\r\nHamburg\r\n")));
    EXPECT_EQ(terms(), QStringList({"Meier", "Hamburg"}));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.LastText().contains(u'2'));

    Settings().Dateien.Info = false;
    boxes.Clear();
    ASSERT_TRUE(LoadSearchWordListFile(CurrentFamily(), file("one.sb", "Kiel")));
    EXPECT_EQ(boxes.Count(), 0);

    // The name is remembered after a successful write, so the failed save into a folder that
    // doesn't exist leaves the earlier name in place.
    const QString saved = dir.filePath(QStringLiteral("saved.sb"));
    EXPECT_TRUE(SaveSearchWordListFile(CurrentFamily(), saved));
    EXPECT_EQ(LastSearchWordListFile(), saved);
    EXPECT_FALSE(SaveSearchWordListFile(CurrentFamily(), dir.filePath(QStringLiteral("no/such/folder/x.sb"))));
    EXPECT_EQ(LastSearchWordListFile(), saved) << "a failed write keeps the last name";

    // The target is the file just written, so the refusal can come from the empty list alone.
    db.SearchTerms.clear();
    boxes.Clear();
    EXPECT_FALSE(SaveSearchWordListFile(CurrentFamily(), saved));
    EXPECT_EQ(boxes.Count(), 1) << "no terms to save";
}

} // namespace
