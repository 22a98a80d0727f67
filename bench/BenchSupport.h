// Shared helpers of the benchmarks: test data location, peak memory, generated photos.
#pragma once

#include <QIODevice>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class TAllData;
class TPerson;
struct TMessageBoxRequest;

namespace wzhbench
{

/// Folder of the public sample files beside the project.
QString testDataDir();

/// Writes a GEDCOM file of n persons with the shared generator (realistic families: few places
/// with very many users, shared notes and sources, remarriages; seed 1, LF line ends), run
/// with python3; an empty text when written, else why not.
QString WriteGeneratedGedcom(const QString &path, int persons);

/// Records of one person that are wide rather than many: a NAME of n given names, or a
/// person who is the husband in n families (each with a dated marriage, no wife), or one
/// couple with n children.
enum class TWideRecord { GivenNames, Families, Children };

/// Writes the GEDCOM file of one such person, shaped like the bad-input files
/// "gedcom_name_8000_given_names.ged" and "gedcom_person_in_20000_families.ged"; false when
/// it cannot be written.
bool WriteWideRecordGedcom(const QString &path, TWideRecord shape, int n);

/// A family of an own file of the old format (version 105, persons of fixed fields): a father
/// who lists n children in the order opposite to theirs, each naming him, or a person who names
/// n siblings, neither with parents.
enum class TOldWideFamily { Children, Siblings };

/// Writes the old own file of that family; false when it cannot be written.
bool WriteWideOldOwnFile(const QString &path, TOldWideFamily shape, int n);

/// Peak resident memory of this process in bytes (VmHWM), 0 when unknown.
long long peakMemoryBytes();

/// Starts the peak resident memory (VmHWM) afresh from what the process holds now, so that a
/// benchmark's peak is its own and not that of one run before it; false when the system
/// does not allow it.
bool resetPeakMemory();

/// Minor page faults of this process so far (each one a fresh page the kernel clears or maps).
long long minorPageFaults();

/// Processor time this process spent in the kernel so far, in seconds (where the clearing of
/// fresh pages shows).
double systemSeconds();

/// Writes a photo-like JPEG (a gradient with coloured blocks, quality 90) of the size; the
/// seed varies its colours, so that photos of one size differ.
void WritePhotoJpeg(const QString &path, int width, int height, int seed = 0);

/// A private home for a benchmark program that reads or writes the program's settings or
/// recent files, so that they stay out of the user's: made as a global, before anything reads
/// them. It also makes the window system offscreen and the font resolution 96 unless set.
class TPrivateHome
{
public:
    TPrivateHome();

private:
    QTemporaryDir m_home;
};

/// One person of that shape read from a GEDCOM file into the current family, with a database
/// of its own and every message box answered yes, for as long as it lives.
class TWidePersonFamily
{
public:
    TWidePersonFamily(TWideRecord shape, int n);
    ~TWidePersonFamily();
    /// The person read; null when the file could not be written or read.
    TPerson *Person() const { return m_person; }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<TAllData> m_db;
    std::function<int(const TMessageBoxRequest &)> m_previous;
    TPerson *m_person = nullptr;
};

/// The shipped tag catalogue, with the user's files and settings in a private folder, for as
/// long as it lives.
class TTagCatalogue
{
public:
    TTagCatalogue();
    ~TTagCatalogue();

private:
    QTemporaryDir m_home;
};

/// A device that counts the bytes written to it and keeps none.
class TNullDevice : public QIODevice
{
public:
    TNullDevice() { open(QIODevice::WriteOnly); }
    qint64 Written = 0;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 length) override
    {
        Written += length;
        return length;
    }
};

} // namespace wzhbench
