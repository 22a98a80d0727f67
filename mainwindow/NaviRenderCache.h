// The navigator's render cache: what a box showed for a person (name line, life-span
// line, hints, mini picture), kept so that showing the person again builds no texts and
// loads no picture. Entries go when their person or a relative changes or leaves the file.
#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <unordered_map>

class TPerson;

/// What one box showed for a person. An empty text or a null picture means "not stored":
/// the box filler computes it afresh.
class TNaviSave
{
public:
    TNaviSave(TPerson *person, const QString &mainCaption, const QString &secondCaption,
              const QString &relativeBoxHint, const QString &childBoxHint, const QImage *picture);

    TPerson *Person = nullptr;
    QString MainCaption;
    QString SecondCaption;
    QString RelativeBoxHint;
    QString ChildBoxHint;
    QImage Picture;
    /// The width and font the name line was fitted for; a box of another width or font
    /// fits the name again instead of taking a line that would not fit.
    QString MainCaptionFit;
    /// The parents, partners and children when the entry was made: a change of any of
    /// them drops the entry too (their names and dates are part of the hint).
    QList<TPerson *> Relatives;
};

class TNaviRenderCache
{
public:
    TNaviRenderCache();
    ~TNaviRenderCache();

    /// The person's entry, null when it has none.
    TNaviSave *FindNaviSave(const TPerson *person) const;
    /// Adds the entry unless its person already has one (an entry is never updated);
    /// returns the person's entry.
    TNaviSave *StoreNaviSave(std::unique_ptr<TNaviSave> entry);

    /// Empties all four texts of the person's entry; keeps the picture.
    void InvalidateNaviTexts(const TPerson *person);
    /// Empties the two hints of the person's entry.
    void InvalidateNaviFamilyTexts(const TPerson *person);
    /// Empties the picture of the person's entry.
    void InvalidateNaviPicture(const TPerson *person);
    /// Empties the name line of every entry (box widths or name options changed).
    void InvalidateNaviMainCaptions();
    /// Empties all texts of every entry.
    void InvalidateAllNaviTexts();
    /// Frees the person's entry.
    void RemoveNaviCacheEntries(const TPerson *person);
    /// Frees every entry.
    void ClearNaviCache();
    /// The person changed or left the file: frees its entry, the entries of the persons it
    /// was a relative of, and with readRelatives also those of its present relatives.
    void ForgetPersonAndRelatives(TPerson *person, bool readRelatives);

    int Count() const { return int(m_entries.size()); }
    /// Counts every invalidation: boxes filled before the last one show texts that may be
    /// out of date and are not stored.
    quint64 Generation() const { return m_generation; }

    /// Holders of person pointers that must let go when the whole file is freed (the
    /// navigator's slots and history); returns an id for UnsubscribeFileClosed.
    int SubscribeFileClosed(std::function<void()> handler);
    void UnsubscribeFileClosed(int id);
    void NotifyFileClosed();

    /// Parents, partners and children of a person, each once.
    static QList<TPerson *> DirectRelatives(const TPerson *person);

private:
    void unlinkDependents(const TNaviSave &entry);

    std::unordered_map<const TPerson *, std::unique_ptr<TNaviSave>> m_entries;
    /// A relative and the persons whose entries name it.
    QMultiHash<const TPerson *, const TPerson *> m_dependents;
    std::map<int, std::function<void()>> m_fileClosed;
    int m_nextId = 1;
    quint64 m_generation = 0;
};

/// The one cache of the program.
TNaviRenderCache &NaviRenderCache();

/// Lets the data core empty the cache when a file closes and drop entries when a person
/// changes or leaves the file (the family's PersonChanged and PersonRemoving notices).
/// Called once by the navigator; further calls do nothing.
void InstallNaviCacheHooks();
